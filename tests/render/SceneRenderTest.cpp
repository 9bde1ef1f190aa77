// The scene pass: colours, lighting, transparency, blend shapes, hiding, batching, outlines, labels.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/gfx/Light.h"
#include "engine/gfx/WorldText.h"

using namespace rt;

namespace {

// Five units in front of the origin, looking along +Z in most tests, so the near face of a unit
// box at the origin is 4.5 away.
const glm::vec3 kEye{0, 0, -5};
const glm::vec4 kRed{1, 0, 0, 1};

// Projects a world point to the pixel that shows it, with y growing upwards. From kEye looking at
// the origin, (0, 0, 0) gives (160, 90) and (1, 0, 0) gives (191, 90). The point must lie in front
// of the camera, since clip.w is its depth and is divided by.
glm::ivec2 ToPixel(const eng::RenderView& v, glm::vec3 world) {
    glm::vec4 clip = v.projection * v.view * glm::vec4(world, 1.0f);
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::ivec2((ndc * 0.5f + 0.5f) * glm::vec2(kW, kH));
}

// Reads whatever is drawn at the point's pixel, which may be something nearer than the point
// itself. The point must project inside the image.
Pixel AtWorld(const eng::FrameImage& img, const eng::RenderView& v, glm::vec3 world) {
    glm::ivec2 p = ToPixel(v, world);
    return At(img, p.x, p.y);
}

// Counts over a half-open rectangle, max excluded, clipped to the image. An empty or inverted
// rectangle gives 0.
int CountPixels(const eng::FrameImage& img, glm::ivec2 min, glm::ivec2 max, bool (*pred)(const Pixel&)) {
    int n = 0;
    for (int y = std::max(min.y, 0); y < std::min(max.y, img.height); ++y)
        for (int x = std::max(min.x, 0); x < std::min(max.x, img.width); ++x)
            n += pred(At(img, x, y)) ? 1 : 0;
    return n;
}

}  // namespace

TEST_F(RenderTest, OpaqueBoxShowsItsLitColourOverTheSky) {
    AddRenderer("box", BoxMesh(), kRed, {0, 0, 0});
    const auto view = LookView(kEye, {0, 0, 0});
    auto img = Render(view);
    ASSERT_EQ(img.width, kW);

    Pixel c = At(img, kW / 2, kH / 2);
    // Lambert light plus ambient: clearly red, never black, green and blue untouched.
    EXPECT_GT(c.r, 120);
    EXPECT_LT(c.g, 8);
    EXPECT_LT(c.b, 8);
    // The box reaches only about 17 pixels from the centre, so this corner is plain sky.
    EXPECT_TRUE(Near(At(img, 5, 5), glm::vec3(kSky)));
    EXPECT_EQ(renderer().stats().instances, 1);
}

TEST_F(RenderTest, UnlitColourIsExactAndLightChangesLitFaces) {
    // Without lighting the material colour should arrive unchanged, hence the tolerance of a
    // single step.
    auto* unlit =
        AddRenderer("unlit", BoxMesh(), {0.25f, 0.5f, 0.75f, 1}, {-1, 0, 0}, glm::vec3(1), false, true);
    AddRenderer("lit", BoxMesh(), {1, 1, 1, 1}, {1, 0, 0});
    const auto view = LookView(kEye, {0, 0, 0});
    auto before = Render(view);
    // The box's centre is inside it, but the line of sight crosses the front face at x = -0.9,
    // well within the face's -1.5 to -0.5.
    EXPECT_TRUE(Near(AtWorld(before, view, unlit->transform().position()), {0.25f, 0.5f, 0.75f}, 1));

    // A sun shining straight at the lit box's front face: ambient + full light, saturating.
    eng::GameObject* sun = scene().CreateGameObject("sun");
    // Until this light is added the scene has none of its own.
    sun->AddComponent<eng::Light>()->intensity = 1.0f;
    sun->transform().SetLocalRotation(eng::QuatFromEuler({0, 0, 0}));  // shines along +Z
    auto lit = Render(view);
    Pixel front = AtWorld(lit, view, {1, 0, 0});
    EXPECT_TRUE(Near(front, {1, 1, 1}, 2));
    // Turned away, only ambient light is left.
    sun->transform().SetLocalRotation(eng::QuatFromEuler({0, 180, 0}));
    // The light now runs along -Z, away from the face's -Z normal, so it adds nothing, and white
    // times ambient is the ambient colour itself.
    auto dark = Render(view);
    EXPECT_TRUE(Near(AtWorld(dark, view, {1, 0, 0}), eng::RenderSettings::ambientLight, 2));
}

