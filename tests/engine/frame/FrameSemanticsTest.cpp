// How one frame is ordered and how time runs: what the game's components may rely on.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/FramePacer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIBuilder.h"
#include "engine/ui/UISystem.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 60;

// Writes what it is told, with the frame, into a shared log.
class Recorder final : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("update " + std::to_string(Time::frameCount())); }
    void OnTriggerEnter(Collider&) override { log->push_back("enter " + std::to_string(Time::frameCount())); }
    void OnTriggerExit(Collider&) override { log->push_back("exit " + std::to_string(Time::frameCount())); }
};

TEST(FrameOrder, ContactsAndTriggerCallbacksComeBeforeUpdate) {
    Engine engine;
    std::vector<std::string> log;
    GameObject* zone = engine.scene().CreateGameObject("EntryTrigger");
    zone->AddComponent<BoxCollider>()->SetTrigger(true);
    GameObject* guest = engine.scene().CreateGameObject("Guest");
    guest->transform().SetPosition({10, 0, 0});
    guest->AddComponent<BoxCollider>();
    guest->AddComponent<Rigidbody>();
    guest->AddComponent<Recorder>()->log = &log;
    engine.Step(kFrame);
    guest->transform().SetPosition({0, 0, 0});  // walks in between frames 1 and 2
    engine.Step(kFrame);
    guest->transform().SetPosition({10, 0, 0});
    engine.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"update 1", "enter 2", "update 2", "exit 3", "update 3"}));
}

// A routine that counts and a widget that is tapped, while the game is paused.
class Pausable final : public Component {
public:
    int gameWaits = 0, realWaits = 0;
    void Start() override {
        StartRoutine(GameClock());
        StartRoutine(RealClock());
    }
    bool wantsUpdate() const override { return false; }

private:
    Routine GameClock() {
        for (;;) {
            co_await Wait(1.0f);
            ++gameWaits;
        }
    }
    Routine RealClock() {
        for (;;) {
            co_await WaitRealtime(1.0f);
            ++realWaits;
        }
    }
};

TEST(TimeScale, ZeroPausesGameTimeWhileRealTimeWaitsUnscaledTweensAndTheUIGoOn) {
    Engine engine;
    UISystem::SetScreenSizeOverride(glm::ivec2(1920, 1080));
    auto* p = engine.scene().CreateGameObject("Clock")->AddComponent<Pausable>();
    GameObject* canvas = UI::CreateCanvas("Canvas");
    int claims = 0;
    Button* claim = UI::CreateButton(&canvas->transform(), "ClaimBTN", "Claim", Anchors::Center({0, 0}, {200, 80}),
                                     Colors::white, [&] { ++claims; });
    float scaled = 0, unscaled = 0;
    TweenFloat({}, [&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 2.0f).SetEase(Ease::Linear);
    TweenFloat({}, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 2.0f)
        .SetEase(Ease::Linear)
        .SetUnscaled();
    engine.Advance(1.0f + 2 * kFrame);  // the routines started a frame in
    EXPECT_EQ(p->gameWaits, 1);
    EXPECT_EQ(p->realWaits, 1);

    Time::SetTimeScale(0.0f);  // an advertisement is showing
    const double gameTime = Time::timeAsDouble();
    const uint64_t frames = Time::frameCount();
    engine.Advance(3.0f);  // paused frames count by their real length, so this returns
    EXPECT_EQ(Time::frameCount(), frames + 180) << "frames still step";
    EXPECT_EQ(Time::timeAsDouble(), gameTime);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), kFrame, 1e-6f);
    EXPECT_EQ(p->gameWaits, 1);
    EXPECT_EQ(p->realWaits, 4);
    EXPECT_NEAR(scaled, 0.5f + 2 * kFrame / 2, 1e-3f);
    EXPECT_EQ(unscaled, 1.0f);
    const glm::vec2 at = claim->GetComponent<RectTransform>()->ScreenCenter();
    eng::Touch t;
    t.position = at;
    t.phase = TouchPhase::Began;
    UISystem::Get().ProcessTouch(t);
    t.phase = TouchPhase::Ended;
    UISystem::Get().ProcessTouch(t);
    EXPECT_EQ(claims, 1) << "the UI takes taps while paused";

    Time::SetTimeScale(1.0f);
    engine.Advance(1.0f);
    EXPECT_EQ(p->gameWaits, 2);
    EXPECT_NEAR(scaled, 1.0f, 1e-3f);
    UISystem::SetScreenSizeOverride(std::nullopt);
}

TEST(FramePacing, TheTargetRateCapsALoopThatNothingElsePaces) {
    using namespace std::chrono;
    using Clock = FramePacer::Clock;
    FramePacer pacer;
    Clock::time_point now{};
    const auto period = duration_cast<Clock::duration>(duration<double>(1.0 / 60));
    // Frames that take no time wait a whole period each: 60 frames take one second.
    EXPECT_EQ(pacer.Wait(now, 60), Clock::duration::zero());
    Clock::duration waited{};
    for (int i = 0; i < 60; ++i) {
        const auto w = pacer.Wait(now, 60);
        waited += w;
        now += w;
    }
    EXPECT_NEAR(duration<double>(waited).count(), 1.0, 1e-6);
    // A frame that took a third of a period waits the rest; a sleep that overshot is made up next time.
    now += period / 3;
    EXPECT_NEAR(duration<double>(pacer.Wait(now, 60)).count(), duration<double>(period * 2 / 3).count(), 1e-6);
    now += period * 2 / 3 + period / 10;  // overslept
    EXPECT_NEAR(duration<double>(pacer.Wait(now, 60)).count(), duration<double>(period * 9 / 10).count(), 1e-6);
    // Falling far behind starts afresh instead of rushing frames to catch up.
    now += period * 9 / 10 + period * 5;
    EXPECT_EQ(pacer.Wait(now, 60), Clock::duration::zero());
    EXPECT_NEAR(duration<double>(pacer.Wait(now, 60)).count(), duration<double>(period).count(), 1e-6);
    // No target: as fast as it goes.
    EXPECT_EQ(pacer.Wait(now, 0), Clock::duration::zero());
    EXPECT_EQ(pacer.Wait(now, -1), Clock::duration::zero());
}

}  // namespace
