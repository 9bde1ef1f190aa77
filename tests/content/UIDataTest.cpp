// Layout groups, size fitters and world-space canvases set up from scene data.
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "content/Icons.h"
#include "content/Procedural.h"
#include "content/Scenes.h"
#include "engine/camera/Camera.h"
#include "engine/gfx/WorldText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace {

class UIData : public contenttest::DataFolder {
protected:
    void SetUp() override { eng::UISystem::SetScreenSizeOverride(glm::ivec2(1920, 1080)); }
    void TearDown() override { eng::UISystem::SetScreenSizeOverride(std::nullopt); }

    static void Tap(glm::vec2 at) {
        eng::Touch t;
        t.position = at;
        t.phase = eng::TouchPhase::Began;
        eng::UISystem::Get().ProcessTouch(t);
        t.phase = eng::TouchPhase::Ended;
        eng::UISystem::Get().ProcessTouch(t);
    }
    eng::RectTransform* Rect(const std::string& path) {
        eng::GameObject* go = engine_.scene().Find(path);
        return go ? go->GetComponent<eng::RectTransform>() : nullptr;
    }
};

constexpr const char* kListScene =
    R"({"objects": [{"name": "HUD", "components": [{"type": "Canvas"}], "children": [
  {"name": "List", "components": [
    {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [500, 0]},
    {"type": "VerticalLayoutGroup", "padding": {"left": 10, "right": 10, "top": 20, "bottom": 20}, "spacing": 5,
     "childAlignment": "UpperCenter", "childControlWidth": true, "childControlHeight": true,
     "childForceExpandHeight": false},
    {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
   "children": [
    {"name": "Row_0", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 80}]},
    {"name": "Row_1", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 80}]},
    {"name": "Row_2", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 80}]},
    {"name": "Row_3", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 80}]},
    {"name": "Row_4", "components": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 80}]}
   ]}]}]})";

TEST_F(UIData, VerticalListWithFitterFromData) {
    Write("scene.json", kListScene);
    Load();
    ASSERT_TRUE(loaded_) << FirstError();
    eng::Layout::Rebuild();
    eng::RectTransform* list = Rect("List");
    ASSERT_TRUE(list);
    EXPECT_NEAR(list->size().y, 20 + 5 * 80 + 4 * 5 + 20, 0.01f);
    EXPECT_NEAR(list->CanvasRect().max.y, 1080, 0.01f);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const eng::UIRect r = Rect("Row_" + std::to_string(i))->CanvasRect();
        EXPECT_NEAR(r.max.y, 1080 - 20 - i * 85, 0.01f);
        EXPECT_NEAR(r.height(), 80, 0.01f);
        EXPECT_NEAR(r.min.x, 10, 0.01f);
        EXPECT_NEAR(r.width(), 480, 0.01f);
    }
}

TEST_F(UIData, SolidPanelsKeepOnlyTheirBordersAndCirclesEveryPixel) {
    Write("scene.json", R"({"objects": [{"name": "HUD", "components": [{"type": "Canvas"}], "children": [
  {"name": "Backdrop", "components": [{"type": "RectTransform"},
    {"type": "Image", "sprite": {"color": "#1b2430", "size": [1024, 700]}}]},
  {"name": "Card", "components": [{"type": "RectTransform"},
    {"type": "Image", "sprite": {"color": "#26344a", "size": [300, 400], "shape": "rounded"}}]},
  {"name": "Dot", "components": [{"type": "RectTransform"},
    {"type": "Image", "sprite": {"color": "#4caf50", "size": [56, 56], "shape": "circle"}}]}]}]})");
    Load();
    ASSERT_TRUE(loaded_) << FirstError();
    auto sprite = [&](const char* name) { return engine_.scene().Find(name)->GetComponent<eng::Image>()->sprite; };

    // A plain rectangle is one pixel that stands for all of them.
    eng::SpriteRef backdrop = sprite("Backdrop");
    ASSERT_TRUE(backdrop && backdrop->valid());
    EXPECT_EQ(glm::ivec2(backdrop->width, backdrop->height), glm::ivec2(1024, 700));  // its size as drawn
    // Its pixels are painted when first needed: a scene keeps none for panels nothing has drawn yet.
    EXPECT_TRUE(backdrop->pixels.empty());
    backdrop->EnsurePixels();
    EXPECT_EQ(backdrop->pixels.size(), 4u);

    // A rounded card keeps its corners (a quarter of its shorter side) and one middle column and row.
    eng::SpriteRef card = sprite("Card");
    ASSERT_TRUE(card && card->valid());
    EXPECT_EQ(card->sliceX, 75);
    EXPECT_EQ(card->sliceY, 75);
    card->EnsurePixels();
    EXPECT_EQ(card->pixels.size(), size_t(151 * 151 * 4));
    EXPECT_EQ(card->pixel(0, 0)[3], 0);        // outside the round corner
    EXPECT_EQ(card->pixel(75, 0)[3], 255);     // the top edge between the corners
    EXPECT_EQ(card->pixel(0, 75)[3], 255);     // the left edge
    EXPECT_EQ(card->pixel(150, 150)[3], 0);    // the far corner, mirrored
    EXPECT_EQ(card->pixel(75, 75)[0], 0x26);   // colour as given

    EXPECT_FALSE(sprite("Dot")->sliced());
    sprite("Dot")->EnsurePixels();
    EXPECT_EQ(sprite("Dot")->pixels.size(), size_t(56 * 56 * 4));
}

