// Animators and controllers from the data, and the load-time check of the states code plays.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "content/AnimatorData.h"
#include "engine/anim/Animator.h"

namespace {

// Tests how animator controllers are read from JSON and run. Two small components declare at
// registration which states they play, and the loader compares that list with the controller it
// finds, so a missing state fails the load rather than a later Play call. The tests write JSON
// through the fixture, load it as a scene or a prefab, then either step the engine and read state
// names and hinge angles, or compare the error text. Controller files have to be written before
// the scene or prefab that names them is loaded.
constexpr float kFrame = 1.0f / 60;

// Plays the cabinet's states on the animator it is given, and a guest's on its own body's animator.
class CabinetDoor final : public eng::Component {
public:
    // Set from the scene's "anim" path, such as "Cabinet/Door", so the Animator may sit on another
    // object than the component.
    eng::Ref<eng::Animator> anim;
    // The component does nothing per frame; the tests drive the animators themselves.
    bool wantsUpdate() const override { return false; }
};
// Has no Animator field: its registration alone makes the loader look for one on the object or
// below it.
class Walker final : public eng::Component {
public:
    bool wantsUpdate() const override { return false; }
};

// The state list is tied to the `anim` field, so the names are looked up in the controller of the
// Animator that field points to. Both must exist there, or the load fails.
REGISTER_COMPONENT(CabinetDoor, [](auto& f) {
    f.Field("anim", &CabinetDoor::anim);
    content::PlaysStates(f, &CabinetDoor::anim, {"dolapAcma", "dolapKapama"});
});
// With no field to follow, the check searches the object and its children. In the guest scene
// Walker sits on "Guest" and the Animator on its child "Body".
REGISTER_COMPONENT(Walker, [](auto& f) { content::PlaysStatesInChildren(f, {"yuru", "odeme"}); });

// Adds the controller files and animator shortcuts to the data folder fixture, whose engine and
// loader the tests use directly.
class AnimatorData : public contenttest::DataFolder {
protected:
    // The game's own controller files, so the test runs on the real data.
    void CopyRealControllers() {
        for (const char* name : {"guest", "staff", "cabinet"}) {
            std::ifstream in(std::string(HOTEL_SOURCE_DIR "/data/animators/") + name + ".json");
            std::stringstream text;
            text << in.rdbuf();
            // A file that cannot be opened reads as empty text, so this catches a missing
            // controller by name. ASSERT leaves only this helper; the calling test carries on.
            ASSERT_FALSE(text.str().empty()) << name;
            Write(std::string("animators/") + name + ".json", text.str());
        }
    }
    // The object must be in the loaded scene: the result of Find is used without a null check, so
    // call this only after the load has been asserted.
    eng::Animator* AnimatorOf(const char* object) {
        return engine_.scene().Find(object)->GetComponent<eng::Animator>();
    }
    // Advances in fixed frames, so timings do not depend on the machine: 60 steps are one second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine_.Step(kFrame);
    }
};

TEST_F(AnimatorData, StatesParametersAndTransitionsComeFromTheData) {
    CopyRealControllers();
    Write("scene.json", R"({"objects": [
        {"name": "Guest", "components": [{"type": "Walker"}], "children": [
          {"name": "Body", "components": [{"type": "Animator", "controller": "animators/guest.json"}]}]},
        {"name": "Cleaner", "components": [{"type": "Animator", "controller": "animators/staff.json"}]},
        {"name": "Cabinet", "components": [{"type": "CabinetDoor", "anim": "Cabinet/Door"}], "children": [
          {"name": "Door", "components": [{"type": "Animator", "controller": "animators/cabinet.json"}]}]}]})");
    Load();
    ASSERT_TRUE(loaded_) << loader_->ErrorText();

    eng::Animator* guest = AnimatorOf("Body");
    EXPECT_EQ(guest->GetCurrentStateName(), "idle");
    // "yuru" and "odeme" are each both a parameter and a state. The bool holds until it is
    // cleared, while the trigger is used up by the transition it starts.
    guest->SetBool("yuru", true);
    Steps(1);
    EXPECT_EQ(guest->GetCurrentStateName(), "yuru");
    guest->SetTrigger("odeme");
    Steps(1);
    EXPECT_EQ(guest->GetCurrentStateName(), "odeme");
    EXPECT_FALSE(guest->GetTrigger("odeme"));  // taken by the transition
    // Cleared while "odeme" is still playing, so that the state ends in "idle" and not back in
    // "yuru".
    guest->SetBool("yuru", false);
    Steps(60);
    EXPECT_EQ(guest->GetCurrentStateName(), "odeme");  // the payment plays to its end (1.2 s)
    // One step plus 60 is 61 frames, about 1.02 s and short of the 1.2 s; 20 more make 81 frames,
    // 1.35 s, which is past it.
    Steps(20);
    EXPECT_EQ(guest->GetCurrentStateName(), "idle");

    eng::Animator* cleaner = AnimatorOf("Cleaner");
    // Play enters a state by name with no parameter set, so each state is reached whatever
    // transitions the controller has.
    for (const char* s : {"yuru", "calis", "dur", "idle"}) {
        cleaner->Play(s);
        Steps(1);
        EXPECT_EQ(cleaner->GetCurrentStateName(), s);
    }

    eng::Animator* door = AnimatorOf("Door");
    eng::Transform& hinge = engine_.scene().Find("Door")->transform();
    door->Play("dolapAcma");
    Steps(40);
    // 40 steps are about 0.67 s, by which time the door must stand fully open. The absolute value
    // accepts a hinge turning either way.
    EXPECT_NEAR(std::abs(hinge.localEulerAngles().y), 110.0f, 0.5f);
    door->Play("dolapKapama");
    Steps(40);
    EXPECT_NEAR(hinge.localEulerAngles().y, 0.0f, 0.5f);
}

