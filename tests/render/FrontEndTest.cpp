// The windowed front end: the whole frame through Draw(), screenshots, the overlay, window events and
// start-up failures.
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "RenderFixture.h"
#include "engine/camera/Camera.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISystem.h"
#include "render/DevOverlay.h"
#include "render/Window.h"
#include "support/RunProcess.h"

using namespace rt;

namespace {

// A decoded screenshot with three bytes per pixel and no padding between rows, so a pixel's offset
// follows from width and height alone.
struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // The rows are stored top first, while the tests count y from the bottom like the UI
    // rectangles. With a height of 180, yFromBottom 0 reads row 179. Both coordinates must lie
    // inside the image, since they index the vector directly.
    Pixel At(int x, int yFromBottom) const {
        const uint8_t* p = &rgb[(size_t(height - 1 - yFromBottom) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

// Asking for three channels makes the buffer w * h * 3 bytes whatever the file holds; n only
// receives the file's own channel count. The pixels are copied into the vector before stb's buffer
// is freed. A file that can't be read or decoded gives nullopt.
std::optional<Png> LoadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!px) return std::nullopt;
    Png p{w, h, std::vector<uint8_t>(px, px + size_t(w) * h * 3)};
    stbi_image_free(px);
    return p;
}

// Sets or clears environment variables for the life of the object.
class EnvOverride {
public:
    // A null value removes the variable. The old value is copied into a string before the change,
    // because the pointer from getenv may not survive setenv or unsetenv.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        // Undoing in reverse order matters when one name is set twice. If SDL_VIDEODRIVER goes to
        // "x11" and is then cleared, the list holds the original and then "x11"; walking backwards
        // ends on the original.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    // Name and earlier value, in the order of the Set calls. nullopt means the variable did not
    // exist, which differs from an empty value.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class FrontEndTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here before frontEnd_ is used.
        if (IsSkipped()) return;
        // The screen size is static and the front end is shared, so a size, overlay or UI source
        // from an earlier test would otherwise carry over into this one.
        eng::Camera::SetScreenSize(frontEnd_->drawableSize());
        frontEnd_->SetOverlayVisible(false);
        frontEnd_->uiSource = nullptr;
    }

    // The camera sits at z = -5, so things at the origin land in the middle of the frame. Clearing
    // to kSky gives the tests a known colour wherever nothing is drawn.
    eng::Camera* AddCamera() {
        eng::GameObject* go = scene().CreateGameObject("Main Camera");
        go->tag = eng::Camera::kMainCameraTag;
        go->transform().SetLocalPosition({0, 0, -5});
        auto* cam = go->AddComponent<eng::Camera>();
        cam->backgroundColor = kSky;
        return cam;
    }

    // A red box, a see-through green quad at x = -2.2 and a yellow "HOTEL" label at 10..170 x 130..170;
    // returns the canvas for more widgets.
    eng::GameObject* AddBriefScene() {
        AddCamera();
        AddRenderer("box", BoxMesh(), {1, 0, 0, 1}, {0, 0, 0});
        AddRenderer("ghost", QuadMesh(), {0, 1, 0, 0.2f}, {-2.2f, 0, 0}, glm::vec3(1), true, true);
        eng::UISystem::Get();
        eng::GameObject* canvas = eng::UI::CreateCanvas("hud", 0, {float(kW), float(kH)});
        // Anchor and pivot are both the top-left corner. On a canvas 180 high, the offset of -10
        // puts the top at 170 and the height of 40 puts the bottom at 130.
        eng::UI::CreateText(&canvas->transform(), "label", "HOTEL", 32,
                            eng::Anchors::At({0, 1}, {10, -10}, {160, 40}, {0, 1}), {1, 1, 0, 1},
                            eng::TextAnchor::MiddleLeft);
        return canvas;
    }

    // Pumps events until `done` holds (window managers answer resizes asynchronously).
    template <class F>
    bool PumpUntil(F done) {
        // Gives up after 200 rounds of 5 ms, about a second. The condition is tested before the
        // first pump, so a state already reached costs nothing.
        for (int i = 0; i < 200 && !done(); ++i) {
            frontEnd_->PumpEvents();
            SDL_Delay(5);
        }
        // Asked once more so that the effect of the last pump still counts.
        return done();
    }
};

// The limits leave room for glyph edges that are partly blended with the background.
bool IsYellow(const Pixel& p) {
    return p.r > 180 && p.g > 180 && p.b < 90;
}
bool IsMagenta(const Pixel& p) {
    return p.r > 200 && p.g < 60 && p.b > 200;
}

// The rectangle is half open: min is counted and max is not. {10, 10} to {70, 50} therefore covers
// 60 * 40 = 2400 pixels.
template <class Pred>
int Count(const Png& img, glm::ivec2 min, glm::ivec2 max, Pred pred) {
    int n = 0;
    for (int y = min.y; y < max.y; ++y)
        for (int x = min.x; x < max.x; ++x) n += pred(img.At(x, y)) ? 1 : 0;
    return n;
}

}  // namespace

