// Screenshot files, mesh vertex building and the start-up messages: no display needed.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/gfx/Mesh.h"
#include "render/GpuResources.h"
#include "render/Screenshot.h"
#include "support/TempDir.h"
#include "render/Window.h"

namespace fs = std::filesystem;

namespace {

// 3x2 picture: top row red, green, blue; bottom row white, black, grey.
eng::FrameImage SmallPicture() {
    eng::FrameImage img;
    img.width = 3;
    img.height = 2;
    // Packed without row padding: 3 pixels x 2 rows x 3 bytes = 18 bytes, the first 9 being the
    // top row.
    img.rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
    return img;
}

}  // namespace

TEST(Screenshot, PngRoundTripKeepsPixelsAndTopRowFirst) {
    testsupport::TempDir dir;
    const std::string file = (dir.path() / "shot.png").string();
    std::string error;
    ASSERT_TRUE(eng::WritePng(file, SmallPicture(), &error)) << error;

    int w = 0, h = 0, n = 0;
    // The last argument asks stb for three bytes a pixel whatever the file holds, so the buffer is
    // 18 bytes long; `n` gets the file's own channel count.
    stbi_uc* px = stbi_load(file.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // stb_image returns the top row first, so equal bytes also prove the row order in the file.
    EXPECT_EQ(std::vector<uint8_t>(px, px + 18), SmallPicture().rgb);
    stbi_image_free(px);
    // Nothing but the one file: the temporary used for the atomic replace is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(Screenshot, FrameImageAtCountsRowsFromTheBottom) {
    eng::FrameImage img = SmallPicture();
    EXPECT_EQ(img.At(0, 1)[0], 255);  // top-left red
    EXPECT_EQ(img.At(1, 0)[0], 0);    // bottom-middle black
}

TEST(Screenshot, FlipRowsReversesRowOrder) {
    std::vector<uint8_t> px = {1, 2, 3, 4, 5, 6};  // three rows of two one-byte pixels
    // Width 2, height 3, one byte a pixel: rows {1, 2} and {5, 6} trade places, the middle row
    // stays, and the order inside a row is kept.
    eng::FlipRows(px, 2, 3, 1);
    EXPECT_EQ(px, (std::vector<uint8_t>{5, 6, 3, 4, 1, 2}));
}

TEST(Screenshot, RefusesBadTargetsAndLeavesOldFilesAlone) {
    testsupport::TempDir dir;
    const fs::path existing = dir.path() / "keep.png";
    { std::ofstream(existing) << "old"; }
    // The folder's name ends in .png, so the ending cannot be the reason for its refusal.
    fs::create_directories(dir.path() / "folder.png");

    struct Case {
        std::string path;
        eng::FrameImage image;
        std::string errorPart;
    };
    // The text expected in each case tells which check refused it. An empty name has no .png
    // ending either, so the missing name must be reported first. The last case pairs a good path
    // with an empty image.
    const Case cases[] = {
        {"", SmallPicture(), "no screenshot file name"},
        {(dir.path() / "shot.txt").string(), SmallPicture(), "must end in .png"},
        {(dir.path() / "missing" / "shot.png").string(), SmallPicture(), "does not exist"},
        {(dir.path() / "folder.png").string(), SmallPicture(), "is a folder"},
        {existing.string(), eng::FrameImage{}, "no frame has been drawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(eng::WritePng(c.path, c.image, &error));
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
    // The last case aimed at this file, so the empty image must be refused before the target is
    // truncated or replaced.
    std::ifstream in(existing);
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "old");
}

// The name ends in .PNG, so this also shows that the ending is accepted in upper case.
TEST(Screenshot, NameIsUsedAsGivenWithoutShellExpansion) {
    testsupport::TempDir dir;
    // Characters a shell would act on are just part of the name.
    const fs::path file = dir.path() / "a $(touch pwned) ;b.PNG";
    std::string error;
    ASSERT_TRUE(eng::WritePng(file.string(), SmallPicture(), &error)) << error;
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
    // A shell would have created the file in the working directory, so that is checked as well as
    // the temporary folder.
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST(StartupMessages, NameTheProblemAndTheWayOut) {
    std::string noDisplay = eng::NoDisplayMessage("No available video device");
    EXPECT_EQ(noDisplay,
              "no display found (SDL: No available video device). Run with --headless, or under a virtual "
              "display such as xvfb-run.");
    EXPECT_EQ(noDisplay.find('\n'), std::string::npos);

    struct Case {
        int major, minor;
        bool ok;
    };
    // 3.2 and 3.3 lie on either side of the minimum version. An empty string means the version
    // will do; otherwise the text must name both the version found and the 3.3 needed.
    for (Case c : {Case{2, 1, false}, Case{3, 2, false}, Case{3, 3, true}, Case{4, 6, true}}) {
        std::string p = eng::GLVersionProblem(c.major, c.minor, "v-string", "soft");
        EXPECT_EQ(p.empty(), c.ok) << c.major << "." << c.minor;
        if (!c.ok) {
            EXPECT_NE(p.find("OpenGL " + std::to_string(c.major) + "." + std::to_string(c.minor)),
                      std::string::npos)
                << p;
            EXPECT_NE(p.find("3.3"), std::string::npos) << p;
        }
    }
}

TEST(MeshVertices, BlendWeightsMoveVerticesInProportion) {
    eng::Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.normals.assign(3, glm::vec3(0, 0, -1));
    m.indices = {0, 1, 2};
    m.blendShapes.push_back({"open", {{0, 0, 0}, {2, 0, 0}, {0, 0, 0}}, {}});
    m.blendShapes.push_back({"lift", {{0, 0, 0}, {0, 0, 0}, {0, 4, 0}}, {}});
    m.blendShapes.push_back({"broken", {{1, 1, 1}}, {}});  // wrong length: ignored

    struct Case {
        std::vector<float> weights;
        glm::vec3 v1, v2;
    };
    // Weights are percentages of a shape's offsets, and shapes without a weight add nothing. With
    // {50, 25}, v1.x = 1 + 0.5 * 2 = 2 and v2.y = 1 + 0.25 * 4 = 2. In {100, 0, 100} the last
    // weight belongs to the broken shape and must change nothing.
    const Case cases[] = {
        {{}, {1, 0, 0}, {0, 1, 0}},
        {{100, 0, 100}, {3, 0, 0}, {0, 1, 0}},
        {{50, 25}, {2, 0, 0}, {0, 2, 0}},
        {{0, 100}, {1, 0, 0}, {0, 5, 0}},
    };
    for (const Case& c : cases) {
        auto v = eng::BuildVertices(m, c.weights);
        ASSERT_EQ(v.size(), 3u);
        // The only shape that would move vertex 0 is the broken one, so this catches its use.
        EXPECT_EQ(v[0].position, glm::vec3(0));
        EXPECT_EQ(v[1].position, c.v1);
        EXPECT_EQ(v[2].position, c.v2);
        EXPECT_EQ(v[1].color, glm::vec4(1));  // no vertex colours: white
    }
}

TEST(MeshVertices, MissingNormalsComeFromTheTrianglesAndBadIndicesAreCaught) {
    eng::Mesh m;
    m.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};  // clockwise seen from -Z
    m.indices = {0, 1, 2};
    auto v = eng::BuildVertices(m, {});
    // The edges (0, 1, 0) and (1, 0, 0) have the cross product (0, 0, -1). Normalizing first
    // leaves the length of the built normal open.
    for (const auto& vert : v) EXPECT_LT(glm::normalize(vert.normal).z, -0.99f);
    EXPECT_TRUE(eng::IndicesValid(m));
    // Three positions allow indices 0 to 2, so 3 is the first one out of range.
    m.indices = {0, 1, 3};
    EXPECT_FALSE(eng::IndicesValid(m));
}
