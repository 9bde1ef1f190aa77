// UI costs per frame: building the draw list of a busy HUD, hit testing a tap, and laying out text.
#include <benchmark/benchmark.h>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace eng;

// 200 widgets: 100 panels with buttons and 100 labels with markup, like a full HUD with panels open.
struct Hud {
    Engine engine;
    UISystem* ui;
    std::vector<Text*> labels;
    Hud() {
        // The override is static and outlives this engine, so the destructor takes it back;
        // otherwise the next benchmark in the process would inherit it.
        UISystem::SetScreenSizeOverride(glm::ivec2(1280, 720));
        GameObject* canvas = UI::CreateCanvas("Canvas");
        for (int i = 0; i < 100; ++i) {
            // Ten columns 180 apart and ten rows 100 apart, the row coming from integer division:
            // i = 37 is column 7, row 3, so (360, -150), and i = 99 ends at (720, 450).
            glm::vec2 pos((i % 10) * 180.0f - 900.0f, (i / 10) * 100.0f - 450.0f);
            UI::CreateButton(&canvas->transform(), "B" + std::to_string(i), "",
                             Anchors::Center(pos, {160, 40}), {0.2f, 0.3f, 0.4f, 1});
            // Set 45 along y from a button of the same height, 40, the label begins 5 past the
            // button's edge (45 - 20 - 20) and ends at 65, short of the next row's button at 80.
            labels.push_back(UI::CreateText(&canvas->transform(), "T" + std::to_string(i),
                                            "Room <color=green>" + std::to_string(i) + "</color> $1,250", 28,
                                            Anchors::Center(pos + glm::vec2(0, 45), {170, 40})));
        }
        ui = &UISystem::Get();
        // One untimed build, so work that only a first build has to do stays out of the loops. It
        // is also the sole build before BM_HitTest, which asks for none itself.
        ui->BuildDrawList();
    }
    ~Hud() { UISystem::SetScreenSizeOverride(std::nullopt); }
};

