#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {
constexpr float kFrame = 1.0f / 60;

using Log = std::vector<std::string>;

// Logs every lifecycle call as "<object>.<call>".
struct Probe : Component {
    Log* log = nullptr;
    void Note(const char* what) {
        if (log) log->push_back(name() + "." + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

Probe* AddProbe(Scene& s, const std::string& name, Log& log, Transform* parent = nullptr) {
    GameObject* go = s.CreateGameObject(name, parent);
    s.BeginBuild();
    auto* p = go->AddComponent<Probe>();
    p->log = &log;
    s.EndBuild();
    return p;
}

Routine Forever(int* ticks) {
    for (;;) {
        co_await NextFrame{};
        ++*ticks;
    }
}
}  // namespace

TEST(ObjectModel, LifecycleOrderAndRefEmptiesAfterDestroy) {
    Log log;
    Engine e;
    Probe* p = AddProbe(e.scene(), "probe", log);
    Ref<Probe> ref = p;
    e.Step(kFrame);
    Destroy(p->gameObject());
    EXPECT_TRUE(ref);  // applied at the end of the frame
    e.Step(kFrame);
    EXPECT_FALSE(ref);
    Log want{"probe.Awake",  "probe.OnEnable",   "probe.Start",     "probe.Update",   "probe.LateUpdate",
             "probe.Update", "probe.LateUpdate", "probe.OnDisable", "probe.OnDestroy"};
    EXPECT_EQ(log, want);
}

TEST(ObjectModel, EveryStartOfAFrameRunsBeforeAnyUpdate) {
    Log log;  // declared first: the engine logs as it tears down
    Engine e;
    AddProbe(e.scene(), "a", log);
    AddProbe(e.scene(), "b", log);
    log.clear();
    e.Step(kFrame);
    Log want{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(log, want);
}

namespace {
// Creates one probe from its first Update.
struct Spawner : Component {
    Log* log = nullptr;
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        log->push_back("spawn");
        AddProbe(*gameObject()->scene(), "child", *log);
    }
};
}  // namespace

TEST(ObjectModel, ObjectCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    Log log;
    Engine e;
    e.scene().CreateGameObject("spawner")->AddComponent<Spawner>()->log = &log;
    e.Step(kFrame);
    // Woken at once, but neither started nor updated (nor late-updated) in the frame that made it.
    Log first{"spawn", "child.Awake", "child.OnEnable"};
    EXPECT_EQ(log, first);
    log.clear();
    e.Step(kFrame);
    Log second{"child.Start", "child.Update", "child.LateUpdate"};
    EXPECT_EQ(log, second);
}

namespace {
// Removes another object at once from its Update.
struct Killer : Component {
    GameObject* victim = nullptr;
    void Update() override {
        if (victim) gameObject()->scene()->DestroyImmediate(victim);
        victim = nullptr;
    }
};
}  // namespace

TEST(ObjectModel, ComponentsJoinAndLeaveTheUpdatePassAsTheyComeAndGo) {
    Log log;
    Engine e;
    GameObject* killer = e.scene().CreateGameObject("killer");
    GameObject* bare = e.scene().CreateGameObject("bare");
    Probe* doomed = AddProbe(e.scene(), "doomed", log);
    e.Step(kFrame);

    // A component on an object that had none to update, added between frames; creation order holds.
    bare->AddComponent<Probe>()->log = &log;
    log.clear();
    e.Step(kFrame);
    EXPECT_EQ(log,
              (Log{"bare.Start", "bare.Update", "doomed.Update", "bare.LateUpdate", "doomed.LateUpdate"}));

    // Removed at once by an earlier object's Update: the pass skips it safely.
    killer->AddComponent<Killer>()->victim = doomed->gameObject();
    log.clear();
    e.Step(kFrame);
    EXPECT_EQ(log, (Log{"doomed.OnDisable", "doomed.OnDestroy", "bare.Update", "bare.LateUpdate"}));

    // A destroyed component leaves the pass; its object stays.
    Destroy(bare->GetComponent<Probe>());
    e.Step(kFrame);
    log.clear();
    e.Step(kFrame);
    EXPECT_TRUE(log.empty());
}

namespace {
// Overrides only one of the two passes.
struct UpdateOnly : Component {
    Log* log = nullptr;
    void Update() override { log->push_back(name() + ".Update"); }
};
struct LateOnly : Component {
    Log* log = nullptr;
    void LateUpdate() override { log->push_back(name() + ".LateUpdate"); }
};
}  // namespace

// A component is called only in the passes it overrides, from the first frame to the last, also once the
// passes have learnt that the other calls are empty and rebuilt their lists; switching its object off
// and on again, or moving it under an inactive parent and back, is seen at once.
TEST(ObjectModel, EachPassCallsOnlyTheComponentsThatOverrideIt) {
    Log log;
    Engine e;
    GameObject* a = e.scene().CreateGameObject("a");
    a->AddComponent<UpdateOnly>()->log = &log;
    a->AddComponent<LateOnly>()->log = &log;
    GameObject* off = e.scene().CreateGameObject("off");
    off->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        log.clear();
        e.Step(kFrame);
        EXPECT_EQ(log, (Log{"a.Update", "a.LateUpdate"})) << "frame " << i;
    }
    a->SetActive(false);
    log.clear();
    e.Step(kFrame);
    EXPECT_TRUE(log.empty());
    a->SetActive(true);
    e.Step(kFrame);
    EXPECT_EQ(log, (Log{"a.Update", "a.LateUpdate"}));
    a->transform().SetParent(&off->transform());
    log.clear();
    e.Step(kFrame);
    EXPECT_TRUE(log.empty());
    a->transform().SetParent(nullptr);
    e.Step(kFrame);
    EXPECT_EQ(log, (Log{"a.Update", "a.LateUpdate"}));
}

TEST(ObjectModel, DeactivatingCallsOnDisableDownTheTreeAndStopsRoutines) {
    Log log;
    Engine e;
    Probe* parent = AddProbe(e.scene(), "parent", log);
    Probe* child = AddProbe(e.scene(), "child", log, &parent->transform());
    Probe* hiddenChild = AddProbe(e.scene(), "hidden", log, &parent->transform());
    hiddenChild->gameObject()->SetActive(false);
    int ticks = 0;
    RoutineHandle h = child->StartRoutine(Forever(&ticks));
    e.Step(kFrame);
    ASSERT_EQ(ticks, 1);
    log.clear();

    parent->gameObject()->SetActive(false);
    // "hidden" was already inactive, so it is not disabled again.
    Log off{"parent.OnDisable", "child.OnDisable"};
    EXPECT_EQ(log, off);
    EXPECT_FALSE(h.IsRunning());

    log.clear();
    e.Step(kFrame);
    EXPECT_TRUE(log.empty()) << "inactive objects get no Update";
    EXPECT_EQ(ticks, 1);

    parent->gameObject()->SetActive(true);
    Log on{"parent.OnEnable", "child.OnEnable"};
    EXPECT_EQ(log, on);
    e.Step(kFrame);
    EXPECT_EQ(ticks, 1) << "a stopped routine does not come back with its object";
}

TEST(ObjectModel, ComponentOnInactiveObjectWakesWhenFirstActivated) {
    Log log;
    Engine e;
    GameObject* go = e.scene().CreateGameObject("late");
    go->SetActive(false);
    go->AddComponent<Probe>()->log = &log;
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    Log want{"late.Awake", "late.OnEnable"};
    EXPECT_EQ(log, want);
}

TEST(ObjectModel, DelayedDestroyHappensAtTheEndOfTheFirstFrameAtOrPastTheDelay) {
    struct Case {
        float delay;
        float step;
        int frame;  // the frame at whose end the object is gone
    };
    const Case cases[] = {
        {0.0f, kFrame, 1}, {0.5f, kFrame, 30}, {1.0f, 0.1f, 10}, {0.25f, 0.1f, 3}, {2.0f, 0.07f, 29}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " step " << c.step);
        Log log;
        Engine e;
        Probe* p = AddProbe(e.scene(), "doomed", log);
        Ref<GameObject> go = p->gameObject();
        Destroy(p->gameObject(), c.delay);
        int frames = 0;
        while (go && frames < 1000) {
            e.Step(c.step);
            ++frames;
        }
        EXPECT_EQ(frames, c.frame);
        EXPECT_EQ(log.back(), "doomed.OnDestroy");
    }
}