// An item's picture is drawn from its meshes only when first needed, as it was when it was made, even
// after the object it was made from is gone.
TEST_F(UIData, ItemIconsArePaintedWhenFirstNeeded) {
    eng::GameObject* item = engine_.scene().CreateGameObject("Item");
    content::MeshBuilder b;
    b.Box(glm::mat4(1.0f), {1, 1, 1}, {0.2f, 0.4f, 0.8f, 1});
    item->AddComponent<eng::MeshRenderer>()->mesh = b.Finish("box");
    eng::SpriteRef icon = content::RenderIcon(*item, 32);
    ASSERT_TRUE(icon && icon->valid());
    EXPECT_TRUE(icon->pixels.empty());
    engine_.scene().DestroyImmediate(item);
    icon->EnsurePixels();
    ASSERT_EQ(icon->pixels.size(), size_t(32 * 32 * 4));
    EXPECT_EQ(icon->pixel(16, 16)[3], 255);                     // the box, in the middle
    EXPECT_GT(icon->pixel(16, 16)[2], icon->pixel(16, 16)[0]);  // blue, lit
    EXPECT_EQ(icon->pixel(0, 0)[3], 0);                         // the margin around it
}

TEST_F(UIData, BadLayoutValuesAreRefusedWithTheirPlace) {
    std::string scene = kListScene;
    scene.replace(scene.find("\"PreferredSize\""), 15, "\"Preferred\"");
    Write("scene.json", scene);
    Load();
    EXPECT_FALSE(loaded_);
    EXPECT_NE(FirstError().find("\"HUD/List\""), std::string::npos) << FirstError();
    EXPECT_NE(FirstError().find("verticalFit"), std::string::npos) << FirstError();
}

TEST_F(UIData, WorldCanvasFromDataTakesATapThroughTheCamera) {
    Write("scene.json", R"({"objects": [
      {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"name": "Bar", "position": [0, 0, 3], "components": [
        {"type": "Canvas", "renderMode": "WorldSpace", "worldSize": [200, 40], "unitSize": 0.005}],
       "children": [{"name": "skipBTN", "components": [
         {"type": "RectTransform", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5],
          "sizeDelta": [60, 30]},
         {"type": "Image"}, {"type": "Button"}]}]}]})");
    Load();
    ASSERT_TRUE(loaded_) << FirstError();
    ASSERT_TRUE(engine_.scene().Find("skipBTN"));
    auto* button = engine_.scene().Find("skipBTN")->GetComponent<eng::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    std::string why;
    auto at = eng::UISystem::Get().LocateControl("skipBTN", why);
    ASSERT_TRUE(at) << why;
    // 0.35 m right of the canvas centre (its right end is at 0.5 m, the button 0.3 m wide), 3 m ahead.
    const glm::vec3 p = eng::Camera::main()->WorldToScreenPoint({0.35f, 0, 3});
    EXPECT_NEAR(at->x, p.x * 1920.0f / eng::Camera::screenSize().x, 0.5f);
    Tap(*at);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

using RealData = contenttest::RealDataFolder;