void BM_BuildDrawList(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) benchmark::DoNotOptimize(hud.ui->BuildDrawList().quads.data());
    // Read after the loop from the list the last pass left, so counting is not timed.
    state.counters["quads"] = double(hud.ui->drawList().quads.size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

// Every label's text changes every frame (running counters everywhere): the worst case for layout.
void BM_BuildDrawListChangingText(benchmark::State& state) {
    Hud hud;
    int n = 0;
    for (auto _ : state) {
        ++n;
        // n grows with each pass, so no label repeats the string of the pass before and a layout
        // kept from then cannot serve again. Making and assigning the strings is timed along with
        // the build.
        for (Text* t : hud.labels) t->text = "Coins <color=green>" + std::to_string(n) + "</color>";
        benchmark::DoNotOptimize(hud.ui->BuildDrawList().quads.data());
    }
}
BENCHMARK(BM_BuildDrawListChangingText)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& state) {
    Hud hud;
    // The point is the middle of the 1280 by 720 screen; the widgets stay as they are, so each
    // pass repeats the same search.
    for (auto _ : state) benchmark::DoNotOptimize(hud.ui->HitTest({640, 360}).graphic);
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

// A scroll list of 60 rows (an order list), each a horizontal group of an icon, a name and a price
// label, in a vertical group whose content fits its rows: the layout pass the UI runs every frame.
void BM_LayoutList(benchmark::State& state) {
    Engine engine;
    UISystem::SetScreenSizeOverride(glm::ivec2(1280, 720));
    GameObject* canvas = UI::CreateCanvas("Canvas");
    ScrollView* view =
        UI::CreateScrollView(&canvas->transform(), "List", Anchors::Center({0, 0}, {600, 800}), 10);
    GameObject* content = view->content->gameObject();
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    list->spacing = 8;
    list->childControlWidth = list->childControlHeight = true;
    list->childForceExpandHeight = false;
    // 60 rows of 90 with 59 gaps of 8 make 5872 of content height before any padding, over seven
    // times the view's 800.
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<Text*> prices;
    for (int i = 0; i < 60; ++i) {
        RectTransform* row =
            UI::CreateRect(&content->transform(), "Row" + std::to_string(i), Anchors::Stretch());
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 90;
        auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        h->spacing = 12;
        h->childControlWidth = true;
        h->childForceExpandWidth = false;
        Image* icon =
            UI::CreatePanel(&row->transform(), "Icon", Anchors::Center({0, 0}, {80, 80}), {1, 1, 1, 1});
        // Tells the row's group how wide to make the icon. The two labels after it are created 10
        // wide merely as a placeholder, since the group controls its children's width.
        icon->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 80;
        UI::CreateText(&row->transform(), "Name", "Double bed " + std::to_string(i), 30,
                       Anchors::Center({0, 0}, {10, 10}));
        prices.push_back(UI::CreateText(&row->transform(), "Price", "$" + std::to_string(100 + i), 30,
                                        Anchors::Center({0, 0}, {10, 10})));
    }
    // The first pass, with the widgets still at their created sizes, runs untimed; the loop then
    // measures rebuilding a tree in which nothing changed.
    Layout::Rebuild();
    for (auto _ : state) Layout::Rebuild();
    state.counters["rows"] = 60;
    UISystem::SetScreenSizeOverride(std::nullopt);
}
BENCHMARK(BM_LayoutList)->Unit(benchmark::kMicrosecond);

// Fourteen bars over doors and a countdown, each a world canvas of four widgets, seen by a camera.
void BM_BuildDrawListWorldCanvases(benchmark::State& state) {
    Engine engine;
    UISystem::SetScreenSizeOverride(glm::ivec2(1280, 720));
    GameObject* cam = engine.scene().CreateGameObject("Camera");
    cam->tag = Camera::kMainCameraTag;
    cam->AddComponent<Camera>();
    for (int i = 0; i < 15; ++i) {
        GameObject* go = engine.scene().CreateGameObject("Bar" + std::to_string(i));
        auto* c = go->AddComponent<Canvas>();
        c->renderMode = Canvas::RenderMode::WorldSpace;
        c->worldSize = {200, 40};
        c->unitSize = 0.0045f;
        // Three rows of five: i = 7 gives x = 0 and z = 7. At 0.0045 world units a canvas unit a
        // bar is 0.9 wide, so neighbours 2 apart do not overlap.
        go->transform().SetPosition({(i % 5) * 2.0f - 4.0f, 2.6f, 3.0f + (i / 5) * 4.0f});
        UI::CreatePanel(&go->transform(), "Back", Anchors::Stretch(), {0.1f, 0.1f, 0.2f, 0.9f});
        UI::CreateText(&go->transform(), "Icon", "Zz", 24, Anchors::At({0, 0.5f}, {22, 0}, {40, 40}));
        UI::CreatePanel(&go->transform(), "Track", Anchors::Stretch({50, 8}, {8, 8}), {0, 0, 0, 1});
        UI::CreatePanel(&go->transform(), "Fill", Anchors::Stretch({50, 8}, {8, 8}), {0.3f, 0.8f, 0.3f, 1});
    }
    UISystem& ui = UISystem::Get();
    ui.BuildDrawList();
    // Takes worldQuads, a list apart from the quads that BM_BuildDrawList reads, though both
    // benchmarks report their count as "quads".
    for (auto _ : state) benchmark::DoNotOptimize(ui.BuildDrawList().worldQuads.data());
    state.counters["quads"] = double(ui.drawList().worldQuads.size());
    UISystem::SetScreenSizeOverride(std::nullopt);
}
BENCHMARK(BM_BuildDrawListWorldCanvases)->Unit(benchmark::kMicrosecond);

void BM_ParseMarkup(benchmark::State& state) {
    const std::string text = "<color=green>Income X2\n </color><color=orange>05:09</color> and <b>more</b>";
    for (auto _ : state) benchmark::DoNotOptimize(RichText::Parse(text).data());
}
BENCHMARK(BM_ParseMarkup);

void BM_LayoutParagraph(benchmark::State& state) {
    // Asks for the default font before timing starts, so that loading it does not fall into the
    // first pass.
    Font::Default();
    const std::string text =
        "Fantastic work!\n You've unlocked the first room.\n Let's design it to delight your guests, earn "
        "more "
        "hotel stars, and collect exciting rewards! Enjoy this special gift as a reward for your "
        "achievement!";
    TextLayoutSettings s;
    s.fontSize = 36;
    s.box = {900, 400};
    for (auto _ : state) benchmark::DoNotOptimize(LayoutText(text, s).glyphs.data());
}
BENCHMARK(BM_LayoutParagraph)->Unit(benchmark::kMicrosecond);

void BM_FontLoad(benchmark::State& state) {
    // No pass keeps its handle, so letting go of it at the end of the statement is timed together
    // with the load.
    for (auto _ : state) benchmark::DoNotOptimize(Font::Load(Font::DefaultPath(false)).get());
}
BENCHMARK(BM_FontLoad)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
