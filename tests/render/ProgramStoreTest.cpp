// Programs kept between runs as the driver's binaries: taken back instead of compiled, drawing the same
// pixels, and compiled afresh from any entry that does not fit.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/ui/UIDrawList.h"
#include "render/GlProgram.h"

using namespace rt;

namespace {

// Fixture whose program store is a map in memory. The store counts its writes, which lets a test
// tell a program that was compiled (the count goes up) from one that was taken back (it stays).
class ProgramStoreTest : public RenderTest {
protected:
    // Only fills in the callbacks. Each test installs the store itself, so it can still draw or
    // build without one first. Both callbacks capture this fixture.
    void SetUp() override {
        RenderTest::SetUp();
        store.read = [this](const std::string& name) -> std::optional<std::string> {
            auto it = files.find(name);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
        store.write = [this](const std::string& name, std::string bytes) {
            files[name] = std::move(bytes);
            ++writes;
        };
    }
    void TearDown() override {
        // The installed store calls back into this fixture, so it is replaced by an empty one
        // before the fixture goes; otherwise a later build would call into a destroyed object.
        eng::SetProgramStore({}, "");
        RenderTest::TearDown();
    }
    // A lit box, a see-through quad and a UI rectangle: the baked, mesh and UI programs.
    eng::FrameImage DrawWith(eng::Renderer& r) {
        eng::UIDrawList ui;
        ui.screenSize = {kW, kH};
        eng::UIQuad q;
        q.min = {10, 10};
        q.max = {60, 40};
        q.color = {1, 0.5f, 0, 1};
        ui.quads.push_back(q);
        const eng::RenderView view = LookView({2, 2, -4}, {0, 0, 0});
        r.BeginFrame({kW, kH}, view.clearColor);
        r.DrawScene(scene(), view);
        r.DrawUI(ui);
        return r.ReadFrame();
    }
    // Returns the error text, which is empty on success. The program belongs to the caller, who
    // must delete it.
    std::string BuildOne(GLuint& program) {
        std::string error;
        program = eng::BuildProgram(kVertex, kFragment, error);
        return error;
    }

    static constexpr const char* kVertex =
        "layout(location = 0) in vec3 aPos;\nvoid main() { gl_Position = vec4(aPos, 1.0); }\n";
    // uColor is really used in the output, so it stays an active uniform; glGetUniformLocation
    // gives -1 for one that is not.
    static constexpr const char* kFragment =
        "uniform vec4 uColor;\nlayout(location = 0) out vec4 c;\nvoid main() { c = uColor; }\n";
    eng::ProgramStore store;
    std::map<std::string, std::string> files;
    int writes = 0;
};

}  // namespace

TEST_F(ProgramStoreTest, KeptProgramsDrawTheSamePixels) {
    AddRenderer("Box", BoxMesh(), {0.8f, 0.3f, 0.2f, 1}, {0, 0, 0});
    AddRenderer("Glass", QuadMesh(), {0.2f, 0.9f, 0.3f, 0.5f}, {0.3f, 0.2f, -1.0f}, glm::vec3(1.0f), true);
    const eng::FrameImage compiled = DrawWith(renderer());

    eng::SetProgramStore(store, "test driver");
    std::string error;
    {
        // Filling the store is this renderer's only task; it is gone before the second one starts.
        eng::Renderer first;
        ASSERT_TRUE(first.Init(error)) << error;
    }
    if (files.empty()) GTEST_SKIP() << "this driver keeps no program binaries";
    const int written = writes;
    // At least one entry for each of the three programs that DrawWith needs.
    EXPECT_GE(written, 3);
    eng::Renderer kept;
    ASSERT_TRUE(kept.Init(error)) << error;
    EXPECT_EQ(writes, written) << "every program came back from the store";
    // The same drawing settings as the shared renderer, so that the origin of the programs is the
    // only difference between the two pictures.
    kept.SetDrawToWindow(renderer().drawsToWindow());
    kept.SetFlushEvery(renderer().flushEvery());
    const eng::FrameImage img = DrawWith(kept);
    ASSERT_EQ(img.width, compiled.width);
    ASSERT_EQ(img.height, compiled.height);
    EXPECT_TRUE(img.rgb == compiled.rgb) << "a kept program draws other pixels";
}

TEST_F(ProgramStoreTest, EntriesThatDoNotFitAreCompiledAfreshAndWrittenAnew) {
    eng::SetProgramStore(store, "test driver");
    GLuint program = 0;
    ASSERT_EQ(BuildOne(program), "");
    glDeleteProgram(program);
    if (files.empty()) GTEST_SKIP() << "this driver keeps no program binaries";
    ASSERT_EQ(files.size(), 1u);
    const std::string name = files.begin()->first;
    const std::string good = files.begin()->second;

    struct Case {
        const char* what;
        std::string entry;
    };
    std::string flipped = good;
    // XOR with a non-zero value is sure to change the byte, while the length stays the same.
    flipped[flipped.size() - 9] ^= 0x5a;  // inside the driver's binary
    std::string otherDriver = good;
    // Both names have 11 characters, so nothing else in the entry moves. This relies on the entry
    // holding the driver name as plain text: replace throws if find comes back empty-handed.
    otherDriver.replace(otherDriver.find("test driver"), 11, "best driver");
    const Case cases[] = {
        {"a damaged binary", flipped},
        {"a cut-off entry", good.substr(0, good.size() / 2)},
        {"a header alone", good.substr(0, 20)},
        {"another driver's entry", otherDriver},
        {"no entry at all", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files[name] = c.entry;
        // The empty case means a missing entry, so read must return nullopt and not an empty
        // string.
        if (c.entry.empty()) files.erase(name);
        const int before = writes;
        ASSERT_EQ(BuildOne(program), "");
        ASSERT_NE(program, 0u);
        EXPECT_GE(glGetUniformLocation(program, "uColor"), 0);
        glDeleteProgram(program);
        // Exactly one write shows that the bad entry was refused; the second build below must then
        // leave the count alone.
        EXPECT_EQ(writes, before + 1) << "compiled and written anew";
        // The new entry is taken back.
        ASSERT_EQ(BuildOne(program), "");
        EXPECT_GE(glGetUniformLocation(program, "uColor"), 0);
        glDeleteProgram(program);
        EXPECT_EQ(writes, before + 1);
    }
    // Each rewrite went to the same name, so bad entries do not pile up beside good ones.
    EXPECT_EQ(files.size(), 1u);
}
