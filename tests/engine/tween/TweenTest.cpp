/*
 * Tests the life of a tween: start, delay, loops, completion, killing, and what callbacks may do
 * meanwhile. Tweens advance as the engine steps, so checks come after a counted number of frames.
 * The controls in Tweens reach running tweens by id or by target, while a TweenHandle stands for
 * one tween and goes dead when that one ends. Completing writes the end value and calls back;
 * killing leaves the value where it is and stays silent unless asked to complete.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using namespace eng;

namespace {
constexpr float kFrame = 1.0f / 60;

struct TweenFixture : testing::Test {
    Engine e;
    GameObject* go = Make("box", {0, 0, 0});

    GameObject* Make(const std::string& name, const glm::vec3& pos) {
        GameObject* g = e.scene().CreateGameObject(name);
        g->transform().SetPosition(pos);
        return g;
    }
    void Steps(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) e.Step(dt);
    }
    float X() const { return go->transform().position().x; }
};

// A plain float with an object to own tweens on it.
struct Value {
    GameObject* owner;
    float v = 0;
    // The lambdas keep a pointer to this Value, so it must stay in place while the tween can run.
    // Tying the tween to the owner's id ends it with that object.
    TweenHandle To(float end, float duration) {
        return TweenFloat(
            owner->instanceId(), [this] { return v; }, [this](float x) { v = x; }, end, duration);
    }
};
}  // namespace

TEST(TweenTiming, EndsExactlyOnTheFrameItsDurationIsReached) {
    struct Case {
        float duration;
        float step;
        int frames;
    };
    // The frame count is the duration over the step, rounded up: 0.5 / 0.07 is about 7.1, so 8
    // frames. Summed float steps may fall just short of the duration, and that must not cost an
    // extra frame in the even cases.
    const Case cases[] = {{1.0f, kFrame, 60}, {1.0f, 0.01f, 100}, {0.3f, 0.1f, 3}, {0.5f, 0.07f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "duration " << c.duration << " step " << c.step);
        Engine e;
        GameObject* go = e.scene().CreateGameObject("mover");
        int completions = 0;
        int frames = 0;
        TweenHandle h = DOMove(go, {10, 0, 0}, c.duration).OnComplete([&] { ++completions; });
        while (completions == 0 && frames < 500) {
            e.Step(c.step);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(go->transform().position(), glm::vec3(10, 0, 0)) << "the end value exactly";
        EXPECT_FALSE(h.IsActive());
        e.Step(c.step);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenFixture, DefaultEaseIsOutQuad) {
    DOMove(go, {8, 0, 0}, 1.0f);
    Steps(30);
    EXPECT_NEAR(X(), 8 * 0.75f, 1e-4f);
}

TEST_F(TweenFixture, StartValueIsReadWhenTheDelayEnds) {
    DOMove(go, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f);
    Steps(30);
    EXPECT_EQ(X(), 0.0f) << "nothing is applied during the delay";
    go->transform().SetPosition({4, 0, 0});  // moved by someone else before the tween starts
    // The first 30 frames use up the rest of the delay, the next 30 run half the move: 4 + (10 -
    // 4) / 2 = 7.
    Steps(30 + 30);
    EXPECT_NEAR(X(), 7.0f, 1e-4f) << "halfway from 4, not from 0";
    Steps(30);
    EXPECT_EQ(X(), 10.0f);
}

TEST_F(TweenFixture, LoopsRestartOrYoyoAndEndOnTheLastLoop) {
    struct Case {
        int loops;
        LoopType type;
        float midSecondLoop;
        float atEnd;
    };
    const Case cases[] = {
        {3, LoopType::Restart, 5.0f, 10.0f},
        {2, LoopType::Yoyo, 5.0f, 0.0f},  // an even count of yoyo loops ends back at the start
        {3, LoopType::Yoyo, 5.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        go->transform().SetPosition({0, 0, 0});
        int completions = 0;
        DOMove(go, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completions;
        });
        Steps(75);  // a quarter into the second loop
        // On the second pass Yoyo runs back from 10, so a quarter in is 7.5, where Restart is at
        // 2.5. At the middle both stand at 5.
        EXPECT_NEAR(X(), c.type == LoopType::Yoyo ? 7.5f : 2.5f, 1e-3f);
        Steps(15);
        EXPECT_NEAR(X(), c.midSecondLoop, 1e-3f);
        // Runs up to one frame before the end: with 3 loops 180 - 90 - 1 = 89, which leaves frame
        // 180 to complete.
        Steps(60 * c.loops - 90 - 1);
        EXPECT_EQ(completions, 0);
        Steps(1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(X(), c.atEnd);
    }
}

TEST_F(TweenFixture, EndlessLoopRunsUntilCompleted) {
    int completions = 0;
    TweenHandle h =
        DOMove(go, {10, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            ++completions;
        });
    Steps(60 * 100 + 15);  // 200 passes and a half: on the way out again
    EXPECT_TRUE(h.IsActive());
    EXPECT_NEAR(X(), 5.0f, 1e-2f);
    // An endless Yoyo has no last loop to decide where it rests; completing settles it on the
    // target, not the start.
    h.Complete();
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenFixture, CompleteByIdJumpsToTheEndAndFiresEachCallbackOnce) {
    GameObject* other = Make("other", {0, 0, 0});
    std::vector<std::string> fired;
    DOMove(go, {10, 0, 0}, 1.0f).SetId("pop").SetLoops(3).OnComplete([&] { fired.push_back("move"); });
    // Still waiting when Complete is called: 10 frames are far less than its 5 second delay.
    DOScale(go, 2.0f, 1.0f).SetId("pop").SetDelay(5).OnComplete([&] { fired.push_back("scale"); });
    DOMove(other, {5, 0, 0}, 1.0f).SetId("keep").OnComplete([&] { fired.push_back("keep"); });
    Steps(10);
    ASSERT_TRUE(Tweens::IsTweening("pop"));

    EXPECT_EQ(Tweens::Complete("pop"), 2);
    EXPECT_EQ(fired, (std::vector<std::string>{"move", "scale"}));
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(go->transform().localScale(), glm::vec3(2.0f)) << "a tween still in its delay completes too";
    EXPECT_FALSE(Tweens::IsTweening("pop"));
    EXPECT_TRUE(Tweens::IsTweening("keep"));

    EXPECT_EQ(Tweens::Complete("pop"), 0);
    Steps(120);
    EXPECT_EQ(fired, (std::vector<std::string>{"move", "scale", "keep"}));
    EXPECT_EQ(X(), 10.0f) << "a completed tween writes nothing afterwards";
}

TEST_F(TweenFixture, OutBackOvershootsTheTargetBeforeSettling) {
    go->transform().SetLocalScale(glm::vec3(0.5f));
    // The way is 0.5 long and OutBack overshoots by about a tenth, so the top is near 1.05 and the
    // bound of 1.04 leaves room for frame sampling.
    DOScale(go, 1.0f, 0.3f).SetEase(Ease::OutBack);
    float peak = 0;
    int peakFrame = 0;
    for (int f = 1; f <= 18; ++f) {
        e.Step(kFrame);
        const float s = go->transform().localScale().x;
        if (s > peak) {
            peak = s;
            peakFrame = f;
        }
    }
    EXPECT_GT(peak, 1.04f);
    EXPECT_LT(peakFrame, 18);
    EXPECT_EQ(go->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweenFixture, KilledTweensStopWhereTheyAreAndNeverCallBack) {
    GameObject* b = Make("b", {0, 0, 0});
    GameObject* c = Make("c", {0, 0, 0});
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    // Three ways to kill follow: by handle, by id, and by target, which takes both tweens on c and
    // so returns 2.
    TweenHandle byHandle = DOMove(go, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(count);
    DOMove(b, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetId("b").OnComplete(count);
    DOMove(c, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete(count);
    DOScale(c, 3.0f, 1.0f).OnComplete(count);
    Steps(30);
    byHandle.Kill();
    EXPECT_EQ(Tweens::Kill("b"), 1);
    EXPECT_EQ(Tweens::KillTarget(c->instanceId()), 2);
    EXPECT_FALSE(Tweens::IsTweening(c->instanceId()));
    Steps(60);
    EXPECT_EQ(callbacks, 0);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    EXPECT_NEAR(b->transform().position().x, 5.0f, 1e-3f);

    // Killing with complete=true is a completion.
    DOMove(b, {1, 0, 0}, 1.0f).SetId("b").OnComplete(count);
    EXPECT_EQ(Tweens::Kill("b", true), 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(b->transform().position().x, 1.0f);
}

TEST_F(TweenFixture, TweenDiesSilentlyWithItsTarget) {
    GameObject* child = e.scene().CreateGameObject("child", &go->transform());
    int callbacks = 0;
    TweenHandle h = DOMove(child, {10, 0, 0}, 1.0f).SetId("child").OnComplete([&] { ++callbacks; });
    // Owned by the child too, so a tween on a plain float must also end with its object.
    Value value{child};
    value.To(5.0f, 1.0f).SetId("value");
    Steps(10);
    Destroy(go);  // the parent: the child goes with it
    Steps(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(Tweens::IsTweening("child"));
    EXPECT_FALSE(Tweens::IsTweening("value"));
    EXPECT_EQ(Tweens::Complete("child"), 0);
    Steps(60);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(e.GetSystem<TweenManager>().ActiveCount(), 0u);
}

TEST_F(TweenFixture, CallbacksMayStartCompleteAndKillTweens) {
    GameObject* b = Make("b", {0, 0, 0});
    Value counter{go};
    std::vector<std::string> log;
    // The usual "complete the running one, start a fresh one with the same id" from inside a callback,
    // with enough new tweens to move the manager's storage while callbacks run.
    DOMove(go, {1, 0, 0}, 0.1f).SetId("chain").OnComplete([&] {
        log.push_back("first done");
        Tweens::Complete("chain");  // nothing left to complete: this one is already finishing
        // All 500 write the same float and end on the same frame; the last one started writes
        // last, which is why counter.v finishes at 499.
        for (int i = 0; i < 500; ++i) counter.To(float(i), 1.0f);
        DOMove(go, {2, 0, 0}, 0.1f).SetId("chain").OnComplete([&] { log.push_back("second done"); });
        Tweens::Kill("victim");
    });
    DOMove(b, {9, 0, 0}, 1.0f).SetId("victim").OnComplete([&] { log.push_back("victim done"); });
    // A tween that kills itself from its own per-step callback.
    TweenHandle self;
    // The callback captures self by reference and first runs in a later step, when the assignment
    // is done.
    self = DOScale(b, 4.0f, 1.0f).OnUpdate([&] { self.Kill(); });
    // 0.1 seconds are 6 frames. The second chain tween starts inside the sixth, so it needs the
    // next 6.
    Steps(6);
    EXPECT_EQ(log, (std::vector<std::string>{"first done"}));
    EXPECT_FALSE(self.IsActive());
    Steps(6);
    EXPECT_EQ(log, (std::vector<std::string>{"first done", "second done"}));
    EXPECT_EQ(X(), 2.0f);
    Steps(120);
    EXPECT_EQ(log.size(), 2u) << "the killed victim never calls back";
    EXPECT_EQ(counter.v, 499.0f);
}

TEST_F(TweenFixture, UnscaledTweensRunWhileTheGameIsPaused) {
    GameObject* b = Make("b", {0, 0, 0});
    DOMove(go, {1, 0, 0}, 1.0f).SetUnscaled();
    DOMove(b, {1, 0, 0}, 1.0f);
    // Scaled time now stands still, so b gains nothing here; its whole second passes later as 30
    // frames at double speed.
    Time::SetTimeScale(0.0f);
    Steps(60);
    EXPECT_EQ(X(), 1.0f);
    EXPECT_EQ(b->transform().position().x, 0.0f);
    Time::SetTimeScale(2.0f);
    Steps(30);
    EXPECT_EQ(b->transform().position().x, 1.0f) << "scaled tweens run at the time scale";
}

TEST_F(TweenFixture, IntCounterShowsSeparatorsWhileRunningAndPlainAtTheEnd) {
    // The shape a HUD counter takes: format every step, then show the plain number once done.
    auto withSeparators = [](int n) {
        std::string s = std::to_string(n);
        // Walks from the right so that an insertion does not shift the places still to come: 12345
        // has 5 digits, i starts at 2 and gives 12,345; three digits or fewer get no comma.
        for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3) s.insert(static_cast<size_t>(i), ",");
        return s;
    };
    int shown = 250;
    std::string label = "250";
    std::vector<int> seen;
    // The getter supplies the start, 250; the setter runs with each new value. OnComplete comes
    // after the last set, so the plain label replaces 12,345.
    TweenInt(
        go->instanceId(), [&] { return shown; },
        [&](int v) {
            shown = v;
            seen.push_back(v);
            label = withSeparators(v);
        },
        12345, 1.0f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { label = std::to_string(shown); });
    Steps(30);
    EXPECT_EQ(shown, 6298) << "250 + (12345 - 250) / 2, rounded";
    EXPECT_EQ(label, "6,298");
    Steps(30);
    EXPECT_EQ(shown, 12345);
    EXPECT_EQ(label, "12345");
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST_F(TweenFixture, StaleAndEmptyHandlesAreHarmless) {
    TweenHandle none;
    EXPECT_FALSE(none.IsActive());
    // Setters return a handle even when there is no tween, so a chain works without a check.
    none.SetEase(Ease::InBack).SetId("x").Kill();
    none.Complete();
    TweenHandle done = DOMove(go, {1, 0, 0}, 0.1f);
    Steps(10);
    ASSERT_FALSE(done.IsActive());
    // The finished tween's slot is reused; the old handle must not reach the newcomer.
    TweenHandle fresh = DOMove(go, {5, 0, 0}, 1.0f);
    done.Kill();
    // If this reached the new tween, it would wait 100 seconds and X would not get to 5.
    done.SetDelay(100);
    EXPECT_TRUE(fresh.IsActive());
    Steps(60);
    EXPECT_EQ(X(), 5.0f);
    EXPECT_EQ(Tweens::Kill("nothing"), 0);
    EXPECT_EQ(DOMove(static_cast<GameObject*>(nullptr), {1, 1, 1}, 1.0f).IsActive(), false);
}

TEST(TweenControls, SafeWithoutATweenManager) {
    // No engine has been created in this test yet; further down there is one, but without the
    // manager. In both cases the controls report nothing to do.
    EXPECT_EQ(Tweens::Complete("x"), 0);
    EXPECT_FALSE(Tweens::IsTweening("x"));
    Engine e;
    EXPECT_EQ(Tweens::KillAll(), 0);
    EXPECT_EQ(e.TryGetSystem<TweenManager>(), nullptr) << "controls do not create the system";
}
