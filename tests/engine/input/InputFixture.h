/*
 * Gives the input tests one engine to step at sixty frames a second and a way to find a finger's
 * touch, null when that finger has none.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace input_test {

constexpr float kFrame = 1.0f / 60.0f;

struct InputFixture : testing::Test {
    eng::Engine engine;
    eng::InputSystem& in = eng::InputSystem::Get();

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    const eng::Touch* Find(int finger) const {
        for (const eng::Touch& t : in.touches())
            if (t.fingerId == finger) return &t;
        return nullptr;
    }
};

}  // namespace input_test