// The scene the brief of this window asks for: a box, a see-through quad, a label and a widget at
// scale 0, drawn through the front end and checked on the written screenshot.
TEST_F(FrontEndTest, ScreenshotShowsBoxLabelBlendAndNoZeroScaleWidget) {
    eng::GameObject* canvas = AddBriefScene();
    eng::UI::CreatePanel(&canvas->transform(), "shown", eng::Anchors::At({0, 0}, {10, 10}, {60, 40}, {0, 0}),
                         {1, 0, 1, 1});
    eng::Image* hidden = eng::UI::CreatePanel(
        &canvas->transform(), "hidden", eng::Anchors::At({1, 0}, {-10, 10}, {60, 40}, {1, 0}), {1, 0, 1, 1});
    // At full scale this panel would cover 250..310 x 10..50, the area counted below.
    hidden->transform().SetLocalScale(glm::vec3(0));

    engine_->Step(1.0f / 60.0f);
    frontEnd_->Draw();
    testsupport::TempDir dir;
    const std::string file = dir.File("frame.png");
    std::string error;
    ASSERT_TRUE(frontEnd_->SaveScreenshot(file, &error)) << error;
    auto png = LoadPng(file);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width, kW);
    ASSERT_EQ(png->height, kH);

    // The box stands on the camera's axis and so covers the centre. Red only has a lower bound, as
    // shading may dim it, while green and blue must stay near zero.
    Pixel centre = png->At(kW / 2, kH / 2);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, 8);
    EXPECT_LT(centre.b, 8);

    // The label's rectangle has 6400 pixels; the low bar shows that text is there without
    // depending on the exact glyph shapes.
    const int labelPixels = Count(*png, {10, 130}, {170, 170}, IsYellow);
    EXPECT_GT(labelPixels, 60) << "no text where the label is";
    // An opaque panel fills its rectangle exactly, so this count has no tolerance: a shift or a
    // soft edge of one pixel would fail it.
    EXPECT_EQ(Count(*png, {10, 10}, {70, 50}, IsMagenta), 60 * 40);
    EXPECT_EQ(Count(*png, {250, 10}, {310, 50}, IsMagenta), 0) << "the widget at scale 0 was drawn";
    EXPECT_TRUE(Near(png->At(280, 30), glm::vec3(kSky)));

    // Finds the quad's pixel by hand: dividing by w gives -1..1, halving and adding 0.5 gives
    // 0..1, and the frame size turns that into pixels. An x of -0.5 would become 0.25 and, at a
    // width of 320, pixel 80.
    const auto view = eng::RenderView::FromCamera(*eng::Camera::main());
    glm::vec4 clip = view.projection * view.view * glm::vec4(-2.2f, 0, 0, 1);
    glm::ivec2 ghost((glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(kW, kH));
    // Alpha 0.2 keeps 80 % of the sky behind the quad. The expected colour has no shading term.
    EXPECT_TRUE(Near(png->At(ghost.x, ghost.y), 0.2f * glm::vec3(0, 1, 0) + 0.8f * glm::vec3(kSky), 2));
}

