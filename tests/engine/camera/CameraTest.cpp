/*
 * Checks which camera counts as the main one, and how world points become screen points and rays
 * and come back again. The screen size is static state shared by all cameras, so a test that
 * changes it holds a ScreenGuard, which resets the size even when an assertion ends the test
 * early. Each test builds its own Engine and adds cameras to its scene through MakeCamera.
 * Expected values come from round trips between the conversions or from geometry worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

struct ScreenGuard {
    // The last test expects to find 1280x720 before it sets anything, so no test may leave another
    // size behind.
    ~ScreenGuard() { Camera::SetScreenSize(Screen::kHeadlessSize); }
};

// Returns the object, which the tests switch off, move or destroy; the camera itself comes back
// through out when asked for.
GameObject* MakeCamera(Scene& s, const char* name, const char* tag, int depth, Camera** out = nullptr) {
    GameObject* go = s.CreateGameObject(name);
    go->tag = tag;
    Camera* c = go->AddComponent<Camera>();
    c->depth = depth;
    if (out) *out = c;
    return go;
}

// Takes away the part of v that runs along the ray and measures what is left, which is right only
// for a direction of length 1. With the origin at zero, direction +Z and p = (3, 4, 10), the part
// along the ray is 10 and the distance is 5.
float DistanceToRay(const Ray& r, const glm::vec3& p) {
    const glm::vec3 v = p - r.origin;
    return glm::length(v - r.direction * glm::dot(v, r.direction));
}

}  // namespace

TEST(Camera, MainIsLowestDepthActiveEnabledMainCamera) {
    Engine e;
    Scene& s = e.scene();
    Camera *far = nullptr, *near = nullptr, *untagged = nullptr;
    MakeCamera(s, "far", "MainCamera", 5, &far);
    GameObject* nearGo = MakeCamera(s, "near", "MainCamera", 1, &near);
    // Has the lowest depth of the three, so it would win if depth alone decided.
    MakeCamera(s, "free", "Untagged", -10, &untagged);
    EXPECT_EQ(Camera::main(), near);
    nearGo->SetActive(false);
    EXPECT_EQ(Camera::main(), far);
    nearGo->SetActive(true);
    near->SetEnabled(false);
    EXPECT_EQ(Camera::main(), far);
    far->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is never the main one";
    // Enabled again first, so that the null result below comes from the destruction and not from a
    // disabled component.
    near->SetEnabled(true);
    s.DestroyImmediate(nearGo);
    EXPECT_EQ(Camera::main(), nullptr);
    // With far disabled and near destroyed, only the untagged camera is left in the list.
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

// A screen point and the ray through it describe the same line, for any pose and screen shape.
TEST(Camera, ScreenPointsAndRaysAgree) {
    ScreenGuard guard;
    Engine e;
    Camera* cam = nullptr;
    GameObject* go = MakeCamera(e.scene(), "cam", "MainCamera", 0, &cam);
    go->transform().SetPosition({2.0f, 1.6f, -3.0f});
    go->transform().SetEulerAngles({15.0f, 40.0f, 0.0f});

    // The width to height ratio runs from 0.5625 for 720x1280 to about 2.22 for 2400x1080.
    const glm::ivec2 screens[] = {{1280, 720}, {720, 1280}, {2400, 1080}, {1, 1}};
    const glm::vec3 points[] = {
        {2.0f, 1.6f, 5.0f}, {4.0f, 0.0f, 1.0f}, {-1.0f, 3.0f, 10.0f}, {10.0f, -2.0f, 20.0f}};
    for (glm::ivec2 size : screens) {
        Camera::SetScreenSize(size);
        for (const glm::vec3& p : points) {
            SCOPED_TRACE(testing::Message() << "screen " << size.x << "x" << size.y << " point " << p.x << ","
                                            << p.y << "," << p.z);
            const glm::vec3 sp = cam->WorldToScreenPoint(p);
            // Stops here for a point that is not in front of the camera, because the tolerances
            // below are multiples of sp.z.
            ASSERT_GT(sp.z, 0.0f);
            const Ray ray = cam->ScreenPointToRay(glm::vec2(sp));
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The tolerance grows with depth, as a small error in angle shifts the ray more the
            // farther it goes: at depth 10 it is 0.01.
            EXPECT_LT(DistanceToRay(ray, p), 1e-3f * sp.z);
            EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.0f) << "the point lies ahead of the ray";
            const glm::vec3 back = cam->ScreenToWorldPoint(sp);
            EXPECT_LT(glm::distance(back, p), 1e-3f * sp.z);
        }
    }
}

TEST(Camera, ScreenPointConventions) {
    ScreenGuard guard;
    Engine e;
    Camera* cam = nullptr;
    MakeCamera(e.scene(), "cam", "MainCamera", 0, &cam);
    Camera::SetScreenSize({800, 600});
    // Origin at the bottom left: up in the world is up on screen, +X is right; z is the depth.
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 7});
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 7.0f, 1e-5f);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 7}).y, 300.0f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 7}).x, 400.0f);
    // The top edge of a 60 degree view at depth d sits at height d * tan(30 degrees).
    const float top = 7.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 7}).y, 600.0f, 1e-2f);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -2}).z, 0.0f) << "behind the camera";

    const Ray r = cam->ScreenPointToRay({400, 300});
    EXPECT_NEAR(r.direction.z, 1.0f, 1e-5f);
    // The ray starts on the near plane, not at the camera's own position.
    EXPECT_NEAR(r.origin.z, cam->nearClip, 1e-5f);

    // The projection matrix the renderer uses maps the same way.
    const glm::vec4 clip = cam->viewProjectionMatrix() * glm::vec4(1, 2, 9, 1);
    const glm::vec3 sp = cam->WorldToScreenPoint({1, 2, 9});
    // Dividing by w gives a range of -1 to 1 across the view; halving it and adding 0.5 gives 0 to
    // 1, so 0 becomes pixel 400.
    EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 800.0f, sp.x, 1e-3f);
    EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 600.0f, sp.y, 1e-3f);
    const float ndcZNear = (cam->projectionMatrix() * glm::vec4(0, 0, cam->nearClip, 1)).z /
                           (cam->projectionMatrix() * glm::vec4(0, 0, cam->nearClip, 1)).w;
    // The near plane lands at -1, as in OpenGL's clip space; a projection made for depths from 0
    // to 1 would give 0.
    EXPECT_NEAR(ndcZNear, -1.0f, 1e-4f);
}

TEST(Camera, ScreenSizeChangesApplyAtOnce) {
    ScreenGuard guard;
    Engine e;
    Camera* cam = nullptr;
    MakeCamera(e.scene(), "cam", "MainCamera", 0, &cam);
    EXPECT_EQ(Camera::screenSize(), glm::ivec2(1280, 720));
    Camera::SetScreenSize({640, 480});
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 3}).x, 320.0f, 1e-3f);
    Camera::SetScreenSize({0, -5});
    EXPECT_EQ(Camera::screenSize(), glm::ivec2(1, 1)) << "a minimised window must not divide by zero";
}
