#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/camera/Camera.h"

namespace eng::test {
namespace {

// A main camera at the origin looking along +Z, and world canvases placed in front of it. The UI lays
// out for 1920x1080 while the camera projects to the headless 1280x720, so taps and centres are
// scaled between the two.
class WorldCanvasFixture : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        GameObject* cam = engine.scene().CreateGameObject("Camera");
        cam->tag = Camera::kMainCameraTag;
        camera = cam->AddComponent<Camera>();
    }

    // A 200 x 100 unit canvas (2 m x 1 m) with a 100 x 50 button in its middle.
    Button* WorldButton(const std::string& name, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f),
                        int* clicks = nullptr) {
        GameObject* go = engine.scene().CreateGameObject(name + "Canvas");
        auto* c = go->AddComponent<Canvas>();
        c->renderMode = Canvas::RenderMode::WorldSpace;
        c->worldSize = {200.0f, 100.0f};
        c->unitSize = 0.01f;
        go->transform().SetPosition(position);
        go->transform().SetRotation(QuatFromEuler(euler));
        return UI::CreateButton(&go->transform(), name, "Skip", Anchors::Center({0, 0}, {100, 50}),
                                Colors::white, [clicks] {
                                    if (clicks) ++*clicks;
                                });
    }
    glm::vec2 ProjectToUI(glm::vec3 world) const {
        return glm::vec2(camera->WorldToScreenPoint(world)) * glm::vec2(1920.0f / 1280.0f, 1080.0f / 720.0f);
    }

    Camera* camera = nullptr;
};

TEST_F(WorldCanvasFixture, TapOnAWorldButtonClicksItWherePlacedAndTurned) {
    struct Case {
        const char* what;
        glm::vec3 position;
        glm::vec3 euler;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 4}, {0, 0, 0}},
        {"off to the side and up", {1.5f, 0.8f, 5}, {0, 0, 0}},
        {"turned about the vertical", {-1, 0, 3}, {0, 35, 0}},
        {"tilted and rolled", {0.5f, -0.5f, 6}, {20, -15, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int clicks = 0;
        Button* b = WorldButton("Btn", c.position, c.euler, &clicks);
        std::string why;
        auto at = ui->LocateControl("Btn", why);
        ASSERT_TRUE(at) << why;
        // The canvas is centred on its object, so the button's centre is the object's position.
        const glm::vec2 expected = ProjectToUI(c.position);
        EXPECT_NEAR(at->x, expected.x, 0.5f);
        EXPECT_NEAR(at->y, expected.y, 0.5f);
        Tap(*at);
        EXPECT_EQ(clicks, 1);
        // Just outside the button but still on the canvas: 0.6 m to the canvas's right of the centre.
        const glm::vec3 right = b->transform().parent()->right();
        Tap(ProjectToUI(c.position + right * 0.6f));
        EXPECT_EQ(clicks, 1);
        engine.scene().DestroyImmediate(b->transform().parent()->gameObject());
    }
}

TEST_F(WorldCanvasFixture, BehindTheCameraItIsHiddenAndTakesNoTap) {
    int clicks = 0;
    WorldButton("Btn", {0, 0, 4}, {}, &clicks);
    std::string why;
    auto ahead = ui->LocateControl("Btn", why);
    ASSERT_TRUE(ahead);
    camera->transform().SetRotation(QuatFromEuler({0, 180, 0}));  // the canvas is now at the back
    EXPECT_FALSE(ui->LocateControl("Btn", why));
    EXPECT_EQ(why, "hidden");
    Tap(*ahead);
    Tap({960, 540});
    EXPECT_EQ(clicks, 0);
}

TEST_F(WorldCanvasFixture, ScreenUIAndNearerWorldCanvasesCoverFartherOnes) {
    int far = 0, nearClicks = 0, screen = 0;
    WorldButton("Far", {0, 0, 8}, {}, &far);
    Button* nearButton = WorldButton("Near", {0, 0, 3}, {}, &nearClicks);
    std::string why;
    EXPECT_FALSE(ui->LocateControl("Far", why));
    EXPECT_EQ(why, "covered by Near");
    Tap({960, 540});
    EXPECT_EQ(nearClicks, 1);
    EXPECT_EQ(far, 0);

    Button* hud = UI::CreateButton(root(), "Hud", "", Anchors::Center({0, 0}, {200, 200}), Colors::white,
                                   [&] { ++screen; });
    Tap({960, 540});
    EXPECT_EQ(screen, 1);
    EXPECT_EQ(nearClicks, 1);

    // Hidden by scale 0, the HUD button and the near canvas let taps through to the far one.
    hud->transform().SetLocalScale(glm::vec3(0.0f));
    nearButton->transform().parent()->SetLocalScale(glm::vec3(0.0f));
    Tap({960, 540});
    EXPECT_EQ(far, 1);
}

// A slider reads the finger where its ray meets the canvas, so its value follows the finger on a
// canvas seen at an angle too.
TEST_F(WorldCanvasFixture, SliderOnATurnedWorldCanvasFollowsTheFinger) {
    Button* b = WorldButton("Btn", {0, 0, 3}, {0, 40, 0});
    Transform* canvasT = b->transform().parent();
    Slider* slider = UI::CreateSlider(canvasT, "Volume", Anchors::Center({0, -35}, {180, 20}), 0, 1, 0);
    const glm::vec3 right = canvasT->right();
    // Its handle slides over 1.6 m (160 units) centred 0.35 m below the canvas centre: 3/4 along is
    // 0.4 m right of the centre, 1/8 along 0.6 m left.
    Tap(ProjectToUI(glm::vec3(0, -0.35f, 3) + right * 0.4f));
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    Tap(ProjectToUI(glm::vec3(0, -0.35f, 3) - right * 0.6f));
    EXPECT_NEAR(slider->value(), 0.125f, 0.01f);
}

TEST_F(WorldCanvasFixture, DrawListKeepsWorldQuadsApartInCanvasUnits) {
    WorldButton("Btn", {0, 0, 4});
    UI::CreatePanel(root(), "HudPanel", Anchors::Center({0, 0}, {10, 10}), Colors::black);
    const UIDrawList& list = ui->BuildDrawList();
    ASSERT_EQ(list.worldCanvases.size(), 1u);
    const UIWorldCanvas& wc = list.worldCanvases[0];
    ASSERT_GE(wc.quadCount, 1u);
    // The button's image: 100 x 50 units in the middle of the 200 x 100 canvas.
    const UIQuad& image = list.worldQuads[wc.firstQuad];
    ExpectRectNear({image.min, image.max}, {{50, 25}, {150, 75}});
    const glm::vec4 centre = wc.toWorld * glm::vec4(100, 50, 0, 1);
    EXPECT_NEAR(glm::length(glm::vec3(centre) - glm::vec3(0, 0, 4)), 0.0f, 1e-4f);
    const glm::vec4 corner = wc.toWorld * glm::vec4(200, 100, 0, 1);
    EXPECT_NEAR(glm::length(glm::vec3(corner) - glm::vec3(1, 0.5f, 4)), 0.0f, 1e-4f);
    // Only the HUD panel is a screen quad.
    EXPECT_EQ(list.quads.size(), 1u);
}

}  // namespace
}  // namespace eng::test
