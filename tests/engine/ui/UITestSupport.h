/*
 * Gives UI tests a ready engine, canvas and UI system, and turns simple calls into touches and
 * draw list queries. The fixture fixes the screen size before the canvas exists and clears it
 * again after each test.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISystem.h"

namespace eng::test {

// An engine with one canvas on a fixed virtual screen, and helpers to touch it.
class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        UISystem::SetScreenSizeOverride(glm::ivec2(1920, 1080));
        canvas = UI::CreateCanvas("Canvas");
        ui = &UISystem::Get();
    }
    // The override is static and outlives the fixture, so leaving it set would leak into later
    // tests.
    void TearDown() override { UISystem::SetScreenSizeOverride(std::nullopt); }

    void SetScreen(glm::ivec2 size) { UISystem::SetScreenSizeOverride(size); }
    Transform* root() { return &canvas->transform(); }

    void Touch(TouchPhase phase, glm::vec2 p, int finger = 0) {
        // Qualified because the method's own name hides the type.
        eng::Touch t;
        t.fingerId = finger;
        t.position = p;
        t.phase = phase;
        ui->ProcessTouch(t);
    }
    void Tap(glm::vec2 p, int finger = 0) {
        Touch(TouchPhase::Began, p, finger);
        Touch(TouchPhase::Ended, p, finger);
    }
    // Quads drawn with exactly this colour.
    size_t QuadsWithColor(Color c) {
        size_t n = 0;
        // Building the list also brings the layout up to date, so no engine step is needed first.
        for (const UIQuad& q : ui->BuildDrawList().quads)
            if (glm::all(glm::epsilonEqual(q.color, c, 1e-4f))) ++n;
        return n;
    }

    // Constructed before SetUp runs, which the canvas created there relies on.
    Engine engine;
    GameObject* canvas = nullptr;
    UISystem* ui = nullptr;
};

inline void ExpectRectNear(const UIRect& got, const UIRect& want, float tol = 0.01f) {
    EXPECT_NEAR(got.min.x, want.min.x, tol);
    EXPECT_NEAR(got.min.y, want.min.y, tol);
    EXPECT_NEAR(got.max.x, want.max.x, tol);
    EXPECT_NEAR(got.max.y, want.max.y, tol);
}

}  // namespace eng::test