// The staircase wall's label as the game writes it with four rooms open: a line break, a smaller
// "5/" and a green count, with no markup left showing.
TEST_F(RealData, StaircaseLabelShowsItsMarkupAsMeant) {
    content::RegisterScenes(engine_);
    ASSERT_TRUE(engine_.LoadSceneNow(1));
    eng::GameObject* wall = engine_.scene().Find("StairWall");
    ASSERT_TRUE(wall);
    eng::WorldText* label = nullptr;
    for (eng::Transform* t : wall->transform().children())
        if (t->gameObject()->name == "Label") label = t->gameObject()->GetComponent<eng::WorldText>();
    ASSERT_TRUE(label);
    label->text = "Room Opened \n <size=0.1>5/<color=green>4</color>";
    eng::TextLayoutSettings s;
    s.fontSize = label->size;
    s.color = label->color;
    s.alignment = eng::TextAnchor::MiddleCenter;
    s.wrap = false;
    const eng::TextLayout layout = eng::LayoutText(label->text, s, label->richText);
    ASSERT_EQ(layout.lineCount, 2);
    auto glyph = [&](char32_t cp) -> const eng::LaidGlyph* {
        for (const eng::LaidGlyph& g : layout.glyphs)
            if (g.codepoint == cp) return &g;
        return nullptr;
    };
    for (char32_t hidden : {U'<', U'>', U'='}) EXPECT_FALSE(glyph(hidden)) << "markup shows";
    const eng::LaidGlyph *r = glyph(U'R'), *five = glyph(U'5'), *four = glyph(U'4');
    ASSERT_TRUE(r && five && four);
    // 0.1 m on a 0.16 m label: smaller, still readable.
    const float ratio = (five->max.y - five->min.y) / (r->max.y - r->min.y);
    EXPECT_NEAR(ratio, 0.1f / label->size, 0.08f);
    EXPECT_LT(five->max.y, r->min.y);  // on the second line
    EXPECT_EQ(glm::vec3(four->color), glm::vec3(0, 1, 0));
    EXPECT_EQ(glm::vec3(five->color), glm::vec3(label->color));
}

}  // namespace

namespace {

// The delivery countdown as the data builds it: always facing the player, its skip button reached by a
// tap wherever the player stands in front of it, and hidden behind the player.
class TruckBarData : public UIData {
protected:
    void SetUp() override {
        UIData::SetUp();
        std::ifstream in(HOTEL_SOURCE_DIR "/data/prefabs/truck_bar.json");
        Write("prefabs/truck_bar.json", std::string(std::istreambuf_iterator<char>(in), {}));
        Write("scene.json", R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "position": [0, 1.6, 0], "components": [{"type": "Camera"}]},
          {"name": "kamyonBarYeri", "position": [1.5, 2.2, 6], "rotation": [0, 70, 0],
           "children": [{"name": "Bar", "prefab": "prefabs/truck_bar.json"}]}]})");
    }
};

TEST_F(TruckBarData, SkipButtonTakesATapFromWhereThePlayerStands) {
    Load();
    ASSERT_TRUE(loaded_) << FirstError();
    ASSERT_TRUE(engine_.scene().Find("skipBTN"));
    EXPECT_TRUE(engine_.scene().Find("sure_txt"));
    EXPECT_TRUE(engine_.scene().Find("skip_txt"));
    auto* button = engine_.scene().Find("skipBTN")->GetComponent<eng::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    eng::Transform& cam = eng::Camera::main()->transform();
    struct Stand {
        glm::vec3 at;
        float yaw;
    };
    // Straight on, from the side (the bar's own rotation does not matter: it turns to the camera).
    const Stand stands[] = {{{0, 1.6f, 0}, 14}, {{-4, 1.6f, 4}, 70}, {{4, 1.6f, 3}, -40}};
    for (const Stand& s : stands) {
        cam.SetPositionAndRotation(s.at, eng::QuatFromEuler({0, s.yaw, 0}));
        std::string why;
        auto at = eng::UISystem::Get().LocateControl("skipBTN", why);
        ASSERT_TRUE(at) << why << " from " << s.at.x << "," << s.at.z;
        Tap(*at);
    }
    EXPECT_EQ(clicks, 3);
    // The layout group keeps the icon, the cost and "SKIP" side by side inside the button.
    eng::Layout::Rebuild();
    const eng::UIRect b = eng::ComputeCanvasRect(*engine_.scene().Find("skipBTN"));
    const eng::UIRect cost = eng::ComputeCanvasRect(*engine_.scene().Find("skip_txt"));
    EXPECT_GT(cost.min.x, b.min.x);
    EXPECT_LT(cost.max.x, b.max.x);

    cam.SetRotation(eng::QuatFromEuler({0, 180, 0}));
    std::string why;
    EXPECT_FALSE(eng::UISystem::Get().LocateControl("skipBTN", why));
    EXPECT_EQ(why, "hidden");
}

}  // namespace