TEST(ObjectModel, RefsToADestroyedTreeStayEmptyWhenTheSlotIsReused) {
    Log log;
    Engine e;
    Probe* root = AddProbe(e.scene(), "root", log);
    Probe* leaf = AddProbe(e.scene(), "leaf", log, &root->transform());
    Ref<GameObject> rootRef = root->gameObject();
    Ref<Probe> leafRef = leaf;
    Ref<GameObject> leafObj = leaf->gameObject();
    e.scene().DestroyImmediate(root->gameObject());
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(leafRef);
    EXPECT_FALSE(leafObj);
    EXPECT_TRUE(leafRef == nullptr);
    // New objects take the freed slots; the old handles must not wake up pointing at them.
    for (int i = 0; i < 4; ++i) e.scene().CreateGameObject("fresh")->AddComponent<Probe>();
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(leafRef);
    EXPECT_EQ(rootRef.get(), nullptr);
}

TEST(ObjectModel, DestroyingOneComponentKeepsItsObject) {
    Log log;
    Engine e;
    Probe* p = AddProbe(e.scene(), "holder", log);
    Ref<GameObject> go = p->gameObject();
    Ref<Probe> ref = p;
    Destroy(p);
    e.Step(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(go);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
}

namespace {
struct Manager : Component {
    static inline Ref<Manager> instance;
    bool persistent = false;
    void Awake() override {
        if (!ClaimSingleInstance(instance, this, persistent)) return;
    }
};
}  // namespace

TEST(ObjectModel, SingleInstanceKeepsTheFirstAndRemovesLaterCopies) {
    Engine e;
    Manager::instance.reset();
    GameObject* first = e.scene().CreateGameObject("first");
    Manager* m1 = first->AddComponent<Manager>();
    GameObject* second = e.scene().CreateGameObject("second");
    second->AddComponent<Manager>();
    Ref<GameObject> secondRef = second;
    EXPECT_EQ(Manager::instance.get(), m1);
    e.Step(kFrame);
    EXPECT_FALSE(secondRef) << "the second copy removes its own object";
    EXPECT_EQ(Manager::instance.get(), m1);

    Destroy(first);
    e.Step(kFrame);
    EXPECT_FALSE(Manager::instance);
    // With the first gone, a new copy becomes the instance.
    Manager* m3 = e.scene().CreateGameObject("third")->AddComponent<Manager>();
    EXPECT_EQ(Manager::instance.get(), m3);
    Manager::instance.reset();
}

// Euler angles turn Z, then X, then Y; leaving out the axes with no turn must not change a bit of the
// result, whichever axes those are.
TEST(EulerAngles, MatchTheThreeTurnProductBitForBit) {
    const float angles[] = {0.0f, 37.5f, -90.0f, 180.0f};
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                const glm::vec3 r = glm::radians(glm::vec3(x, y, z));
                const glm::quat full = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                                       glm::angleAxis(r.z, glm::vec3(0, 0, 1));
                const glm::quat q = QuatFromEuler({x, y, z});
                EXPECT_TRUE(q == full) << x << ", " << y << ", " << z;
            }
}
