#pragma once
// The real game scene, headless, over a fresh data folder: the player body, its camera and a helper
// that casts the view-centre ray.
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "engine/camera/Camera.h"
#include "engine/core/ObjectPath.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Prefs.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "game/player/KameraKontrol.h"
#include "game/player/Move.h"
#include "game/state/StateFixture.h"

namespace playertest {

class PlayerScene : public statetest::StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        eng::Screen::SetSize(eng::Screen::kHeadlessSize);
        SetUpScene();
    }
    // Before the scene loads (preferences a first start would find).
    virtual void BeforeLoad() {}
    void SetUpScene() {
        // A named hotel past its tutorial: on a first start the name panel and then the joystick hint
        // cover the screen.
        eng::Prefs::SetString("otelAdi", "Test Hotel");
        eng::Prefs::SetInt("tutorialNo", -1);
        BeforeLoad();
        content::RegisterScenes(*engine);
        ASSERT_TRUE(engine->LoadSceneNow(1)) << "the game scene builds";
        body = engine->scene().FindWithTag("Player");
        ASSERT_NE(body, nullptr);
        cam = body->GetComponentInChildren<eng::Camera>();
        ASSERT_NE(cam, nullptr);
        move = body->GetComponent<Move>();
        kamera = cam->gameObject()->GetComponent<KameraKontrol>();
        ASSERT_TRUE(move && kamera);
        engine->Advance(0.2f);  // settle on the floor
    }
    eng::GameObject* Named(const std::string& path) {
        eng::GameObject* go = nullptr;
        for (const auto& up : engine->scene().objects())
            if (eng::MatchesObjectPath(*up, path)) {
                EXPECT_EQ(go, nullptr) << path << " names more than one object";
                go = up.get();
            }
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // The object the view centre rests on (within 10 units, through the layers the game's rays pass:
    // 0, 8 the player, 9 the room blockers, 10 and 22), or null.
    eng::GameObject* AtViewCentre() {
        eng::Physics::SyncTransforms();
        eng::RaycastHit hit;
        const uint32_t mask = ~((1u << 0) | (1u << 8) | (1u << 9) | (1u << 10) | (1u << 22));
        if (!eng::Physics::Raycast(cam->transform().position(), cam->transform().forward(), 10.0f, mask, hit,
                                   eng::QueryTriggerInteraction::Ignore))
            return nullptr;
        return hit.gameObject;
    }
    glm::vec3 At() const { return body->transform().position(); }
    float Yaw() const { return body->transform().eulerAngles().y; }
    eng::InputSystem& in() { return eng::InputSystem::Get(); }

    // A finger down at `from`, moved in `frames` equal steps to `to`, then lifted.
    void Drag(glm::vec2 from, glm::vec2 to, int frames = 20, int finger = 1) {
        in().PushFingerDown(finger, from);
        engine->Step(kStep);
        for (int i = 1; i <= frames; ++i) {
            in().PushFingerMove(finger, from + (to - from) * (float(i) / float(frames)));
            engine->Step(kStep);
        }
        in().PushFingerUp(finger, to);
        engine->Step(kStep);
    }
    // Holds a key for `seconds` of frames.
    void Hold(eng::KeyCode key, float seconds) {
        in().PushKey(key, true);
        engine->Advance(seconds);
        in().PushKey(key, false);
        engine->Step(kStep);
    }
    static constexpr float kStep = 1.0f / 60.0f;

    eng::GameObject* body = nullptr;
    eng::Camera* cam = nullptr;
    Move* move = nullptr;
    KameraKontrol* kamera = nullptr;
};

}  // namespace playertest
