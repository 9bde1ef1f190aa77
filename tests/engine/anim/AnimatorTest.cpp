/*
 * Runs animator controllers built in code through engine steps and checks which state is current
 * and how its clip poses transforms and blend shapes. Small builders make the states and
 * transitions, and the fixture puts a guest controller on an object with four bones. Parameters
 * take effect in the next step, whereas Play switches at once, so most checks set an input,
 * advance the engine and then read the state name or a local rotation. The later tests build their
 * own engine for hinges, custom clips, pausing and controller validation.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/gfx/Mesh.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Length and params keep their defaults; tests that need others set them on the finished state. An
// empty clip name is valid, as the door's "closed" state shows.
AnimatorState S(const char* name, const char* clip = "", bool loop = true) {
    AnimatorState s;
    s.name = name;
    s.clip = clip;
    s.loop = loop;
    return s;
}

// A from of "*" matches whatever state is current, and an empty to leads to the default state.
AnimatorTransition T(const char* from, const char* to, std::vector<AnimatorCondition> conditions,
                     bool exitTime = false) {
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conditions);
    t.hasExitTime = exitTime;
    return t;
}

// A guest-like controller: idle by default, walks while "yuru" is set, pays on "odeme", works on animNo 2.
AnimatorControllerRef GuestController() {
    // The default is named and is not the first entry, so starting in "idle" proves the lookup by
    // name. Other tests edit states[0] and transitions[0], so the order of both lists matters.
    auto c = std::make_shared<AnimatorController>();
    c->name = "guest";
    c->defaultState = "idle";
    c->parameters = {{"yuru", AnimatorParameterType::Bool},
                     {"odeme", AnimatorParameterType::Trigger},
                     {"animNo", AnimatorParameterType::Int, 0.0f}};
    c->states = {S("walk", "walk"), S("idle", "stand"), S("calis", "work"), S("pay", "pay", false)};
    // Index 3 is "pay". At 1 s it lasts 60 frames, which the exit time checks rely on.
    c->states[3].length = 1.0f;
    using M = ConditionMode;
    c->transitions = {
        T("idle", "walk", {{"yuru", M::If}}),
        T("walk", "idle", {{"yuru", M::IfNot}}),
        T("*", "pay", {{"odeme", M::If}}),
        T("pay", "", {}, true),  // back to the default state when the clip ends
        T("*", "calis", {{"animNo", M::Equals, 2}}),
    };
    return c;
}

// Members are initialised in the order they are declared, and Bone uses both the engine and root,
// so those two must stay above the bones.
struct Body : testing::Test {
    Engine e;
    GameObject* root = e.scene().CreateGameObject("guest");
    Animator* anim = nullptr;
    Transform* legL = Bone("legL");
    Transform* legR = Bone("legR");
    Transform* armR = Bone("armR");
    Transform* body = Bone("body");

    Body() {
        legL->SetLocalEulerAngles({0, 0, 5});  // a rest pose that is not identity
        // The bones and the tilt of legL are in place before the animator gets its controller, so
        // the tilt belongs to the rest pose that must come back after a walk.
        anim = root->AddComponent<Animator>();
        anim->SetController(GuestController());
    }
    // The first call creates the model node and later calls find it again, so all bones share one
    // parent.
    Transform* Bone(const char* name) {
        // Bones sit one level down under a "model" node, as imported bodies do.
        Transform* model = root->transform().Find("model");
        if (!model) model = &e.scene().CreateGameObject("model", &root->transform())->transform();
        return &e.scene().CreateGameObject(name, model)->transform();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Step(kFrame);
    }
};

// The inverse of a times b is the turn that leads from a to b, and its angle is returned in
// degrees. Normalising first limits the rounding drift that would distort the angle.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
}

}  // namespace

TEST_F(Body, BoolTriggerAndIntegerDriveTheStates) {
    EXPECT_EQ(anim->GetCurrentStateName(0), "idle");
    anim->SetBool("yuru", true);
    EXPECT_EQ(anim->GetCurrentStateName(), "idle") << "transitions are taken in the animation step";
    Frames(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "walk");
    EXPECT_TRUE(anim->IsInState("walk"));
    EXPECT_TRUE(anim->GetBool("yuru"));

    anim->SetTrigger("odeme");
    Frames(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "pay");
    EXPECT_FALSE(anim->GetTrigger("odeme")) << "the transition consumes its trigger";
    // Halfway through the 60 frames of "pay" the walk flag is still set, but no transition leads
    // from "pay" to "walk", so the state must hold.
    Frames(30);
    EXPECT_EQ(anim->GetCurrentStateName(), "pay");
    // The count is exact: 30 + 31 = 61 frames just pass the end of the clip. One frame more would
    // already show "walk", because idle lasts a single step while yuru is set.
    Frames(31);
    EXPECT_EQ(anim->GetCurrentStateName(), "idle") << "exit time returns to the default state";
    Frames(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "walk") << "yuru is still set";

    anim->SetInteger("animNo", 2);
    Frames(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "calis");
    EXPECT_EQ(anim->GetInteger("animNo"), 2);
    // animNo stays 2, so the any-state condition holds in all of these frames. A restart on each
    // of them would keep the normalized time at its start.
    Frames(5);
    EXPECT_EQ(anim->GetCurrentStateName(), "calis")
        << "an any-state transition does not restart its own state";
    EXPECT_GT(anim->normalizedTime(), 0.0f);

    anim->SetTrigger("odeme");
    // Both calls fall between two steps, so the trigger is gone before transitions are looked at
    // and "pay" is never entered.
    anim->ResetTrigger("odeme");
    Frames(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "calis");
    EXPECT_EQ(anim->GetCurrentStateName(1), "") << "there is one layer";
}

TEST_F(Body, PlaySwitchesAtOnceAndIgnoresUnknownStates) {
    anim->Play("calis", 0.5f);
    EXPECT_EQ(anim->GetCurrentStateName(), "calis");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.5f);
    anim->Play("dance");
    EXPECT_EQ(anim->GetCurrentStateName(), "calis");
    // Sixty frames add one full cycle of the 1 s state to the starting 0.5, which gives 1.5; the
    // value is not wrapped back to 0.5.
    Frames(60);
    EXPECT_NEAR(anim->normalizedTime(), 1.5f, 1e-3f) << "normalized time counts cycles of a looping state";
}

TEST_F(Body, WalkSwingsLegsAndTheRestPoseComesBack) {
    const glm::quat rest = legL->localRotation();
    anim->SetBool("yuru", true);
    Frames(12);  // a quarter of the 0.8 s cycle: full stride
    // legL is measured from its tilted rest and legR from identity, so equal swings show that the
    // clip adds to the rest pose and does not replace it.
    const float swingL = AngleBetween(rest, legL->localRotation());
    EXPECT_NEAR(swingL, 30.0f, 1.5f);
    EXPECT_NEAR(AngleBetween(glm::quat(1, 0, 0, 0), legR->localRotation()), 30.0f, 1.5f);
    // Legs at 30 degrees on opposite sides are about 60 degrees apart, a dot product near 0.5.
    // Swinging the same way they would be almost parallel, with a product close to 1.
    EXPECT_LT(
        glm::dot(legL->localRotation() * glm::vec3(0, -1, 0), legR->localRotation() * glm::vec3(0, -1, 0)),
        0.9f)
        << "the legs swing opposite ways";
    EXPECT_GT(body->localPosition().y, 0.0f) << "the body bobs";

    anim->SetBool("yuru", false);
    // One step is enough, so the walk pose is dropped at once and not blended out.
    Frames(1);
    EXPECT_EQ(anim->GetCurrentStateName(), "idle");
    EXPECT_LT(AngleBetween(rest, legL->localRotation()), 1e-3f);
    EXPECT_EQ(legR->localRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(Body, PayReachesForwardAndLowersTheArm) {
    anim->Play("pay");
    Frames(30);  // halfway: arm held out
    const glm::vec3 hand = armR->localRotation() * glm::vec3(0, -1, 0);
    EXPECT_GT(hand.z, 0.9f) << "the hanging arm points forward (+Z)";
    // This is frame 59 of 60: the arm is almost down, and the exit time has not yet replaced the
    // clip's pose with idle.
    Frames(29);
    EXPECT_LT(AngleBetween(glm::quat(1, 0, 0, 0), armR->localRotation()), 1.0f);
}

TEST(Door, HingeOpensAndClosesOverTheStateLength) {
    Engine e;
    GameObject* door = e.scene().CreateGameObject("dolap");
    Transform* hinge = &e.scene().CreateGameObject("hinge", &door->transform())->transform();
    auto c = std::make_shared<AnimatorController>();
    // No default state is named, which Validate accepts. Both moving states are one-shots and have
    // no transitions, so each stays current after its end.
    c->states = {S("closed"), S("dolapAcma", "doorOpen", false), S("dolapKapama", "doorClose", false)};
    c->states[1].length = c->states[2].length = 0.5f;
    c->states[1].params = c->states[2].params = {{"angle", 90.0f}};
    Animator* a = door->AddComponent<Animator>();
    a->SetController(c);
    ASSERT_EQ(c->Validate(), "");

    // The y angle comes from an arc sine and covers -90 to 90 degrees, just enough for this door.
    auto yaw = [&] { return glm::degrees(glm::eulerAngles(hinge->localRotation()).y); };
    a->Play("dolapAcma");
    // Half of the 0.5 s state gives half of the 90 degrees.
    e.Advance(0.25f);
    EXPECT_NEAR(yaw(), 45.0f, 1.0f);
    e.Advance(0.5f);
    EXPECT_NEAR(yaw(), 90.0f, 1e-3f) << "a one-shot state holds its last pose";
    EXPECT_EQ(a->GetCurrentStateName(), "dolapAcma");
    a->Play("dolapKapama");
    e.Advance(0.6f);
    EXPECT_NEAR(yaw(), 0.0f, 1e-3f);

    // Without a hinge child the animator turns its own object.
    GameObject* bare = e.scene().CreateGameObject("kapi");
    Animator* b = bare->AddComponent<Animator>();
    // Both animators share the controller but keep their own state: the first stays in
    // "dolapKapama" while this one opens.
    b->SetController(c);
    b->Play("dolapAcma");
    e.Advance(0.6f);
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(bare->transform().localRotation()).y), 90.0f, 1e-3f);
}

TEST(Clips, BlendAndCustomClipsPoseTheirTargets) {
    Engine e;
    GameObject* go = e.scene().CreateGameObject("curtain");
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<Mesh>();
    // The clip writes weight 0, so the mesh needs one blend shape for that index to exist.
    r->mesh->blendShapes.resize(1);
    AnimClips::Register(
        "testNod",
        [](ClipPose& p) {
            p.Offset("self", {0, p.normalized(), 0});
        },
        2.0f);
    auto c = std::make_shared<AnimatorController>();
    // With no default named, the first state starts by itself, so "open" runs without a Play call.
    // "nod" sets no length and takes the 2 s given at registration: 0.5 s is a quarter of it,
    // hence the offset of 0.25.
    c->states = {S("open", "blend", false), S("nod", "testNod")};
    c->states[0].params = {{"from", 0.0f}, {"to", 100.0f}};
    Animator* a = go->AddComponent<Animator>();
    a->SetController(c);
    e.Advance(1.0f);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 100.0f);
    a->Play("nod");
    e.Advance(0.5f);
    EXPECT_NEAR(go->transform().localPosition().y, 0.25f, 0.01f) << "custom clip with its own 2 s length";
    EXPECT_NE(AnimClips::Find("walk"), nullptr);
}

TEST(Animation, OnlyEnabledAnimatorsInActiveObjectsAdvance) {
    Engine e;
    GameObject* go = e.scene().CreateGameObject("guest");
    Animator* a = go->AddComponent<Animator>();
    a->SetController(GuestController());
    auto& sys = e.GetSystem<AnimationSystem>();
    EXPECT_EQ(sys.count(), 1u);
    a->SetEnabled(false);
    e.Advance(0.5f);
    EXPECT_EQ(a->stateTime(), 0.0f);
    a->SetEnabled(true);
    go->SetActive(false);
    e.Advance(0.5f);
    EXPECT_EQ(a->stateTime(), 0.0f);
    go->SetActive(true);
    // Doubled speed turns 0.5 s into 1.0 s of state time. The exact total also shows that neither
    // paused half second was caught up later.
    a->speed = 2.0f;
    e.Advance(0.5f);
    EXPECT_NEAR(a->stateTime(), 1.0f, 1e-3f);
    Destroy(go);
    e.Step(kFrame);
    EXPECT_EQ(sys.count(), 0u);
}

TEST(AnimatorControllerData, ValidateNamesTheFirstProblem) {
    struct Case {
        const char* what;
        void (*edit)(AnimatorController&);
        const char* message;
    };
    // Clearing the states also leaves the default and the transitions without a target, yet the
    // message must be about the states, so that check has to come first.
    const Case cases[] = {
        {"good", [](AnimatorController&) {}, ""},
        {"no states", [](AnimatorController& c) { c.states.clear(); }, "has no states"},
        {"bad default", [](AnimatorController& c) { c.defaultState = "sleep"; }, "default state 'sleep'"},
        {"twice", [](AnimatorController& c) { c.states.push_back(S("walk")); }, "'walk' is defined twice"},
        {"clip", [](AnimatorController& c) { c.states[0].clip = "moonwalk"; }, "unknown clip 'moonwalk'"},
        {"from", [](AnimatorController& c) { c.transitions[0].from = "run"; }, "from unknown state 'run'"},
        {"to", [](AnimatorController& c) { c.transitions[0].to = "run"; }, "to unknown state 'run'"},
        {"never", [](AnimatorController& c) { c.transitions.push_back(T("idle", "walk", {})); },
         "neither a condition nor an exit time"},
    };
    for (const Case& k : cases) {
        // Each case edits its own copy of a newly built controller, so no edit reaches the next
        // case.
        AnimatorController c = *GuestController();
        k.edit(c);
        const std::string err = c.Validate();
        // Finding an empty text succeeds in every string, so the valid case needs an exact
        // comparison or it would pass on any error.
        if (std::string(k.message).empty())
            EXPECT_EQ(err, "") << k.what;
        else
            EXPECT_NE(err.find(k.message), std::string::npos) << k.what << ": " << err;
    }
}
