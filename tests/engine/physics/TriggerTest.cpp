#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SceneKit.h"

using namespace eng;
using testkit::Box;

namespace {

using Lines = std::vector<std::string>;

// Writes "<object> enter|stay|exit <other>" for every callback; an optional hook runs after it.
class Recorder : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(const std::string& kind, Collider& other)> hook;

    void OnTriggerEnter(Collider& o) override { Note("enter", o); }
    void OnTriggerStay(Collider& o) override { Note("stay", o); }
    void OnTriggerExit(Collider& o) override { Note("exit", o); }

private:
    void Note(const std::string& kind, Collider& o) {
        log->push_back(name() + " " + kind + " " + o.name());
        if (hook) hook(kind, o);
    }
};

// A trigger zone at the origin and a kinematic body that starts outside it.
class TriggerTest : public testkit::EngineTest {
protected:
    std::vector<std::string> log;
    GameObject* zone = nullptr;
    GameObject* body = nullptr;

    void SetUp() override {
        zone = Box(scene, "zone", {0, 0, 0}, {2, 2, 2}, true);
        zone->AddComponent<Recorder>()->log = &log;
        body = Box(scene, "body", {5, 0, 0}, {1, 1, 1});
        body->AddComponent<Rigidbody>();
        body->AddComponent<Recorder>()->log = &log;
    }
    void Enter() {
        body->transform().SetPosition({0.5f, 0, 0});
        Frames(1);
    }
    // The log lines of one object, in order.
    std::vector<std::string> Of(const std::string& who) const {
        std::vector<std::string> out;
        for (auto& l : log)
            if (l.rfind(who + " ", 0) == 0) out.push_back(l.substr(who.size() + 1));
        return out;
    }
};

TEST_F(TriggerTest, EnterThenStayEveryStepThenExitOnBothObjects) {
    Frames(2);
    EXPECT_TRUE(log.empty());
    Enter();
    Frames(2);
    body->transform().SetPosition({5, 0, 0});
    Frames(2);
    EXPECT_EQ(Of("zone"), (Lines{"enter body", "stay body", "stay body", "exit body"}));
    EXPECT_EQ(Of("body"), (Lines{"enter zone", "stay zone", "stay zone", "exit zone"}));
}

// A contact whose two sides stay put is reported every frame without being tested again; moving an
// ancestor of either side is a move all the same.
TEST_F(TriggerTest, AStillContactStaysAndAnAncestorsMoveEndsIt) {
    GameObject* holder = scene.CreateGameObject("holder");
    zone->transform().SetParent(&holder->transform());
    Enter();
    Frames(30);
    EXPECT_EQ(Of("zone").size(), 31u);
    EXPECT_EQ(Of("zone").back(), "stay body");
    holder->transform().SetPosition({0, 10, 0});
    Frames(1);
    EXPECT_EQ(Of("zone").back(), "exit body");
    EXPECT_EQ(Of("body").back(), "exit zone");
    holder->transform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Of("zone").back(), "enter body");
}

TEST_F(TriggerTest, TouchingFacesCountAndSeparationEndsTheContact) {
    body->transform().SetPosition({1.5f, 0, 0});  // faces meet at x = 1
    Frames(1);
    body->transform().SetPosition({1.52f, 0, 0});
    Frames(1);
    EXPECT_EQ(Of("zone"), (Lines{"enter body", "exit body"}));
}

// Every way a contact can end mid-touch; each must give exactly one exit after the enter.
struct EndCase {
    const char* what;
    std::function<void(GameObject* zone, GameObject* body)> end;
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.what; }
    Lines zone, body;  // expected logs after "enter"
};

class TriggerEndTest : public TriggerTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TriggerEndTest, ContactEndsWithOneExit) {
    const EndCase& c = GetParam();
    Enter();
    c.end(zone, body);
    Frames(3);
    Lines zone{"enter body"}, bodyLines{"enter zone"};
    zone.insert(zone.end(), c.zone.begin(), c.zone.end());
    bodyLines.insert(bodyLines.end(), c.body.begin(), c.body.end());
    EXPECT_EQ(Of("zone"), zone) << c.what;
    EXPECT_EQ(Of("body"), bodyLines) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerEndTest,
    // Destroy takes effect at the end of the frame, so one more stay comes first.
    ::testing::Values(
        EndCase{"zone switched to solid",
                [](GameObject* zone, GameObject*) { zone->GetComponent<Collider>()->SetTrigger(false); },
                {"exit body"},
                {"exit zone"}},
        EndCase{"body's collider disabled",
                [](GameObject*, GameObject* body) { body->GetComponent<Collider>()->SetEnabled(false); },
                {"exit body"},
                {"exit zone"}},
        EndCase{"body deactivated",
                [](GameObject*, GameObject* body) { body->SetActive(false); },
                {"exit body"},
                {}},
        EndCase{"body destroyed",
                [](GameObject*, GameObject* body) { Destroy(body); },
                {"stay body", "exit body"},
                {"stay zone"}},
        EndCase{"zone destroyed",
                [](GameObject* zone, GameObject*) { Destroy(zone); },
                {"stay body"},
                {"stay zone", "exit zone"}},
        EndCase{"body scaled to zero",
                [](GameObject*, GameObject* body) { body->transform().SetLocalScale(glm::vec3(0.0f)); },
                {"exit body"},
                {"exit zone"}},
        EndCase{"body loses its rigidbody",
                [](GameObject*, GameObject* body) { body->GetComponent<Rigidbody>()->SetEnabled(false); },
                {"exit body"},
                {"exit zone"}}),
    [](const ::testing::TestParamInfo<EndCase>& i) { return "Case" + std::to_string(i.index); });