TEST_F(AnimatorData, StatesTheCodePlaysMustExistWhenTheDataLoads) {
    // Holds the first state CabinetDoor plays but not the second, so the error must name
    // "dolapKapama" alone.
    Write("animators/plain.json", R"({"name": "plain", "states": [{"name": "idle", "clip": "idle"},
        {"name": "dolapAcma", "clip": "doorOpen"}]})");
    // Each case is one broken scene object with the exact first error it must give; `what` only
    // labels a failure.
    const struct {
        const char* what;
        const char* objects;
        const char* message;
    } cases[] = {
        {"a state the component plays is missing",
         R"({"name": "Cabinet", "components": [{"type": "CabinetDoor", "anim": "Cabinet/Door"}], "children": [
             {"name": "Door", "components": [{"type": "Animator", "controller": "animators/plain.json"}]}]})",
         R"(data/scene.json: object "Cabinet": component "CabinetDoor": the animator controller "plain" on "Door" has no state "dolapKapama")"},
        {"no animator below a component that needs one", R"({"name": "Guest", "components": [{"type": "Walker"}]})",
         R"(data/scene.json: object "Guest": component "Walker": needs an Animator on its object or below it)"},
        {"an animator without a controller", R"({"name": "A", "components": [{"type": "Animator"}]})",
         R"(data/scene.json: object "A": component "Animator": an Animator needs a "controller")"},
        {"a clip nobody made", R"({"name": "A", "components": [{"type": "Animator", "controller":
             {"name": "c", "states": [{"name": "s", "clip": "moonwalk"}]}}]})",
         R"(data/scene.json: object "A": component "Animator": field "controller": animator controller 'c': state 's' uses unknown clip 'moonwalk')"},
        {"a transition to nowhere", R"({"name": "A", "components": [{"type": "Animator", "controller":
             {"name": "c", "states": [{"name": "s"}], "transitions": [{"from": "s", "to": "t", "hasExitTime": true}]}}]})",
         R"(data/scene.json: object "A": component "Animator": field "controller": animator controller 'c': transition to unknown state 't')"},
        {"a misspelt key", R"({"name": "A", "components": [{"type": "Animator", "controller":
             {"name": "c", "states": [{"name": "s", "lop": true}]}}]})",
         R"(data/scene.json: object "A": component "Animator": field "controller.states[0].lop": unknown field of AnimatorState)"},
        {"a controller file that is not there", R"({"name": "A", "components": [{"type": "Animator",
             "controller": "animators/none.json"}]})",
         R"(data/scene.json: object "A": component "Animator": field "controller": file "data/animators/none.json" not found)"},
    };
    // Every round overwrites scene.json and loads again, while plain.json stays in place for the
    // case that uses it.
    for (const auto& c : cases) {
        Write("scene.json", std::string(R"({"objects": [)") + c.objects + "]}");
        Load();
        EXPECT_FALSE(loaded_) << c.what;
        EXPECT_EQ(FirstError(), c.message) << c.what << "\n" << loader_->ErrorText();
        // A failed load must leave no objects behind, not even those that were valid.
        EXPECT_EQ(engine_.scene().objectCount(), 0u) << c.what;
    }
}

TEST_F(AnimatorData, PrefabsCarryTheirAnimatorsAndAreCheckedWhenFirstNamed) {
    CopyRealControllers();
    Write("prefabs/guest.json", R"({"prefab": {"name": "Guest", "components": [{"type": "Walker"}],
        "children": [{"name": "Body", "components": [{"type": "Animator", "controller": "animators/guest.json"}]}]}})");
    Write("prefabs/mute.json", R"({"prefab": {"name": "Mute", "components": [{"type": "Walker"}],
        "children": [{"name": "Body", "components": [{"type": "Animator", "controller": "animators/staff.json"}]}]}})");
    // Uses a loader of its own and no scene file, so the errors read below come from these two
    // prefab loads only.
    content::SceneLoader loader(root_);
    eng::PrefabRef guest = loader.LoadPrefab("prefabs/guest.json");
    ASSERT_TRUE(guest) << loader.ErrorText();
    eng::GameObject* a = eng::Instantiate(guest);
    eng::GameObject* b = eng::Instantiate(guest);
    auto* animA = a->GetComponentInChildren<eng::Animator>();
    auto* animB = b->GetComponentInChildren<eng::Animator>();
    // Only the first instance is changed; had the two shared parameters, the second would leave
    // "idle" as well.
    animA->SetBool("yuru", true);
    Steps(1);
    EXPECT_EQ(animA->GetCurrentStateName(), "yuru");
    EXPECT_EQ(animB->GetCurrentStateName(), "idle");  // each instance has its own parameters
    // The staff controller has "yuru" but not "odeme", so Walker's check fails on the second name.
    // It fails in LoadPrefab, before any instance is made.
    EXPECT_FALSE(loader.LoadPrefab("prefabs/mute.json"));
    EXPECT_EQ(
        loader.errors().at(0),
        R"(data/prefabs/mute.json: object "Mute": component "Walker": the animator controller "staff" on "Body" has no state "odeme")");
}

}  // namespace
