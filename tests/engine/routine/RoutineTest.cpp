/*
 * Checks coroutine routines driven by the engine: when each kind of wait resumes, and what
 * nesting, stopping, exceptions and the owner's lifetime do to them. StartRoutine on a Host runs a
 * routine at once up to its first real wait; later frames resume it from the routine pass inside
 * Step. Update runs before that pass in the same frame, which FrameHook uses to start routines or
 * flip conditions mid-frame. Routines report through pointers to frame numbers, counters or logs,
 * and frame 0 stands for the time before the first step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {
constexpr float kFrame = 1.0f / 60;

// Serves only as an owner for routines and opts out of Update.
struct Host : Component {
    bool wantsUpdate() const override { return false; }
};

// Calls `onFrame` from its Update with the frame number, so routines can be started mid-frame.
struct FrameHook : Component {
    std::function<void(uint64_t)> onFrame;
    void Update() override {
        // The function may be unset or cleared by a test, and calling an empty std::function
        // throws.
        if (onFrame) onFrame(Time::frameCount());
    }
};

struct RoutineFixture : testing::Test {
    // The engine comes first because the initialisers of go and host below use it, in declaration
    // order.
    Engine e;
    GameObject* go = e.scene().CreateGameObject("host");
    Host* host = go->AddComponent<Host>();

    void Steps(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) e.Step(dt);
    }
};

// Notes the frame it resumed on after waiting `seconds`.
Routine WaitThenMark(float seconds, uint64_t* resumedOn) {
    // Both parameters are copied into the coroutine's frame, but the number behind the pointer
    // belongs to the caller and must outlive the routine.
    co_await Wait(seconds);
    *resumedOn = Time::frameCount();
}

// Never finishes on its own, so the count tells how many frames resumed it before something else
// ended it.
Routine Tick(int* count) {
    for (;;) {
        co_await NextFrame{};
        ++*count;
    }
}
}  // namespace

TEST(RoutineTiming, WaitResumesOnTheFirstFrameAtOrPastItsTime) {
    struct Case {
        float step;
        float timeScale;
        uint64_t startFrame;  // 0: started before the first frame, else from that frame's Update
        uint64_t resumeFrame;
    };
    // All cases wait 3 seconds. With a step of 0.07, frame 42 is at 2.94 and frame 43 at 3.01, so
    // it resumes on 43; started in frame 5, the same 43 frames lead to 48. With 0.01f, 300 steps
    // add up to slightly less than 3, so the wait needs a small tolerance to resume on 300 and not
    // 301.
    const Case cases[] = {
        {kFrame, 1.0f, 0, 180},  {0.1f, 1.0f, 0, 30},    {0.07f, 1.0f, 0, 43},
        {0.25f, 1.0f, 0, 12},    {0.01f, 1.0f, 0, 300},   // 0.01 rounds down as a float
        {kFrame, 2.0f, 0, 90},   {kFrame, 0.5f, 0, 360},  // scaled time: twice as fast, half as fast
        {kFrame, 1.0f, 10, 190}, {0.07f, 1.0f, 5, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "step " << c.step << " scale " << c.timeScale << " from frame " << c.startFrame);
        // A new engine per case restarts the clock and the frame count, on which the table's
        // absolute frame numbers depend.
        Engine engine;
        Time::SetTimeScale(c.timeScale);
        GameObject* obj = engine.scene().CreateGameObject("waiter");
        Host* h = obj->AddComponent<Host>();
        uint64_t resumed = 0;
        if (c.startFrame == 0) {
            h->StartRoutine(WaitThenMark(3.0f, &resumed));
        } else {
            obj->AddComponent<FrameHook>()->onFrame = [&](uint64_t f) {
                // The wait counts from the time of the frame that starts it, hence 190 and not 180
                // for a start in frame 10.
                if (f == c.startFrame) h->StartRoutine(WaitThenMark(3.0f, &resumed));
            };
        }
        double timeBefore = 0;
        // The limit ends the loop if the routine never resumes; the slowest case needs 360 frames.
        while (resumed == 0 && Time::frameCount() < 2000) {
            // Read before stepping, so after the loop it holds the time of the frame just before
            // the resume.
            timeBefore = Time::timeAsDouble();
            engine.Step(c.step);
        }
        EXPECT_EQ(resumed, c.resumeFrame);
        // The frame before was still short of the wait.
        const double started = c.startFrame == 0 ? 0.0 : c.startFrame * double(c.step) * c.timeScale;
        EXPECT_LT(timeBefore - started, 3.0 - 1e-6);
        EXPECT_GE(Time::timeAsDouble() - started, 3.0 - 1e-5);
    }
}

TEST_F(RoutineFixture, ShortWaitsStillYieldToTheNextFrame) {
    using Factory = std::function<Routine(uint64_t*)>;
    struct Case {
        const char* name;
        Factory make;
    };
    const Case cases[] = {
        {"Wait(0)", [](uint64_t* at) { return WaitThenMark(0.0f, at); }},
        {"Wait(-1)", [](uint64_t* at) { return WaitThenMark(-1.0f, at); }},
        {"Wait(0.001)", [](uint64_t* at) { return WaitThenMark(0.001f, at); }},
        {"NextFrame",
         [](uint64_t* at) -> Routine {
             co_await NextFrame{};
             *at = Time::frameCount();
         }},
        {"WaitUntil(true)",
         [](uint64_t* at) -> Routine {
             co_await WaitUntil{[] { return true; }};
             *at = Time::frameCount();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t resumed = 0;
        // Started from an Update: that frame's routine pass comes later, but must not resume it yet.
        const uint64_t start = Time::frameCount() + 1;
        auto* hook = go->AddComponent<FrameHook>();
        hook->onFrame = [&, start](uint64_t f) {
            if (f == start) host->StartRoutine(c.make(&resumed));
        };
        Steps(3);
        EXPECT_EQ(resumed, start + 1);
        // The hook component stays on the object after this case, and its function refers to
        // locals of this iteration.
        hook->onFrame = nullptr;
    }
}

TEST_F(RoutineFixture, WaitUntilResumesInTheFrameItsConditionTurnsTrue) {
    bool ready = false;
    int polls = 0;
    uint64_t resumed = 0;
    // Data comes in as parameters and not as captures: parameters are copied into the coroutine's
    // frame, while captures stay in the lambda object, which has to outlive the routine.
    auto waiter = [](bool* flag, int* polled, uint64_t* at) -> Routine {
        co_await WaitUntil{[=] {
            ++*polled;
            return *flag;
        }};
        *at = Time::frameCount();
    };
    host->StartRoutine(waiter(&ready, &polls, &resumed));
    go->AddComponent<FrameHook>()->onFrame = [&](uint64_t f) {
        if (f == 5) ready = true;  // Update runs before routines in the same frame
    };
    Steps(8);
    EXPECT_EQ(resumed, 5u);
    // Frames 1 to 5 account for all the polls, so reaching the co_await before the first frame
    // does not test the condition.
    EXPECT_EQ(polls, 5) << "polled once a frame, and not again once resumed";
}

TEST_F(RoutineFixture, NestedRoutinesRunToTheirEndBeforeTheParentGoesOn) {
    std::vector<std::string> log;
    auto inner = [](std::vector<std::string>* out, float seconds) -> Routine {
        out->push_back("inner begins");
        if (seconds > 0) co_await Wait(seconds);
        out->push_back("inner ends @" + std::to_string(Time::frameCount()));
    };
    // The captured inner lives in this lambda, not in the coroutine's frame. That works because
    // outer is a local that lasts until the steps are done.
    auto outer = [inner](std::vector<std::string>* out) -> Routine {
        co_await inner(out, 0.0f);  // no wait inside: carries straight on
        out->push_back("after instant @" + std::to_string(Time::frameCount()));
        co_await inner(out, 1.0f);
        out->push_back("after timed @" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        out->push_back("done @" + std::to_string(Time::frameCount()));
    };
    RoutineHandle h = host->StartRoutine(outer(&log));
    Steps(70);
    // Everything up to the timed wait happens inside StartRoutine, at frame 0. One second is 60
    // frames, and the parent goes on in the same frame its inner routine ends; only NextFrame
    // moves it to 61.
    std::vector<std::string> want{"inner begins",   "inner ends @0",   "after instant @0", "inner begins",
                                  "inner ends @60", "after timed @60", "done @61"};
    EXPECT_EQ(log, want);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineFixture, StoppedRoutinesNeverResume) {
    int outside = 0;
    RoutineHandle h = host->StartRoutine(Tick(&outside));
    Steps(2);
    ASSERT_TRUE(h.IsRunning());
    h.Stop();
    EXPECT_FALSE(h.IsRunning());
    Steps(3);
    // Two steps gave two ticks, and the three steps after Stop add none.
    EXPECT_EQ(outside, 2);

    // From inside: the routine stops itself through its own handle, then waits.
    int inside = 0;
    auto selfStopping = [](int* n, RoutineHandle* self) -> Routine {
        for (;;) {
            co_await NextFrame{};
            // Stop returns to the routine that called it, which runs on to its next co_await and
            // stays there. Six steps therefore give a count of 3.
            if (++*n == 3) self->Stop();
        }
    };
    RoutineHandle self;
    // The routine holds the address of self, which is assigned only when StartRoutine returns. It
    // is read after a NextFrame, so the handle is set by then.
    self = host->StartRoutine(selfStopping(&inside, &self));
    Steps(6);
    EXPECT_EQ(inside, 3);
    EXPECT_FALSE(self.IsRunning());

    // StopAllRoutines in a routine's very first steps reaches that routine too.
    int early = 0;
    auto stopsAll = [](Host* owner, int* n) -> Routine {
        // This runs before StartRoutine has returned, so the owner must already know the routine.
        // The caller then receives a handle that is no longer running.
        owner->StopAllRoutines();
        co_await NextFrame{};
        ++*n;
    };
    RoutineHandle first = host->StartRoutine(stopsAll(host, &early));
    EXPECT_FALSE(first.IsRunning());
    Steps(2);
    EXPECT_EQ(early, 0);
}

TEST_F(RoutineFixture, RoutinesOfDestroyedOrDeactivatedObjectsNeverResume) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> end;
        std::function<void(GameObject*)> afterwards;
    };
    // The deactivated cases are switched on again afterwards to show that this does not revive a
    // routine; the destroyed ones have nothing to switch on.
    const Case cases[] = {
        {"destroyed", [](GameObject* g) { Destroy(g); }, nullptr},
        {"parent destroyed", [](GameObject* g) { Destroy(g->transform().parent()->gameObject()); }, nullptr},
        {"deactivated", [](GameObject* g) { g->SetActive(false); },
         [](GameObject* g) { g->SetActive(true); }},
        {"parent deactivated", [](GameObject* g) { g->transform().parent()->gameObject()->SetActive(false); },
         [](GameObject* g) { g->transform().parent()->gameObject()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = e.scene().CreateGameObject("parent");
        GameObject* child = e.scene().CreateGameObject("child", &parent->transform());
        // These references tell later whether the objects still exist, which the raw pointers
        // cannot.
        Ref<GameObject> parentRef = parent, childRef = child;
        Host* owner = child->AddComponent<Host>();
        int ticks = 0;
        uint64_t resumed = 0;
        RoutineHandle ticking = owner->StartRoutine(Tick(&ticks));
        // Due on frame 3, the first frame after the object has gone (a destroy lands at the end of frame 2).
        RoutineHandle timed = owner->StartRoutine(WaitThenMark(3 * kFrame, &resumed));
        Steps(1);
        ASSERT_EQ(ticks, 1);
        c.end(child);
        Steps(1);
        const int ticksWhenGone = ticks;
        // A destroy waits for the end of the frame, so one more tick may come first; deactivation
        // acts at once. The bound allows both.
        EXPECT_LE(ticksWhenGone, 2);
        if (c.afterwards && childRef) c.afterwards(child);
        Steps(3);
        EXPECT_EQ(ticks, ticksWhenGone);
        EXPECT_EQ(resumed, 0u);
        EXPECT_FALSE(ticking.IsRunning());
        EXPECT_FALSE(timed.IsRunning());
        // Removes the parent where the case left it alive, so its objects do not linger into the
        // next case.
        if (parentRef) Destroy(parent);
        Steps(1);
    }
    // The scheduler must have dropped its entries as well, not just stopped resuming them.
    EXPECT_EQ(e.routines().Count(), 0u);
}

TEST_F(RoutineFixture, DisabledComponentKeepsItsRoutinesAndInactiveObjectStartsNone) {
    int ticks = 0;
    RoutineHandle h = host->StartRoutine(Tick(&ticks));
    host->SetEnabled(false);
    Steps(3);
    // Disabling the component does not pause its routines: three steps still give three ticks.
    // Deactivating the object is what ends them.
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(h.IsRunning());

    go->SetActive(false);
    int never = 0;
    RoutineHandle none = host->StartRoutine(Tick(&never));
    // An inactive object yields an empty handle, which tests false and may still be asked
    // IsRunning.
    EXPECT_FALSE(none);
    EXPECT_FALSE(none.IsRunning());
}

TEST_F(RoutineFixture, ExceptionEndsOnlyTheRoutineThatThrew) {
    int others = 0;
    host->StartRoutine(Tick(&others));
    std::vector<std::string> log;
    auto thrower = [](std::vector<std::string>* out) -> Routine {
        co_await NextFrame{};
        out->push_back("throwing");
        throw std::runtime_error("boom");
    };
    auto parent = [thrower](std::vector<std::string>* out) -> Routine {
        // The inner exception comes out of this co_await and, uncaught, ends the parent too.
        co_await thrower(out);
        out->push_back("parent went on");  // must not happen
    };
    RoutineHandle plain = host->StartRoutine(thrower(&log));
    RoutineHandle nested = host->StartRoutine(parent(&log));
    Steps(4);
    // One line comes from the plain routine and one from the nested one, both in frame 1. Neither
    // exception leaves Step, or the test itself would fail.
    EXPECT_EQ(log, (std::vector<std::string>{"throwing", "throwing"}));
    EXPECT_FALSE(plain.IsRunning());
    EXPECT_FALSE(nested.IsRunning());
    // The bystander ticks in all four frames, including the one with the throws, and is the only
    // routine left.
    EXPECT_EQ(others, 4);
    EXPECT_EQ(e.routines().Count(), 1u);
}

TEST_F(RoutineFixture, RoutineStartedFromARoutineRunsAtOnceThenFromTheNextFrame) {
    std::vector<std::string> log;
    auto child = [](std::vector<std::string>* out) -> Routine {
        out->push_back("child @" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        out->push_back("child again @" + std::to_string(Time::frameCount()));
    };
    auto spawner = [child](Host* owner, std::vector<std::string>* out) -> Routine {
        co_await NextFrame{};
        // The child runs up to its first wait inside this call, so its line is logged before the
        // spawner's.
        owner->StartRoutine(child(out));
        out->push_back("spawner @" + std::to_string(Time::frameCount()));
        owner->StopAllRoutines();  // while the scheduler runs: takes effect safely after this pass
        co_await NextFrame{};
        out->push_back("spawner not stopped");
    };
    host->StartRoutine(spawner(host, &log));
    Steps(3);
    // StopAllRoutines covers the child as well, so "child again" is missing too.
    EXPECT_EQ(log, (std::vector<std::string>{"child @1", "spawner @1"}));
    EXPECT_EQ(e.routines().Count(), 0u);
}

TEST_F(RoutineFixture, RealtimeWaitRunsWhileTheGameIsPaused) {
    uint64_t resumed = 0;
    auto realtime = [](uint64_t* at) -> Routine {
        co_await WaitRealtime(0.5f);
        *at = Time::frameCount();
    };
    uint64_t scaled = 0;
    host->StartRoutine(realtime(&resumed));
    host->StartRoutine(WaitThenMark(0.5f, &scaled));
    Time::SetTimeScale(0.0f);
    Steps(40);
    // Half a second is 30 steps of 1/60, so the realtime wait counts the dt given to Step, before
    // time scale is applied.
    EXPECT_EQ(resumed, 30u);
    EXPECT_EQ(scaled, 0u) << "scaled time stands still at time scale 0";
}