TEST_F(RenderTest, SeeThroughMaterialBlendsAtItsAlphaOnce) {
    // Unlit so the source colour is known exactly; the sky is the destination. A box must blend once,
    // not once per face behind another.
    const auto view = LookView(kEye, {0, 0, 0});
    // This comes to (0.16, 0.52, 0.48). A second blend would raise green to 0.616, or 157 instead
    // of 133, far outside the tolerance of 2.
    const glm::vec3 expected = 0.2f * glm::vec3(0, 1, 0) + 0.8f * glm::vec3(kSky);
    for (auto mesh : {QuadMesh(), BoxMesh()}) {
        SCOPED_TRACE(mesh->name);
        // Here and in the other case loops the old engine is destroyed first, so that two never
        // exist at once and each case starts with an empty scene.
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>();
        AddRenderer("ghost", mesh, {0, 1, 0, 0.2f}, {0, 0, 0}, glm::vec3(2), true, true);
        EXPECT_TRUE(Near(At(Render(view), kW / 2, kH / 2), expected, 2));
    }
}

// A negative scale on one axis reverses the winding of the triangles on screen, although the quad
// still faces -Z. Culling by winding alone would therefore swap the two mirrored cases.
TEST_F(RenderTest, OnlyFrontFacesAreDrawnAlsoWhenMirrored) {
    struct Case {
        const char* name;
        glm::vec3 eye;
        glm::vec3 scale;
        bool drawn;
    };
    const Case cases[] = {
        {"front", kEye, glm::vec3(2), true},
        {"back", -kEye, glm::vec3(2), false},
        {"mirrored front", kEye, {-2, 2, 2}, true},
        {"mirrored back", -kEye, {-2, 2, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>();
        AddRenderer("wall", QuadMesh(), kRed, {0, 0, 0}, c.scale, false, true);
        auto img = Render(LookView(c.eye, {0, 0, 0}));
        // Compared with the expected flag rather than just expected true, so the back views must
        // also be free of red.
        EXPECT_EQ(Near(At(img, kW / 2, kH / 2), {1, 0, 0}), c.drawn);
    }
}

TEST_F(RenderTest, SeeThroughSurfacesBlendBackToFrontWhateverTheirOrder) {
    // The near one is created first, so drawing in creation order would give the wrong mix.
    AddRenderer("near-blue", QuadMesh(), {0, 0, 1, 0.5f}, {0, 0, -1}, glm::vec3(2), true, true);
    AddRenderer("far-red", QuadMesh(), {1, 0, 0, 0.5f}, {0, 0, 1}, glm::vec3(2), true, true);
    // An opaque wall behind both: transparent surfaces must not hide it by writing depth.
    AddRenderer("wall", QuadMesh(), {1, 1, 1, 1}, {0, 0, 2}, glm::vec3(10), false, true);
    const auto view = LookView(kEye, {0, 0, 0});
    auto img = Render(view);
    // White becomes (1, 0.5, 0.5) under the red quad and then (0.5, 0.25, 0.75) under the blue
    // one. The wrong order would end at (0.75, 0.25, 0.5).
    glm::vec3 dst(1, 1, 1);
    dst = 0.5f * glm::vec3(1, 0, 0) + 0.5f * dst;
    dst = 0.5f * glm::vec3(0, 0, 1) + 0.5f * dst;
    EXPECT_TRUE(Near(At(img, kW / 2, kH / 2), dst, 2));
}

// Each case draws the box visibly first, so that a box which never showed cannot pass as hidden,
// and then hides it in one way and draws again.
TEST_F(RenderTest, HiddenRenderersDrawNothing) {
    struct Case {
        const char* name;
        void (*hide)(eng::MeshRenderer&, eng::Scene&);
    };
    const Case cases[] = {
        {"renderer switched off", [](eng::MeshRenderer& r, eng::Scene&) { r.SetEnabled(false); }},
        {"object inactive", [](eng::MeshRenderer& r, eng::Scene&) { r.gameObject()->SetActive(false); }},
        {"parent inactive",
         [](eng::MeshRenderer& r, eng::Scene& s) {
             eng::GameObject* parent = s.CreateGameObject("parent");
             // The box's own active flag stays on; only its parent's state can hide it.
             r.transform().SetParent(&parent->transform());
             parent->SetActive(false);
         }},
        {"scaled to zero",
         [](eng::MeshRenderer& r, eng::Scene&) { r.transform().SetLocalScale(glm::vec3(0)); }},
        {"no mesh", [](eng::MeshRenderer& r, eng::Scene&) { r.mesh.reset(); }},
        {"fully transparent",
         [](eng::MeshRenderer& r, eng::Scene&) {
             // Blending at alpha 0 would leave the sky unchanged anyway, so for this case it is
             // the instance count that proves the box was skipped.
             r.material.transparent = true;
             r.material.color.w = 0.0f;
         }},
    };
    const auto view = LookView(kEye, {0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>();
        auto* r = AddRenderer("box", BoxMesh(), kRed, {0, 0, 0});
        ASSERT_FALSE(Near(At(Render(view), kW / 2, kH / 2), glm::vec3(kSky)));
        c.hide(*r, scene());
        EXPECT_TRUE(Near(At(Render(view), kW / 2, kH / 2), glm::vec3(kSky)));
        // The pixels cannot tell a skipped renderer from one drawn without effect, but this count
        // can.
        EXPECT_EQ(renderer().stats().instances, 0);
    }
}

TEST_F(RenderTest, BlendShapeWeightChangesTheDrawnShape) {
    // A curtain-like quad whose "open" shape pulls its right edge 1 m further right.
    auto mesh = QuadMesh();
    // One offset per vertex, in the order of QuadMesh's positions: the last two are the right
    // edge.
    mesh->blendShapes.push_back({"open", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {}});
    auto* r = AddRenderer("curtain", mesh, kRed, {0, 0, 0}, glm::vec3(1), false, true);
    const auto view = LookView(kEye, {0, 0, 0});
    // The right edge stands at 0.5 + weight / 100. At weight 50 it is at 1.0, past mid but short
    // of far; at 100 it is at 1.5, past both.
    const glm::vec3 mid{0.75f, 0, 0}, far{1.25f, 0, 0};

    struct Step {
        float weight;
        bool midRed, farRed;
    };
    // The closing step back to 0 checks that the morph leaves nothing behind in the mesh.
    for (Step s :
         {Step{0, false, false}, Step{50, true, false}, Step{100, true, true}, Step{0, false, false}}) {
        SCOPED_TRACE(s.weight);
        r->SetBlendShapeWeight(0, s.weight);
        auto img = Render(view);
        EXPECT_EQ(Near(AtWorld(img, view, mid), {1, 0, 0}), s.midRed);
        EXPECT_EQ(Near(AtWorld(img, view, far), {1, 0, 0}), s.farRed);
        EXPECT_TRUE(Near(AtWorld(img, view, {0, 0, 0}), {1, 0, 0}));
        // At weight 0 the plain mesh is drawn and no morphing is counted.
        EXPECT_EQ(renderer().stats().morphed, s.weight > 0 ? 1 : 0);
    }
    // Unchanged weights reuse the morphed vertices.
    r->SetBlendShapeWeight(0, 100);
    // The first frame takes in the new weight and may upload; only the second is held to having no
    // uploads.
    Render(view);
    Render(view);
    EXPECT_EQ(renderer().stats().meshUploads, 0);
    // A second renderer of the same mesh keeps its own weights.
    auto* other = AddRenderer("curtain2", mesh, kRed, {0, 1.2f, 0}, glm::vec3(1), false, true);
    other->SetBlendShapeWeight(0, 0);
    auto img = Render(view);
    // The first curtain is still open at 100 while the second, 1.2 higher, is closed, so the same
    // spot beside it shows sky.
    EXPECT_TRUE(Near(AtWorld(img, view, far), {1, 0, 0}));
    EXPECT_TRUE(Near(AtWorld(img, view, far + glm::vec3(0, 1.2f, 0)), glm::vec3(kSky)));
}

// Mixes three meshes and five colours to show that opaque renderers are merged into one call
// whatever their mesh or colour, and that splitting the call does not alter the picture.
TEST_F(RenderTest, OpaqueRenderersAreOneDrawCallWithTheirOwnColours) {
    auto box = BoxMesh();
    auto quad = QuadMesh();
    auto box2 = BoxMesh();
    const glm::vec4 colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    for (int i = 0; i < 3000; ++i) {
        // box and box2 have the same shape but are separate meshes, so merging cannot depend on a
        // shared mesh object.
        const eng::MeshRef& m = i % 3 == 0 ? box : i % 3 == 1 ? quad : box2;
        // A grid of 60 columns and 50 rows, x from -30 to 29 and y from 0 to 24.5. At a distance
        // of 50 the view is about 102 wide and 57 high, so nothing is culled and all 3000 count.
        AddRenderer("item", m, colours[i % 5], {float(i % 60) - 30.0f, float(i / 60) * 0.5f, 40.0f},
                    glm::vec3(0.3f));
    }
    const auto view = LookView({0, 10, -10}, {0, 10, 40});
    // The renderer outlives this test, so its setting is put back below. With 0 the whole scene
    // goes out in one call.
    const int savedFlush = renderer().flushEvery();
    renderer().SetFlushEvery(0);
    const eng::FrameImage whole = Render(view);
    EXPECT_EQ(renderer().stats().instances, 3000);
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    // Sent in flushed parts (as for a software rasteriser): more calls, the same picture.
    renderer().SetFlushEvery(1000);
    const eng::FrameImage parts = Render(view);
    renderer().SetFlushEvery(savedFlush);
    const long long triangles = renderer().stats().triangles;
    // Division rounded up, as the last part may be short: 26000 triangles need 26 calls, 26001
    // would need 27.
    EXPECT_EQ(renderer().stats().drawCalls, (triangles + 999) / 1000);
    EXPECT_TRUE(whole.rgb == parts.rgb);

    // Each renderer keeps its own colour and place in the merged call.
    engine_.reset();
    engine_ = std::make_unique<eng::Engine>();
    AddRenderer("left", box, {1, 0, 0, 1}, {-1, 0, 0}, glm::vec3(1), false, true);
    AddRenderer("right", box, {0, 0, 1, 1}, {1, 0, 0}, glm::vec3(1), false, true);
    const auto near = LookView(kEye, {0, 0, 0});
    auto img = Render(near);
    EXPECT_TRUE(Near(AtWorld(img, near, {-1, 0, -0.5f}), {1, 0, 0}));
    EXPECT_TRUE(Near(AtWorld(img, near, {1, 0, -0.5f}), {0, 0, 1}));
}

TEST_F(RenderTest, OutlineHighlightsOnlyTheOutlinedObject) {
    // The width is a global setting, so it is restored right after drawing, before a failed check
    // could get in the way.
    const float savedWidth = eng::RenderSettings::outlineWidth;
    eng::RenderSettings::outlineWidth = 0.03f;  // a few pixels at this small test size
    auto* a = AddRenderer("target", BoxMesh(), kRed, {-1.2f, 0, 0}, glm::vec3(1), false, true);
    AddRenderer("other", BoxMesh(), kRed, {1.2f, 0, 0}, glm::vec3(1), false, true);
    a->outline = true;
    const auto view = LookView(kEye, {0, 0, 0});
    auto img = Render(view);
    eng::RenderSettings::outlineWidth = savedWidth;

    const glm::vec3 outline(eng::RenderSettings::outlineColor);
    // Just above the top edge of each box's front face.
    Pixel aboveTarget = AtWorld(img, view, {-1.2f, 0.56f, -0.5f});
    Pixel aboveOther = AtWorld(img, view, {1.2f, 0.56f, -0.5f});
    EXPECT_TRUE(Near(aboveTarget, outline, 2));
    // An identical box without the flag shows plain sky at the same height.
    EXPECT_TRUE(Near(aboveOther, glm::vec3(kSky)));
    // The object itself keeps its colour.
    EXPECT_TRUE(Near(AtWorld(img, view, {-1.2f, 0, -0.5f}), {1, 0, 0}));
}

// Baked copies must follow each change of position or colour, yet be reused while nothing changes.
TEST_F(RenderTest, MovedAndRecolouredRenderersAreDrawnAnew) {
    auto* r = AddRenderer("box", BoxMesh(), kRed, {-1.5f, 0, 0}, glm::vec3(1), false, true);
    const auto view = LookView(kEye, {0, 0, 0});
    const glm::vec3 left{-1.5f, 0, -0.5f}, right{1.5f, 0, -0.5f};
    auto img = Render(view);
    EXPECT_TRUE(Near(AtWorld(img, view, left), {1, 0, 0}));
    EXPECT_TRUE(Near(AtWorld(img, view, right), glm::vec3(kSky)));

    // Both places are checked after the move: the box must appear at the new one and leave no
    // stale copy at the old one.
    r->transform().SetLocalPosition({1.5f, 0, 0});
    img = Render(view);
    EXPECT_TRUE(Near(AtWorld(img, view, left), glm::vec3(kSky)));
    EXPECT_TRUE(Near(AtWorld(img, view, right), {1, 0, 0}));

    r->material.color = {0, 0, 1, 1};
    img = Render(view);
    EXPECT_TRUE(Near(AtWorld(img, view, right), {0, 0, 1}));
    // The colour change alone costs one bake, and the next, unchanged frame costs none.
    EXPECT_EQ(renderer().bakeCache().bakesThisFrame(), 1);
    Render(view);
    EXPECT_EQ(renderer().bakeCache().bakesThisFrame(), 0) << "nothing changed, nothing baked again";

    // A renderer moving every frame, beside one standing still, until the vertex buffer has been laid
    // out afresh several times: both stay where they are.
    AddRenderer("still", BoxMesh(), {0, 1, 0, 1}, {0, 1.5f, 0}, glm::vec3(1), false, true);
    // Every frame is drawn but few are checked: each 97th and the last two. As 97 is odd, the
    // checked frames 0, 97, 194 and so on alternate between left and right.
    for (int frame = 0; frame < 600; ++frame) {
        const bool atLeft = frame % 2 == 0;
        r->transform().SetLocalPosition({atLeft ? -1.5f : 1.5f, 0, 0});
        img = Render(view);
        if (frame % 97 != 0 && frame < 598) continue;
        EXPECT_TRUE(Near(AtWorld(img, view, atLeft ? left : right), {0, 0, 1})) << "frame " << frame;
        EXPECT_TRUE(Near(AtWorld(img, view, atLeft ? right : left), glm::vec3(kSky))) << "frame " << frame;
        // The still box sits above the moving one's path, so it would show any mix-up of places in
        // the buffer.
        EXPECT_TRUE(Near(AtWorld(img, view, {0, 1.5f, -0.5f}), {0, 1, 0})) << "frame " << frame;
    }
}

TEST_F(RenderTest, ChangedMeshesAreUploadedAgainAndDeadOnesFreed) {
    auto mesh = QuadMesh();
    // The material is white, so the picture shows the vertex colours alone.
    mesh->colors.assign(4, glm::vec4(1, 0, 0, 1));
    auto* r = AddRenderer("quad", mesh, {1, 1, 1, 1}, {0, 0, 0}, glm::vec3(2), false, true);
    const auto view = LookView(kEye, {0, 0, 0});
    EXPECT_TRUE(Near(At(Render(view), kW / 2, kH / 2), {1, 0, 0}));
    mesh->colors.assign(4, glm::vec4(0, 1, 0, 1));
    // The colours were changed in place and the mesh object is the same, so the raised version is
    // what marks it as changed.
    ++mesh->version;
    EXPECT_TRUE(Near(At(Render(view), kW / 2, kH / 2), {0, 1, 0}));
    // The same mesh drawn see-through goes through the uploaded-mesh path.
    r->material.transparent = true;
    r->material.color.a = 0.5f;
    Render(view);
    // One mesh, so one entry, however often its contents changed.
    EXPECT_EQ(renderer().meshCache().meshCount(), 1u);

    // Destroy only queues the object; the queue has to be processed before the component lets go
    // of its mesh. After that r must not be used.
    eng::Destroy(r->gameObject());
    scene().ProcessDestroyQueue();
    // Drops the last handle the test holds. The mesh cache is expected to notice the dead mesh
    // during the next frame.
    mesh.reset();
    Render(view);
    EXPECT_EQ(renderer().meshCache().meshCount(), 0u);
    // Baked copies of renderers no longer drawn are let go after a while.
    for (int i = 0; i < 200; ++i) Render(view);
    // Unlike uploaded meshes, baked copies are not checked after one frame; 200 frames are given
    // for them to expire.
    EXPECT_EQ(renderer().bakeCache().size(), 0u);
}

namespace {
// Leaves room for softened glyph edges, while the sky at (51, 102, 153) and the blue blocker both
// fail it.
bool IsYellow(const Pixel& p) {
    return p.r > 200 && p.g > 200 && p.b < 80;
}
}  // namespace

// Each case places one yellow label at the origin and counts yellow pixels around the image
// centre, which holds whatever the exact shapes of the letters are.
TEST_F(RenderTest, WorldLabelsAreDrawnFacingTheirWayAndHiddenByGeometry) {
    const auto view = LookView(kEye, {0, 0, 0});
    const glm::ivec2 c(kW / 2, kH / 2);
    struct Case {
        const char* name;
        float yaw;
        bool billboard;
        bool blocker;
        bool visible;
        // The cases that leave this out get 0, which no distance is nearer than.
        float hideNearerThan = 0.0f;
    };
    // The label is 5 away, so a limit of 5.5 hides it and one of 4.5 lets it show.
    const float eyeDistance = glm::length(kEye);
    const Case cases[] = {
        {"facing the camera", 0, false, false, true},
        {"edge-on", 90, false, false, false},
        {"edge-on billboard", 90, true, false, true},
        {"behind a box", 0, false, true, false},
        {"a name tag seen from nearer than its hiding distance", 0, true, false, false, eyeDistance + 0.5f},
        {"a name tag seen from beyond its hiding distance", 0, true, false, true, eyeDistance - 0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>();
        eng::GameObject* go = scene().CreateGameObject("label");
        go->transform().SetLocalEulerAngles({0, k.yaw, 0});
        auto* label = go->AddComponent<eng::WorldText>();
        label->text = "Room 12";
        label->size = 0.6f;
        label->color = {1, 1, 0, 1};
        label->billboard = k.billboard;
        label->hideNearerThan = k.hideNearerThan;
        // A thin slab, 4 wide and 2 high, between the camera and the label. It must cover the
        // label through depth.
        if (k.blocker) AddRenderer("box", BoxMesh(), {0, 0, 1, 1}, {0, 0, -1.5f}, {4, 2, 0.2f}, false, true);
        auto img = Render(view);
        // A window of 160 by 50 pixels: x from 80 to 239 and y from 65 to 114.
        const int yellow = CountPixels(img, c - glm::ivec2(80, 25), c + glm::ivec2(80, 25), IsYellow);
        if (k.visible) {
            EXPECT_GT(yellow, 100);
            EXPECT_EQ(renderer().stats().labels, 1);
        } else {
            // The label count is checked only for visible labels; here the pixels decide, with a
            // few stray ones allowed.
            EXPECT_LT(yellow, 5);
        }
    }
}

// Two renderers must be culled and two kept, so culling too much and culling too little both fail.
TEST_F(RenderTest, OnlyRenderersOutsideTheViewAreCulled) {
    const auto view = LookView(kEye, {0, 0, 0});
    // The camera is at z = -5 looking along +Z, so z = -10 is behind it.
    AddRenderer("behind", BoxMesh(), kRed, {0, 0, -10});
    // Centre far off to the left, but wide enough to reach into the picture.
    AddRenderer("edge", BoxMesh(), {0, 0, 1, 1}, {-8, 0, 0}, {11, 1, 1}, false, true);
    // Bounds never computed: opaque meshes are culled by their vertices all the same; a see-through
    // one cannot be culled.
    auto noBounds = BoxMesh();
    // Bounds of zero size say nothing about where the vertices are, so they must not be taken as
    // the mesh's real extent.
    noBounds->boundsMin = noBounds->boundsMax = glm::vec3(0);
    AddRenderer("unbounded", noBounds, kRed, {0, 0, -10});
    AddRenderer("unbounded see-through", noBounds, {1, 0, 0, 0.5f}, {0, 0, -10}, glm::vec3(1), true);
    auto img = Render(view);
    // The culled ones are "behind" and "unbounded". The wide box and the see-through one without
    // bounds remain as the two instances.
    EXPECT_EQ(renderer().stats().culled, 2);
    EXPECT_EQ(renderer().stats().instances, 2);
    // The wide box spans x from -13.5 to -2.5, and the picture's left edge lies near -4.6 at its
    // front face, so this pixel is blue unless the box was culled by its centre.
    EXPECT_TRUE(Near(At(img, 2, kH / 2), {0, 0, 1}));
}