// Frames go straight into the window; screenshots are drawn offscreen. Both must be the same picture.
TEST_F(FrontEndTest, WindowFrameAndScreenshotAreTheSamePicture) {
    if (!frontEnd_->window().hasDepthStencil()) GTEST_SKIP() << "this display offers no depth and stencil";
    ASSERT_TRUE(frontEnd_->renderer().drawsToWindow());
    AddBriefScene();
    engine_->Step(1.0f / 60.0f);

    // What the window gets, read back before the swap.
    eng::Renderer& r = frontEnd_->renderer();
    // These are the drawing steps done by hand without a swap, since the back buffer's content is
    // undefined once it has been swapped. The UI comes after the scene so that it lies on top.
    const auto view = eng::RenderView::FromCamera(*eng::Camera::main());
    r.BeginFrame(frontEnd_->drawableSize(), view.clearColor);
    r.DrawScene(scene(), view);
    r.DrawUI(eng::UISystem::Get().BuildDrawList());
    const eng::FrameImage window = r.ReadFrame();

    frontEnd_->Draw();
    const eng::FrameImage shot = frontEnd_->CaptureFrame();
    ASSERT_EQ(window.width, shot.width);
    ASSERT_EQ(window.height, shot.height);
    // Two equally empty pictures would also match, so the box has to be visible before the
    // comparison means anything.
    EXPECT_GT(At(shot, kW / 2, kH / 2).r, 120);
    // Counts differing colour bytes, not pixels; a pixel that is off in red and blue adds two.
    size_t differing = 0;
    for (size_t i = 0; i < shot.rgb.size(); ++i) differing += window.rgb[i] != shot.rgb[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    EXPECT_TRUE(r.drawsToWindow()) << "a screenshot leaves the front end drawing into the window";
}

TEST_F(FrontEndTest, ScreenshotNeedsAFrameAndAPngName) {
    testsupport::TempDir dir;
    std::string error;
    // Init is never called on this one, so it has no window to take a picture from.
    eng::RenderFrontEnd closed;
    EXPECT_FALSE(closed.SaveScreenshot(dir.File("a.png"), &error));
    EXPECT_NE(error.find("no window"), std::string::npos) << error;

    frontEnd_->Draw();
    // The same frame is saved under both names, so the refusal here can only come from the
    // extension. A refused name must not leave a file behind either.
    EXPECT_FALSE(frontEnd_->SaveScreenshot(dir.File("a.jpg"), &error));
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.jpg")));
    EXPECT_TRUE(frontEnd_->SaveScreenshot(dir.File("a.png"), &error)) << error;
}

TEST_F(FrontEndTest, F3TogglesTheOverlayWithFrameFigures) {
    AddCamera();
    // Only the type and the key symbol are filled in. SDL copies the event into its queue, so the
    // local may go out of scope.
    auto pressF3 = [] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F3;
        SDL_PushEvent(&e);
    };
    pressF3();
    EXPECT_TRUE(frontEnd_->PumpEvents());
    ASSERT_TRUE(frontEnd_->overlayVisible());
    // Two frames are drawn, so a frame time measured from one frame to the next has something to
    // measure from.
    frontEnd_->Draw();
    frontEnd_->Draw();
    EXPECT_GT(frontEnd_->stats().drawCalls, 0);
    EXPECT_GT(frontEnd_->stats().frameMs, 0.0f);
    auto img = frontEnd_->CaptureFrame();
    // The dark panel sits in the top-left corner and holds light text.
    Pixel panel = At(img, 9, kH - 9);
    EXPECT_LT(panel.b, int(kSky.z * 255) - 60);
    int light = 0;
    for (int y = kH - 90; y < kH; ++y)
        for (int x = 0; x < 160; ++x) light += At(img, x, y).r > 200 ? 1 : 0;
    EXPECT_GT(light, 30);

    pressF3();
    frontEnd_->PumpEvents();
    EXPECT_FALSE(frontEnd_->overlayVisible());

    // Hand-made figures make the exact text checkable: 59.94 is shown with one decimal as 59.9,
    // the frame time with two.
    eng::FrameStats s;
    s.fps = 59.94f;
    s.frameMs = 16.68f;
    s.drawCalls = 7;
    s.triangles = 36012;
    EXPECT_EQ(eng::OverlayText(s), "FPS 59.9\nFrame 16.68 ms\nDraw calls 7\nTriangles 36012");
}

TEST_F(FrontEndTest, ResizedWindowKeepsDrawingAtTheNewSize) {
    AddCamera();
    AddRenderer("box", BoxMesh(), {1, 0, 0, 1}, {0, 0, 0});
    SDL_SetWindowSize(frontEnd_->window().sdl(), 400, 240);
    // The new size arrives through the event pump. Nothing after this makes sense without it,
    // hence the assert.
    ASSERT_TRUE(PumpUntil([] { return eng::Camera::screenSize() == glm::ivec2(400, 240); }))
        << "screen size stayed " << eng::Camera::screenSize().x << "x" << eng::Camera::screenSize().y;
    frontEnd_->Draw();
    EXPECT_EQ(frontEnd_->renderer().frameSize(), glm::ivec2(400, 240));
    auto img = frontEnd_->CaptureFrame();
    EXPECT_GT(At(img, 200, 120).r, 120);  // the box is still in the middle

    // The window is shared with other tests, so its old size is restored and waited for before
    // leaving.
    SDL_SetWindowSize(frontEnd_->window().sdl(), kW, kH);
    EXPECT_TRUE(PumpUntil([] { return eng::Camera::screenSize() == glm::ivec2(kW, kH); }));
}