TEST_F(TriggerTest, SolidSwitchedToTriggerKeepsTheContact) {
    Enter();
    body->GetComponent<Collider>()->SetTrigger(true);
    Frames(1);
    EXPECT_EQ(Of("zone"), (Lines{"enter body", "stay body"}));
}

TEST_F(TriggerTest, NoContactWithoutABodyOrMoverAndDisabledReceiversHearNothing) {
    GameObject* plain = Box(scene, "plain", {0, 0, 0}, {1, 1, 1});
    plain->AddComponent<Recorder>()->log = &log;
    Frames(2);
    EXPECT_TRUE(log.empty());

    GameObject* mover = scene.CreateGameObject("mover");
    mover->AddComponent<CharacterMover>();
    auto* deaf = mover->AddComponent<Recorder>();
    deaf->log = &log;
    deaf->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Of("zone"), (Lines{"enter mover"}));
    EXPECT_TRUE(Of("mover").empty());
}

TEST_F(TriggerTest, BodyOnAParentMakesChildCollidersParticipate) {
    GameObject* parent = scene.CreateGameObject("guest");
    parent->transform().SetPosition({5, 0, 0});
    parent->AddComponent<Rigidbody>();
    parent->AddComponent<Recorder>()->log = &log;
    GameObject* child = Box(scene, "feet", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    child->transform().SetParent(&parent->transform(), false);
    parent->transform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Of("zone"), (Lines{"enter feet"}));
    EXPECT_EQ(Of("guest"), (Lines{"enter zone"}));  // the body's object hears its child's contacts
}

TEST_F(TriggerTest, CallbacksMayDestroyOrDisableWhatTheyTouch) {
    // The zone destroys the body at once on enter: the body's own enter is dropped, the zone hears
    // the exit, and nothing touches freed memory (the sanitizer build checks that).
    zone->GetComponent<Recorder>()->hook = [&](const std::string& kind, Collider& other) {
        if (kind == "enter") scene.DestroyImmediate(other.gameObject());
    };
    Enter();
    Frames(2);
    EXPECT_EQ(Of("zone"), (Lines{"enter body", "exit body"}));
    EXPECT_TRUE(Of("body").empty());
}

TEST_F(TriggerTest, CallbackDisablingAColliderEndsItsOtherContacts) {
    GameObject* second = Box(scene, "second", {0.5f, 0, 0}, {2, 2, 2}, true);
    second->AddComponent<Recorder>()->log = &log;
    zone->GetComponent<Recorder>()->hook = [&](const std::string& kind, Collider&) {
        if (kind == "enter") second->GetComponent<Collider>()->SetEnabled(false);
    };
    Enter();
    Frames(1);
    // Whether "second" heard its enter before being switched off depends on pair order; either
    // way an exit comes only after an enter, and no stay follows.
    const Lines s = Of("second");
    EXPECT_TRUE(s.empty() || s == (Lines{"enter body", "exit body"})) << ::testing::PrintToString(s);
    EXPECT_EQ(Of("zone"), (Lines{"enter body", "stay body"}));
}

}  // namespace

// A collider that already overlaps the zone starts or ends its contact when it gains or loses a body
// without moving: through the body's switch, or by being re-parented under or out from a body.
TEST_F(TriggerTest, ParticipationChangedInPlaceStartsAndEndsTheContact) {
    struct Case {
        const char* what;
        std::function<void(GameObject* plain, GameObject* holder)> gain, lose;
    };
    const Case cases[] = {
        {"body switched on and off",
         [](GameObject* plain, GameObject*) { plain->AddComponent<Rigidbody>(); },
         [](GameObject* plain, GameObject*) { plain->GetComponent<Rigidbody>()->SetEnabled(false); }},
        {"re-parented under a body and back out",
         [](GameObject* plain, GameObject* holder) { plain->transform().SetParent(&holder->transform()); },
         [](GameObject* plain, GameObject*) { plain->transform().SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        log.clear();
        GameObject* plain = Box(scene, "plain", {0.5f, 0, 0}, {1, 1, 1});
        GameObject* holder = scene.CreateGameObject("holder");
        holder->transform().SetPosition({9, 0, 0});
        holder->AddComponent<Rigidbody>();
        Frames(2);
        EXPECT_TRUE(Of("zone").empty()) << c.what;
        c.gain(plain, holder);
        Frames(2);
        c.lose(plain, holder);
        Frames(2);
        EXPECT_EQ(Of("zone"), (Lines{"enter plain", "stay plain", "exit plain"})) << c.what;
        scene.DestroyImmediate(plain);
        scene.DestroyImmediate(holder);
    }
}

// Standing still, a contact is kept without a new test; a zone that shrinks away from the body (its
// box still within the broadphase's reach) must end it all the same.
TEST_F(TriggerTest, ShrinkingWithoutMovingEndsTheContact) {
    body->transform().SetPosition({1.3f, 0, 0});  // its face at 0.8, inside the zone's (at 1)
    Frames(3);
    zone->GetComponent<BoxCollider>()->SetSize({1.56f, 2, 2});  // the zone's face now at 0.78
    Frames(2);
    EXPECT_EQ(Of("zone"), (Lines{"enter body", "stay body", "stay body", "exit body"}));
}
