// Occlusion culling: the CPU depth buffer's rules, which meshes count as solid occluders, and the
// promise that culling never changes the picture.
#include <limits>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/WorldText.h"
#include "render/BakeCache.h"
#include "render/OcclusionBuffer.h"

using namespace rt;

namespace {

const glm::vec3 kEye{0, 0, -5};

// Each bit of i picks one axis: bit 0 is x, bit 1 is y, bit 2 is z. For i = 5 the corner is hi.x,
// lo.y, hi.z.
std::vector<glm::vec3> BoxCorners(glm::vec3 lo, glm::vec3 hi) {
    std::vector<glm::vec3> p;
    for (int i = 0; i < 8; ++i) p.push_back({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    return p;
}

// Every test starts with one wall, 2 x 2 x 0.5 around the origin, in an 80 x 45 buffer. Begin
// comes first because it supplies the matrix and the size that AddConvex draws with.
struct OcclusionBufferTest : ::testing::Test {
    eng::RenderView view = LookView(kEye, {0, 0, 0});
    eng::OcclusionBuffer buffer;
    void SetUp() override {
        buffer.Begin(view.projection * view.view, {80, 45});
        const auto wall = BoxCorners({-1, -1, -0.25f}, {1, 1, 0.25f});
        buffer.AddConvex(wall.data(), wall.size());
    }
};

// What counts is the size as seen from the eye. The far box reaches 1.5 sideways at distance 25, a
// slope of 0.06, against 1 / 5.25 = 0.19 for the wall's back edge, so it is hidden. A box that
// merely touches the back face, reaches behind the eye or lies off the screen must be reported as
// not hidden.
TEST_F(OcclusionBufferTest, HidesOnlyWhatIsWhollyBehindTheSilhouette) {
    struct Case {
        const char* what;
        glm::vec3 lo, hi;
        bool hidden;
    } cases[] = {
        {"smaller, behind", {-0.3f, -0.3f, 2}, {0.3f, 0.3f, 2.6f}, true},
        {"far behind, a little larger than the wall", {-1.5f, -1.5f, 20}, {1.5f, 1.5f, 21}, true},
        {"behind but wider", {-2, -0.3f, 2}, {2, 0.3f, 2.6f}, false},
        {"peeking out above", {-0.3f, 0.5f, 1}, {0.3f, 1.6f, 1.5f}, false},
        {"beside", {2.5f, -0.3f, 1}, {3, 0.3f, 1.5f}, false},
        {"in front", {-0.3f, -0.3f, -2}, {0.3f, 0.3f, -1.5f}, false},
        {"touching the back face", {-0.3f, -0.3f, 0.25f}, {0.3f, 0.3f, 0.5f}, false},
        {"reaching behind the eye", {-0.3f, -0.3f, -6}, {0.3f, 0.3f, 3}, false},
        {"off the screen", {40, 40, 2}, {41, 41, 3}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(buffer.Hidden(c.lo, c.hi), c.hidden) << c.what;
}

TEST_F(OcclusionBufferTest, MarksOnlyPixelsTheSilhouetteCoversWhole) {
    // Seen head on, the wall's silhouette is its front face.
    const glm::mat4 vp = view.projection * view.view;
    // From world space to buffer pixels, fractions kept, so that the silhouette's border can be
    // compared with whole pixels.
    auto toBuffer = [&](glm::vec3 p) {
        glm::vec4 c = vp * glm::vec4(p, 1);
        return (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(80, 45);
    };
    const glm::vec2 lo = toBuffer({-1, -1, -0.25f}), hi = toBuffer({1, 1, -0.25f});
    int marked = 0;
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 80; ++x) {
            // Infinity marks a pixel that no occluder has written.
            if (buffer.DepthAt(x, y) == std::numeric_limits<float>::infinity()) continue;
            ++marked;
            // The whole pixel square from x to x + 1 has to fit. With lo.x at 30.4, pixel 30 must
            // stay empty and 31 is the first that may be marked.
            EXPECT_TRUE(x >= lo.x && x + 1 <= hi.x && y >= lo.y && y + 1 <= hi.y) << x << "," << y;
        }
    // All but the pixels cut by the silhouette's border.
    EXPECT_GE(marked, int((hi.x - lo.x - 2) * (hi.y - lo.y - 2)));
}

TEST(OcclusionBuffer, SolidsReachingBehindTheEyeOrWithTooManyCornersAddNothing) {
    const auto view = LookView(kEye, {0, 0, 0});
    eng::OcclusionBuffer buffer;
    buffer.Begin(view.projection * view.view, {40, 20});
    // The box spans z = -6 to 0 and so encloses the eye at z = -5.
    const auto aroundEye = BoxCorners({-1, -1, -6}, {1, 1, 0});
    buffer.AddConvex(aroundEye.data(), aroundEye.size());
    // One point over the limit. The points lie on a unit circle in front of the eye, so their
    // number is the only reason to refuse them.
    std::vector<glm::vec3> many(eng::OcclusionBuffer::kMaxPoints + 1, glm::vec3(0));
    for (size_t i = 0; i < many.size(); ++i) many[i] = {std::cos(i * 0.2f), std::sin(i * 0.2f), 0};
    buffer.AddConvex(many.data(), many.size());
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(buffer.DepthAt(x, y), std::numeric_limits<float>::infinity());
}

// Closed convex meshes are occluders; open or hollow-cornered ones are not.
TEST(OcclusionOccluders, OnlyClosedConvexMeshesCount) {
    eng::Engine engine;
    eng::BakeCache cache;
    // Returns how many occluder points the bake produced; 0 means that the mesh does not hide
    // anything. Each call makes a new renderer, so no case reuses another's object.
    auto bake = [&](eng::MeshRef mesh, const glm::mat4& model) {
        eng::GameObject* go = engine.scene().CreateGameObject("m");
        auto* r = go->AddComponent<eng::MeshRenderer>();
        r->mesh = mesh;
        return cache.Get(*r, model, {})->occluderPoints.size();
    };
    EXPECT_EQ(bake(BoxMesh(), glm::mat4(1.0f)), 8u);
    // The negative y scale also reverses the triangles' winding, which must not make the box look
    // open or hollow.
    EXPECT_EQ(bake(BoxMesh(), glm::scale(glm::rotate(glm::mat4(1.0f), 0.7f, {0, 1, 0}), {2, -1, 0.5f})), 8u)
        << "a rotated, mirrored, stretched box is still a box";

    auto open = BoxMesh();
    // Six indices are two triangles, one face of the box.
    open->indices.resize(open->indices.size() - 6);  // no -Z face
    EXPECT_EQ(bake(open, glm::mat4(1.0f)), 0u);

    // Two boxes side by side, one taller: closed, but not convex.
    auto step = BoxMesh();
    auto tall = BoxMesh();
    // Taken before the second box is appended: its indices count from 0 and must be shifted past
    // the first box's vertices.
    const uint32_t base = static_cast<uint32_t>(step->positions.size());
    for (const glm::vec3& p : tall->positions)
        step->positions.push_back(p * glm::vec3(1, 2, 1) + glm::vec3(1, 0.5f, 0));
    step->normals.insert(step->normals.end(), tall->normals.begin(), tall->normals.end());
    for (uint32_t i : tall->indices) step->indices.push_back(base + i);
    step->RecalculateBounds();
    // The notch beside the taller box is empty space, so a convex hull around both would hide
    // things that can be seen through it.
    EXPECT_EQ(bake(step, glm::mat4(1.0f)), 0u);
}

// Rows of boxes of several sizes behind each other, an open crate in front of a box, a see-through
// box and a label at the back: the same picture with and without culling, from several places.
TEST_F(RenderTest, OcclusionCullingNeverChangesThePicture) {
    auto open = BoxMesh();
    open->indices.resize(open->indices.size() - 6);  // the crate's open side faces the camera
    // Fifteen columns, three levels and four rows in depth. For i = 100: column 10 gives x = 3,
    // level 6 % 3 = 0 gives y = -1.2, and row 2 gives z = 4.
    for (int i = 0; i < 180; ++i) {
        const glm::vec3 at(float(i % 15) - 7.0f, float((i / 15) % 3) * 1.2f - 1.2f, float(i / 45) * 2.0f);
        const glm::vec3 size = i % 3 == 0 ? glm::vec3(1.0f) : glm::vec3(0.8f, 1.1f, 0.4f);
        auto* r =
            AddRenderer("box", BoxMesh(), {0.2f + 0.1f * (i % 7), 0.5f, 0.3f + 0.1f * (i % 5), 1}, at, size);
        // Turns the boxes by differing angles below 90 degrees, so that silhouettes are not all
        // aligned with the pixel grid.
        r->transform().SetLocalEulerAngles({0, float(i * 37 % 90), 0});
    }
    AddRenderer("crate", open, {0.6f, 0.4f, 0.2f, 1}, {0, 0, -3}, {2, 2, 2});
    AddRenderer("behind the crate", BoxMesh(), {1, 0, 0, 1}, {0, 0, -2.5f}, {0.5f, 0.5f, 0.5f});
    AddRenderer("see-through", BoxMesh(), {0, 1, 0, 0.2f}, {3, 0, -2}, glm::vec3(1), true);
    eng::GameObject* sign = scene().CreateGameObject("sign");
    sign->transform().SetLocalPosition({0, 0, 7.5f});
    sign->AddComponent<eng::WorldText>()->text = "Room 101";

    const eng::RenderView views[] = {LookView({0, 0.5f, -9}, {0, 0, 0}), LookView({-6, 3, -8}, {0, 0, 3}),
                                     LookView({5, -2, -6}, {-1, 0, 4}), LookView({0, 8, -4}, {0, 0, 3})};
    int occludedInAll = 0;
    for (const auto& view : views) {
        // The setting is static and outlives the loop. Each pass ends with culling on, so the
        // crate check after the loop also runs with it on.
        eng::RenderSettings::occlusionCulling = false;
        const eng::FrameImage all = Render(view);
        EXPECT_EQ(renderer().stats().occluded, 0);
        eng::RenderSettings::occlusionCulling = true;
        const eng::FrameImage culled = Render(view);
        // Read right after the culled render, before the next view's renders.
        occludedInAll += renderer().stats().occluded;
        ASSERT_EQ(all.rgb.size(), culled.rgb.size());
        size_t differing = 0;
        // Compared byte for byte without tolerance, as culling may only drop what would not be
        // seen.
        for (size_t i = 0; i < all.rgb.size(); ++i) differing += all.rgb[i] != culled.rgb[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "from " << view.eye.x << "," << view.eye.y << "," << view.eye.z;
    }
    // Without this the test would also pass if nothing were ever culled.
    EXPECT_GT(occludedInAll, 40) << "the back rows are behind the front ones";
    // The crate is open towards the camera: what is in it must still be drawn.
    const auto front = LookView({0, 0.5f, -9}, {0, 0, 0});
    // Projects the centre of the red box to the pixel where it must appear.
    const glm::vec4 clip = front.projection * front.view * glm::vec4(0, 0, -2.5f, 1);
    const glm::ivec2 px((glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(kW, kH));
    const Pixel p = At(Render(front), px.x, px.y);
    // Strong red with little green tells the box from the brown crate around it.
    EXPECT_GT(p.r, 100) << "the red box shows in the crate";
    EXPECT_LT(p.g, 40);
}

}  // namespace