TEST_F(FrontEndTest, LosingFocusKeepsRunningAndQuitEndsThePump) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The id makes the event look as if it were meant for this front end's own window.
    e.window.windowID = SDL_GetWindowID(frontEnd_->window().sdl());
    SDL_PushEvent(&e);
    int seen = 0;
    frontEnd_->onEvent = [&](const SDL_Event& ev) { seen += ev.type == SDL_WINDOWEVENT; };
    EXPECT_TRUE(frontEnd_->PumpEvents());
    // The window system may add window events of its own, so more than one is fine.
    EXPECT_GE(seen, 1);
    // The callback refers to the local `seen` and must not outlive this test.
    frontEnd_->onEvent = nullptr;

    // A second front end stands in for a closing session, so the shared window stays usable.
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    EXPECT_FALSE(frontEnd_->PumpEvents());
    // No new quit event is pushed before this call, so the answer has to come from remembered
    // state.
    EXPECT_FALSE(frontEnd_->PumpEvents()) << "quit must stick";
    std::string error;
    // The same object is shut down and initialised again. The pump returning true at the end shows
    // that Init starts without the earlier quit.
    frontEnd_->Shutdown();
    eng::FrontEndOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    o.vsync = false;
    ASSERT_TRUE(frontEnd_->Init(o, error)) << error;
    EXPECT_TRUE(frontEnd_->PumpEvents());
}

TEST_F(FrontEndTest, TypedTextAndEditingKeysReachTheFocusedField) {
    eng::UISystem::Get();
    eng::GameObject* canvas = eng::UI::CreateCanvas("hud", 0, {float(kW), float(kH)});
    eng::InputField* field = eng::UI::CreateInputField(&canvas->transform(), "name",
                                                       eng::Anchors::Center({0, 0}, {200, 40}), "Hotel");
    field->ActivateInputField();
    ASSERT_TRUE(field->isFocused());

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "Grand\xc3\xa7");  // ends in a two-byte letter
    SDL_PushEvent(&text);
    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&back);
    // Both events are handled in one pump, in queue order. Backspace must remove the whole last
    // letter, two bytes, taking the text from seven bytes to five.
    frontEnd_->PumpEvents();
    EXPECT_EQ(field->text(), "Grand");

    field->DeactivateInputField();
    // The same text event is sent again; a field that still took it would now hold more than
    // "Grand".
    SDL_PushEvent(&text);
    frontEnd_->PumpEvents();
    EXPECT_EQ(field->text(), "Grand") << "text went to a field without focus";
}

TEST(FrontEndStartup, NoDisplayIsOneClearLineAndExitCodeOne) {
    EnvOverride env;
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    env.Set("SDL_VIDEODRIVER", "x11");

    // Needs a process where SDL video is not running yet; if it is already up, only the child
    // process below is checked.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        eng::RenderFrontEnd fe;
        std::string error;
        EXPECT_FALSE(fe.Init(320, 180, error));
        // rfind with position 0 is a starts-with test: the message has to begin with these words.
        EXPECT_EQ(error.rfind("no display found (SDL: ", 0), 0u) << error;
        EXPECT_NE(error.find("xvfb-run"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }

    // The game itself with SDL choosing its driver: its invisible fallback drivers count as no display.
    env.Set("SDL_VIDEODRIVER", nullptr);
    // The child process inherits the variables set here.
    env.Set("ASAN_OPTIONS", "detect_leaks=0");
    testsupport::TempDir dir;
    auto r = testsupport::RunProcess(HOTEL_BINARY, {"--data-dir", dir.path(), "--quit-after", "1"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("hotel: no display found (SDL: "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("xvfb-run"), std::string::npos) << r.output;
}

TEST(FrontEndStartup, OldOpenGLIsNamedWithItsVersion) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
    // Mesa can be told to offer an older OpenGL. The driver's own allocations at exit are not the
    // game's, so the child's leak check is off.
    EnvOverride env;
    env.Set("MESA_GL_VERSION_OVERRIDE", "3.0");
    env.Set("LIBGL_ALWAYS_SOFTWARE", "1");
    env.Set("ASAN_OPTIONS", "detect_leaks=0");
    testsupport::TempDir dir;
    auto r = testsupport::RunProcess(HOTEL_BINARY, {"--data-dir", dir.path(), "--quit-after", "0.2"});
    // Exit code 0 means the game started despite the override, so there is no failure to look at.
    if (r.exitCode == 0) GTEST_SKIP() << "this GL driver does not take a version override";
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("hotel: OpenGL 3.3 or newer is needed, but this system offers OpenGL 3.0 ("),
              std::string::npos)
        << r.output;
}
