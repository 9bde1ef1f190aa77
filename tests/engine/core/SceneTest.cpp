/*
 * Checks lookups by type, tag, name and place in the tree, and what survives a change of scene.
 * The lookup tests share a fixture that builds a small tree with inactive branches, made afresh
 * for each test. The scene tests register builder functions with an Engine, load a scene at once
 * or at the end of a frame, and step frames to see what remained and still runs. The free lookup
 * functions take no scene; here they answer from the scene of the test's Engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {
constexpr float kFrame = 1.0f / 60;

// Counts its calls, so a test can tell a Start that was lost from one that ran twice.
struct Marker : Component {
    int starts = 0;
    int updates = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
};
// Sits on c3 alone in the lookup tree, so a search for it has one possible answer.
struct Other : Component {};

// A small tree used by the lookup tests:
//   a (tag "pc", Marker)
//   b (tag "pc", inactive, Marker)
//   c (tag "door") -> c1 (inactive, Marker) -> c2 (Marker)
//                  -> c3 (Other, Marker)
struct LookupScene : testing::Test {
    Engine e;
    // Members are initialised in the order they are declared: the engine must come before s, s
    // before the objects Make creates through it, and a parent before its children.
    Scene& s = e.scene();
    GameObject* a = Make("a", "pc");
    GameObject* b = Make("b", "pc");
    // Gets no Marker, so a search that starts at c has to go on into its children.
    GameObject* c = Make("c", "door", nullptr, false);
    GameObject* c1 = Make("c1", "Untagged", c);
    GameObject* c2 = Make("c2", "Untagged", c1);
    GameObject* c3 = Make("c3", "Untagged", c);

    LookupScene() {
        c3->AddComponent<Other>();
        b->SetActive(false);
        // c2 stays switched on itself and is inactive only through c1.
        c1->SetActive(false);
    }
    GameObject* Make(const std::string& name, const std::string& tag, GameObject* parent = nullptr,
                     bool marker = true) {
        GameObject* go = s.CreateGameObject(name, parent ? &parent->transform() : nullptr);
        go->tag = tag;
        if (marker) go->AddComponent<Marker>();
        return go;
    }
    // Keeps the order of the input, so the comparisons also check the order in which objects were
    // found.
    static std::vector<std::string> Names(const std::vector<Marker*>& ms) {
        std::vector<std::string> out;
        for (Marker* m : ms) out.push_back(m->name());
        return out;
    }
};
}  // namespace

TEST_F(LookupScene, TypeLookupsSkipInactiveUnlessAsked) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(FindObjectsOfType<Marker>()), (V{"a", "c3"}));
    EXPECT_EQ(Names(FindObjectsOfType<Marker>(true)), (V{"a", "b", "c1", "c2", "c3"}));
    EXPECT_EQ(FindObjectOfType<Other>()->name(), "c3");
    c3->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Other>(), nullptr);
    EXPECT_NE(FindObjectOfType<Other>(true), nullptr);
}

TEST_F(LookupScene, TagAndNameLookupsSkipInactiveAndDoomedObjects) {
    EXPECT_EQ(FindWithTag("pc"), a);
    // b carries the same tag but is switched off.
    EXPECT_EQ(FindGameObjectsWithTag("pc"), std::vector<GameObject*>{a});
    EXPECT_EQ(FindWithTag("door"), c);
    EXPECT_EQ(FindWithTag("nothing"), nullptr);
    EXPECT_EQ(Find("b"), nullptr);
    EXPECT_EQ(Find("c2"), nullptr) << "under an inactive parent";
    EXPECT_EQ(s.FindIncludingInactive("c2"), c2);
    EXPECT_EQ(Find("c3"), c3);

    // Once the frame's destroy queue has run, the object is gone from lookups.
    Destroy(a);
    e.Step(kFrame);
    EXPECT_EQ(FindWithTag("pc"), nullptr);
    EXPECT_EQ(Find("a"), nullptr);
}

TEST_F(LookupScene, GetComponentInChildrenSearchesDepthFirstAndSkipsInactive) {
    EXPECT_EQ(c->GetComponentInChildren<Marker>()->name(), "c3") << "c1 and below are inactive";
    // c has no Marker of its own, and its child c1 comes before c3.
    EXPECT_EQ(c->GetComponentInChildren<Marker>(true)->name(), "c1");
    EXPECT_EQ(c1->GetComponentInChildren<Marker>(), nullptr);
    // The search upwards begins with the object itself, so c2 answers before c1, though both are
    // inactive.
    EXPECT_EQ(c2->GetComponentInParent<Marker>()->name(), "c2");
    EXPECT_EQ(c->GetComponentsInChildren<Marker>(true).size(), 3u);
    EXPECT_EQ(c3->GetComponent<Other>()->GetComponent<Marker>()->name(), "c3");
}

namespace {
// Declines updates, so its count can rise only through the routine, which shows whether that
// routine was carried over a load.
struct Ticker : Component {
    int ticks = 0;
    bool wantsUpdate() const override { return false; }
    Routine Count() {
        for (;;) {
            // Waits before it counts, so starting the routine adds nothing and each later frame
            // adds one.
            co_await NextFrame{};
            ++ticks;
        }
    }
};
}  // namespace

TEST(SceneLoad, DontDestroyOnLoadKeepsTheWholeTreeAndItsRoutines) {
    Engine e;
    int builds = 0;
    // Both scenes use this builder, so each load makes an object of the same name and builds tells
    // how many loads ran.
    auto build = [&](Scene& s) {
        ++builds;
        s.CreateGameObject("scenery")->AddComponent<Marker>();
        return true;
    };
    e.RegisterScene({0, "boot", build});
    e.RegisterScene({1, "game", build});
    ASSERT_TRUE(e.LoadSceneNow(0));

    GameObject* keeper = e.scene().CreateGameObject("keeper");
    GameObject* keeperChild = e.scene().CreateGameObject("keeperChild", &keeper->transform());
    auto* ticker = keeperChild->AddComponent<Ticker>();
    ticker->StartRoutine(ticker->Count());
    // Made just before the load, so its Start is still pending when the scene changes.
    Marker* late = keeper->AddComponent<Marker>();
    DontDestroyOnLoad(keeperChild);  // marks the root, as the editor does
    // A Ref empties when its object is destroyed, which tells the old scenery from the new one
    // that shares its name.
    Ref<GameObject> scenery = Find("scenery");
    ASSERT_TRUE(scenery);

    ASSERT_TRUE(e.LoadSceneNow(1));
    EXPECT_EQ(e.activeSceneIndex(), 1);
    EXPECT_EQ(e.activeSceneName(), "game");
    EXPECT_FALSE(scenery);
    EXPECT_NE(Find("scenery"), nullptr) << "the new scene's own object";
    // Comparing pointers shows that the same objects came through the load, not new ones with
    // equal names.
    ASSERT_EQ(Find("keeper"), keeper);
    ASSERT_EQ(Find("keeperChild"), keeperChild);
    e.Step(kFrame);
    e.Step(kFrame);
    // Two frames give two ticks and two updates, while a single start shows that the pending Start
    // was neither lost in the load nor repeated.
    EXPECT_EQ(ticker->ticks, 2);
    EXPECT_EQ(late->starts, 1);
    EXPECT_EQ(late->updates, 2);
    EXPECT_EQ(builds, 2);
}

TEST(SceneLoad, DeferredLoadHappensAtTheEndOfTheFrameAndUnknownIndexFails) {
    Engine e;
    e.RegisterScene({0, "boot", [](Scene& s) {
                         s.CreateGameObject("bootThing");
                         return true;
                     }});
    e.RegisterScene({1, "game", [](Scene& s) {
                         s.CreateGameObject("gameThing");
                         return true;
                     }});
    ASSERT_TRUE(e.LoadSceneNow(0));
    // Only asks for the load: the old scene stays active until the end of the next Step.
    e.LoadScene(1);
    EXPECT_EQ(e.activeSceneIndex(), 0);
    e.Step(kFrame);
    EXPECT_EQ(e.activeSceneIndex(), 1);
    EXPECT_EQ(Find("bootThing"), nullptr);
    EXPECT_NE(Find("gameThing"), nullptr);
    // No scene is registered under 7, and the failed load must leave the current scene in place.
    EXPECT_FALSE(e.LoadSceneNow(7));
    EXPECT_EQ(e.activeSceneIndex(), 1);
}
