/*
 * Writes small JSON scenes and prefabs into a throw-away folder, loads them and checks either the
 * objects that come out or the first error message. Probe is the component most of that data fills
 * in: it has fields of many kinds, methods for buttons to call, and a note of whether its
 * reference was ready in Awake. Files must be written before Load, which replaces the loader and
 * its errors each time, while the engine and its scene last for the whole test. Tests of prefabs
 * alone use a loader of their own and place the result with Instantiate.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Mesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace {

// A component that records what it saw when it woke, to check fields are set before Awake.
class Probe final : public eng::Component {
public:
    // The tests read these defaults as "not set by the data". A number of 0 or an empty target on
    // one prefab instance shows that values given to another did not leak into it.
    int32_t number = 0;
    float ratio = 0;
    std::string word;
    glm::vec4 tint{0.0f};
    glm::quat turn{1, 0, 0, 0};
    eng::Ref<eng::GameObject> target;
    eng::Ref<Probe> peer;
    eng::PrefabRef spawn;
    std::vector<int32_t> list;
    enum class Kind { alpha = 0, beta = 1 } kind = Kind::alpha;

    // Written once, in Awake, and never refreshed. If references were resolved only after Awake,
    // target would look right later but this would stay false.
    bool sawTargetInAwake = false;
    int clicks = 0;
    void Awake() override { sawTargetInAwake = bool(target); }
    void Click() { ++clicks; }
    // Adds to the same counter as Click, so a single total shows whether both kinds of bound call
    // arrived.
    void Add(int32_t n) { clicks += n; }
    // Press feedback: the handler is told which picture to flash.
    std::vector<eng::Image*> flashed;
    // Flash takes a plain pointer and FlashRef an eng::Ref, the two forms in which a bound call
    // can hand over a component here. Both append to one list, so the order of calls can be
    // checked too.
    void Flash(eng::Image* img) { flashed.push_back(img); }
    void FlashRef(eng::Ref<eng::Image> img) { flashed.push_back(img.get()); }
    bool wantsUpdate() const override { return false; }
};

// Data may give the name or the number: the first test writes "beta" on one object and 1 on
// another, and both must become Kind::beta. The pairs here must therefore agree with the enum's
// own values.
REGISTER_ENUM(Probe::Kind, {{"alpha", 0}, {"beta", 1}});
// The strings are the keys used in the JSON, and error messages repeat them. A member left out
// here cannot be set from data: a key that is not registered, such as "numbr", refuses the scene.
// Methods are named with the type in front, as in "Probe.Click".
REGISTER_COMPONENT(Probe, [](auto& f) {
    f.Field("number", &Probe::number);
    f.Field("ratio", &Probe::ratio);
    f.Field("word", &Probe::word);
    f.Field("tint", &Probe::tint);
    f.Field("turn", &Probe::turn);
    f.Field("target", &Probe::target);
    f.Field("peer", &Probe::peer);
    f.Field("spawn", &Probe::spawn);
    f.Field("list", &Probe::list);
    f.Field("kind", &Probe::kind);
    f.Method("Click", &Probe::Click);
    f.Method("Add", &Probe::Add);
    f.Method("Flash", &Probe::Flash);
    f.Method("FlashRef", &Probe::FlashRef);
});

class Loader : public contenttest::DataFolder {};

// The two scene files depend on each other. A in scene.json refers to B and C, which come from
// more.json, and more.json patches A. Neither file can be finished alone, so references and
// patches can only be settled once both have been read, and still before any Awake runs.
TEST_F(Loader, BuildsHierarchyFieldsAndReferencesBeforeAwake) {
    Write("prefabs/p.json", R"({"prefab": {"name": "Thing", "children": [{"name": "Part"}]}})");
    Write("scene.json", R"({"include": ["more.json"], "objects": [
        {"name": "A", "tag": "door", "layer": 11, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
         "components": [{"type": "Probe", "number": 7, "ratio": 0.5, "word": "hi", "tint": "#ff000080",
                         "turn": {"euler": [0, 90, 0]}, "target": "B/C", "peer": "B", "spawn": "prefabs/p.json",
                         "list": [1, 2, 3], "kind": "beta"}]}]})");
    Write("more.json", R"({"objects": [{"name": "B", "components": [{"type": "Probe", "kind": 1}],
        "children": [{"name": "C", "mesh": {"shape": "box", "size": [1, 2, 3]}}]}],
        "patches": [{"patch": "A", "children": [{"name": "Added"}]}]})");
    Load();
    ASSERT_TRUE(loaded_) << loader_->ErrorText();
    eng::GameObject* a = engine_.scene().Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag, "door");
    EXPECT_EQ(a->layer(), 11);
    EXPECT_NEAR(a->transform().position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(a->transform().lossyScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-4f);  // yaw 90 faces +x
    auto* p = a->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->number, 7);
    EXPECT_EQ(p->word, "hi");
    EXPECT_NEAR(p->tint.x, 1.0f, 1e-5f);
    // The last two hex digits of #ff000080 are alpha: 0x80 is 128, and 128 / 255 is about 0.502,
    // not exactly one half.
    EXPECT_NEAR(p->tint.w, 128 / 255.0f, 1e-5f);
    EXPECT_EQ(p->list, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(p->kind, Probe::Kind::beta);
    EXPECT_TRUE(p->sawTargetInAwake);
    EXPECT_EQ(p->target->name, "C");
    // The data says only "B", the path of an object. Because peer is a Ref to Probe, the loader
    // must go on to that object's Probe component.
    ASSERT_TRUE(p->peer);
    EXPECT_EQ(p->peer->kind, Probe::Kind::beta);
    ASSERT_TRUE(p->spawn);
    EXPECT_NE(a->transform().Find("Added"), nullptr);
    // C lists no components. Its "mesh" key alone has to give it a MeshRenderer.
    auto* c = engine_.scene().Find("C");
    ASSERT_TRUE(c && c->GetComponent<eng::MeshRenderer>());
    // A box has 6 faces with 4 corners each, 24 positions, because faces do not share vertices.
    // The blend shape test below counts on the same number.
    EXPECT_EQ(c->GetComponent<eng::MeshRenderer>()->mesh->positions.size(), 24u);
}

// Every malformed input names file, object, component and field, and nothing of the scene stays.
TEST_F(Loader, ErrorsNameTheirPlaceAndRefuseTheScene) {
    // `what` only labels a failure, `scene` is the whole text of scene.json, and `message` is the
    // start of the first error expected.
    struct Case {
        const char* what;
        const char* scene;
        const char* message;
    };
    // A few cases turn on detail. 3000000000 is above 2147483647, the largest int32_t. For
    // "A/Missing/B" the message names "A/Missing", the first part that fails, even though A does
    // have a child B. The include cycle is reported in b.json, the file whose include closes it,
    // and not in scene.json where reading began. An object inside a prefab instance is named by
    // its path in the scene, "G/Head", although "set" names it relative to the instance.
    const std::vector<Case> cases = {
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         R"(data/scene.json: object "A": component "Nope": unknown component type)"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbr": 1}]}]})",
         R"(data/scene.json: object "A": component "Probe": field "numbr": unknown field of Probe)"},
        {"wrong type", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
            {"type": "Probe", "tint": [1, 2]}]}]}]})",
         R"(data/scene.json: object "A/B": component "Probe": field "tint": expected 4 numbers)"},
        {"int out of range",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "number": 3000000000}]}]})",
         R"(data/scene.json: object "A": component "Probe": field "number": integer out of range)"},
        {"unknown enum name",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "kind": "gamma"}]}]})",
         R"(data/scene.json: object "A": component "Probe": field "kind": "gamma" is not a Probe::Kind)"},
        {"bad reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "A/Missing"}]}]})",
         R"(data/scene.json: object "A": component "Probe": field "target": no object at path "A/Missing" ("A/Missing" not found))"},
        {"missing object inside a path", R"({"objects": [{"name": "A", "children": [{"name": "B"}], "components": [
            {"type": "Probe", "target": "A/Missing/B"}]}]})",
         R"(data/scene.json: object "A": component "Probe": field "target": no object at path "A/Missing/B" ("A/Missing" not found))"},
        {"empty path segment", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "A//B"}]}]})",
         R"(data/scene.json: object "A": component "Probe": field "target": no object at path "A//B" ("A/" not found))"},
        {"path ending in a slash", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "A/"}]}]})",
         R"(data/scene.json: object "A": component "Probe": field "target": bad object path "A/")"},
        {"reference without the component", R"({"objects": [{"name": "A"}, {"name": "B", "components": [
            {"type": "Probe", "peer": "A"}]}]})",
         R"(data/scene.json: object "B": component "Probe": field "peer": object "A" has no Probe)"},
        {"ambiguous reference", R"({"objects": [{"name": "A"}, {"name": "A"}, {"name": "B", "components": [
            {"type": "Probe", "target": "A"}]}]})",
         R"(data/scene.json: object "B": component "Probe": field "target": object path "A" is ambiguous: 2 objects named "A")"},
        {"missing include", R"({"include": ["gone.json"]})",
         R"(data/scene.json: file "data/gone.json" not found)"},
        {"cyclic include", R"({"include": ["a.json"]})",
         R"(data/b.json: include cycle: a.json -> b.json -> a.json)"},
        {"path outside the data", R"({"include": ["../secret.json"]})",
         R"(data/scene.json: bad include "../secret.json": '.' and '..' are not allowed in paths)"},
        {"absolute prefab path",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": "/etc/x.json"}]}]})",
         R"(data/scene.json: object "A": component "Probe": field "spawn": bad data path "/etc/x.json": absolute paths are not allowed)"},
        {"bad mesh", R"({"objects": [{"name": "A", "mesh": {"shape": "cube"}}]})",
         R"(data/scene.json: object "A": component "MeshRenderer": field "mesh": unknown shape "cube")"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
         R"(data/scene.json: object "A": unknown key "colour")"},
        {"unknown patch key", R"({"objects": [{"name": "A"}], "patches": [{"patch": "A", "colour": 1}]})",
         R"(data/scene.json: object "A": unknown key "colour" in a patch)"},
        {"name that is not text", R"({"objects": [{"name": 5}]})", R"(data/scene.json: "name" must be a string)"},
        {"patch of nothing", R"({"patches": [{"patch": "Nowhere", "tag": "x"}]})",
         R"(data/scene.json: object "Nowhere": no object at path "Nowhere")"},
        {"method of another type", R"({"objects": [{"name": "A", "components": [{"type": "Button",
            "onClick": [{"target": "A", "method": "Probe.Click"}]}]}]})",
         R"(data/scene.json: object "A": component "Button": field "onClick[0]": object "A" has no Probe)"},
        {"invalid JSON", R"({"objects": [)", "data/scene.json: invalid JSON"},
        {"a number too large for a double", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
         "data/scene.json: invalid JSON"},  // found by the scene fuzzer
        {"instance value for a missing object",
         R"({"objects": [{"name": "G", "prefab": "prefabs/p.json", "set": {"Hand": {"Probe": {"number": 1}}}}]})",
         R"(data/scene.json: object "G/Hand": no object at path "Hand")"},
        {"instance value for a missing component",
         R"({"objects": [{"name": "G", "prefab": "prefabs/p.json", "set": {"Head": {"Probe": {"number": 1}}}}]})",
         R"(data/scene.json: object "G/Head": component "Probe": the object has no such component to set)"},
        {"instance value of a bad type",
         R"({"objects": [{"name": "G", "prefab": "prefabs/p.json", "set": {".": {"Probe": {"number": "x"}}}}]})",
         R"(data/scene.json: object "G": component "Probe": field "number": expected an integer)"},
        {"instance values on a plain object", R"({"objects": [{"name": "A", "set": {}}]})",
         R"(data/scene.json: object "A": "set" only changes a prefab instance)"},
    };
    // Shared by the "instance value" cases: the root has a Probe and Head has none. So "Hand"
    // fails as a missing object, "Head" as a missing component, and "." gets as far as the type of
    // the value.
    Write("prefabs/p.json",
          R"({"prefab": {"name": "P", "components": [{"type": "Probe"}], "children": [{"name": "Head"}]}})");
    // These two include each other, so reading from scene.json goes a, b and then a again. They do
    // no harm to the other cases, which never include them.
    Write("a.json", R"({"include": ["b.json"]})");
    Write("b.json", R"({"include": ["a.json"]})");
    for (const Case& c : cases) {
        Write("scene.json", c.scene);
        Load();
        EXPECT_FALSE(loaded_) << c.what;
        // Only the start is compared, so a case can leave out the rest of a message, such as the
        // parser's own words after "invalid JSON". With no error at all FirstError gives an empty
        // string, and the check fails instead of reading past the list.
        EXPECT_EQ(FirstError().substr(0, std::string(c.message).size()), c.message) << c.what << "\n"
                                                                                    << loader_->ErrorText();
        // The scene starts empty and every case must be refused, so the count has to be 0 each
        // time round. An object left behind by one case would fail the later ones as well, so look
        // at the first failure.
        EXPECT_EQ(engine_.scene().objectCount(), 0u) << c.what;
    }
}

TEST_F(Loader, PrefabInstancesAreIndependentTrees) {
    // Inside a prefab, paths start at the instance: the root reaches its child as "Head", not
    // "Guest/Head". In a scene file the same child would need the full path.
    Write("prefabs/p.json",
          R"({"prefab": {"name": "Guest", "components": [{"type": "Probe", "target": "Head"}],
        "children": [{"name": "Head", "mesh": {"shape": "sphere", "radius": 0.2}}]}})");
    content::SceneLoader loader(root_);
    eng::PrefabRef p = loader.LoadPrefab("prefabs/p.json");
    ASSERT_TRUE(p) << loader.ErrorText();
    eng::GameObject* one = eng::Instantiate(p, {1, 0, 0});
    eng::GameObject* two = eng::Instantiate(p, {2, 0, 0});
    ASSERT_TRUE(one && two);
    auto* headOne = one->transform().Find("Head")->gameObject();
    auto* headTwo = two->transform().Find("Head")->gameObject();
    EXPECT_NE(headOne, headTwo);
    // References inside a prefab point into their own instance.
    EXPECT_EQ(one->GetComponent<Probe>()->target.get(), headOne);
    EXPECT_EQ(two->GetComponent<Probe>()->target.get(), headTwo);
    // Instantiate has to keep the same order as a scene load, with references in place before
    // Awake.
    EXPECT_TRUE(one->GetComponent<Probe>()->sawTargetInAwake);
    // Moving one head up by 5 must leave the other at 0. If the instances shared a transform, this
    // is where it would show.
    headOne->transform().SetLocalPosition({0, 5, 0});
    EXPECT_NEAR(headTwo->transform().position().y, 0.0f, 1e-6f);
    // The second instance must not lean on the first, so its reference is checked again once the
    // first is gone.
    eng::ActiveScene().DestroyImmediate(one);
    EXPECT_EQ(two->GetComponent<Probe>()->target.get(), headTwo);
    // The parsed prefab is shared: loading it again gives the same template.
    EXPECT_EQ(loader.LoadPrefab("prefabs/p.json"), p);
}

// The game lets go of the parsed files once its scene stands: prefabs the scene holds still build whole,
// and a file read after that is parsed again from disk.
TEST_F(Loader, ReleasedFilesLeavePrefabsWholeAndAreReadAgain) {
    Write("prefabs/p.json", R"({"prefab": {"name": "Guest", "components": [{"type": "Probe", "number": 3}],
        "children": [{"name": "Head"}]}})");
    Write("scene.json", R"({"objects": [{"name": "Spawner", "components": [
        {"type": "Probe", "spawn": "prefabs/p.json", "word": "before"}]}]})");
    Load();
    ASSERT_TRUE(loaded_) << loader_->ErrorText();
    // The release falls between the load and the first Instantiate on purpose: the guest, its
    // number and its child can then come only from what the spawner's PrefabRef keeps.
    loader_->cache()->ReleaseFiles();
    Probe* spawner = eng::ActiveScene().Find("Spawner")->GetComponent<Probe>();
    ASSERT_TRUE(spawner->spawn);
    eng::GameObject* guest = eng::Instantiate(spawner->spawn, {0, 0, 0});
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest->GetComponent<Probe>()->number, 3);
    EXPECT_TRUE(guest->transform().Find("Head"));

    // The new text has a different object name, which tells the two sources apart: "Spawner" would
    // mean the old parsed document was still in use, "Other" means the file was read from disk
    // again.
    Write("scene.json", R"({"objects": [{"name": "Other"}]})");
    std::string err;
    auto doc = loader_->cache()->File("scene.json", err);
    ASSERT_TRUE(doc) << err;
    EXPECT_EQ((*doc)["objects"][0]["name"], "Other");
}

// What differs between instances (a room's number, its door's id) comes from the instance, set on
// components anywhere inside it, before Awake, with references relative to the instance.
TEST_F(Loader, InstanceValuesReachComponentsInsideTheirOwnInstance) {
    // Door sets only its word and the root only its number. That leaves room to tell apart a value
    // from the prefab, one from the instance and a plain default.
    Write("prefabs/p.json",
          R"({"prefab": {"name": "Room", "components": [{"type": "Probe", "number": 7}],
        "children": [{"name": "Door", "components": [{"type": "Probe", "word": "door"}],
                      "children": [{"name": "Sign"}]}]}})");
    // Keys in "set" are paths inside the instance, with "." for its root. The target is written
    // "Door/Sign" although the component sits on Door itself, because references count from the
    // instance's root and not from the object that holds them.
    Write("scene.json", R"({"objects": [
        {"name": "Oda_0", "prefab": "prefabs/p.json"},
        {"name": "Oda_1", "prefab": "prefabs/p.json", "position": [5, 0, 0],
         "set": {"Door": {"Probe": {"number": 2, "target": "Door/Sign"}}, ".": {"Probe": {"ratio": 0.5}}}}]})");
    Load();
    ASSERT_TRUE(loaded_) << loader_->ErrorText();
    auto* one = eng::ActiveScene().Find("Oda_1");
    auto* zero = eng::ActiveScene().Find("Oda_0");
    ASSERT_TRUE(one && zero);
    Probe* door1 = one->transform().Find("Door")->gameObject()->GetComponent<Probe>();
    Probe* door0 = zero->transform().Find("Door")->gameObject()->GetComponent<Probe>();
    EXPECT_EQ(door1->number, 2);
    EXPECT_EQ(door1->word, "door") << "fields the instance does not name keep the prefab's values";
    EXPECT_EQ(door1->target.get(), one->transform().Find("Door")->Find("Sign")->gameObject());
    EXPECT_TRUE(door1->sawTargetInAwake);
    // The root gets its ratio from the instance but keeps 7 from the prefab, so "set" changes
    // single fields and does not replace the component.
    EXPECT_FLOAT_EQ(one->GetComponent<Probe>()->ratio, 0.5f);
    EXPECT_EQ(one->GetComponent<Probe>()->number, 7);
    EXPECT_EQ(door0->number, 0) << "another instance of the same prefab is untouched";
    EXPECT_FALSE(door0->target);
}

TEST_F(Loader, PrefabErrorsAreFoundWhenFirstNamed) {
    // Nothing here is ever instantiated. A prefab with a broken reference has to fail in
    // LoadPrefab, not later when something tries to place it.
    Write("prefabs/bad.json",
          R"({"prefab": {"name": "Bad", "components": [{"type": "Probe", "target": "Gone"}]}})");
    // The prefab holds an instance of itself, so building it would never end. The loader has to
    // notice the cycle and return an empty PrefabRef.
    Write("prefabs/loop.json",
          R"({"prefab": {"name": "Loop", "children": [{"name": "In", "prefab": "prefabs/loop.json"}]}})");
    content::SceneLoader loader(root_);
    EXPECT_FALSE(loader.LoadPrefab("prefabs/bad.json"));
    EXPECT_EQ(
        loader.errors().at(0),
        R"(data/prefabs/bad.json: object "Bad": component "Probe": field "target": no object at path "Gone")");
    EXPECT_FALSE(loader.LoadPrefab("prefabs/loop.json"));
    // The search runs over the whole error text because this loader has already reported bad.json.
    // The check holds whether or not that earlier error is still listed first.
    EXPECT_NE(loader.ErrorText().find("prefab instances form a cycle"), std::string::npos)
        << loader.ErrorText();
}

TEST_F(Loader, ButtonCallsReachTheirMethods) {
    // One press makes both calls: Click adds 1 and Add gets the number from "arg" and adds 10, so
    // 11 means each ran exactly once.
    Write("scene.json", R"({"objects": [{"name": "T", "components": [{"type": "Probe"}]},
        {"name": "B", "components": [{"type": "Button", "onClick": [
            {"target": "T", "method": "Probe.Click"}, {"target": "T", "method": "Probe.Add", "arg": 10}]}]}]})");
    Load();
    ASSERT_TRUE(loaded_) << loader_->ErrorText();
    engine_.scene().Find("B")->GetComponent<eng::Button>()->onClick.Invoke();
    EXPECT_EQ(engine_.scene().Find("T")->GetComponent<Probe>()->clicks, 11);
}

// A call's argument that names an object is resolved like any other reference: in the scene by its
// full path, in a prefab relative to the instance, and a path naming nothing refuses the data.
TEST_F(Loader, BoundCallsReceiveTheObjectsTheyName) {
    // The argument is the path of an object, but Flash takes an Image, so the method's parameter
    // type decides which component is looked up on Key_1.
    Write("scene.json", R"({"objects": [{"name": "Pad", "components": [{"type": "Probe"}], "children": [
        {"name": "Key_1", "components": [{"type": "Image"}, {"type": "Button", "onClick": [
            {"target": "Pad", "method": "Probe.Flash", "arg": "Pad/Key_1"},
            {"target": "Pad", "method": "Probe.FlashRef", "arg": "Pad/Key_1"}]}]}]}]})");
    Load();
    ASSERT_TRUE(loaded_) << loader_->ErrorText();
    eng::GameObject* key = engine_.scene().Find("Key_1");
    key->GetComponent<eng::Button>()->onClick.Invoke();
    auto* pad = engine_.scene().Find("Pad")->GetComponent<Probe>();
    ASSERT_EQ(pad->flashed.size(), 2u);
    EXPECT_EQ(pad->flashed[0], key->GetComponent<eng::Image>());
    EXPECT_EQ(pad->flashed[1], key->GetComponent<eng::Image>());

    // "." stands for the instance's root, here as both target and argument. Each copy's button
    // must therefore call its own Probe with its own Image, which is why only the second is
    // pressed and the first must record nothing.
    Write("prefabs/key.json", R"({"prefab": {"name": "Key", "components": [{"type": "Probe"}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": ".", "method": "Probe.Flash", "arg": "."}]}]}})");
    content::SceneLoader prefabs(root_);
    eng::PrefabRef p = prefabs.LoadPrefab("prefabs/key.json");
    ASSERT_TRUE(p) << prefabs.ErrorText();
    eng::GameObject* one = eng::Instantiate(p);
    eng::GameObject* two = eng::Instantiate(p);
    two->GetComponent<eng::Button>()->onClick.Invoke();
    EXPECT_TRUE(one->GetComponent<Probe>()->flashed.empty());
    ASSERT_EQ(two->GetComponent<Probe>()->flashed.size(), 1u);
    EXPECT_EQ(two->GetComponent<Probe>()->flashed[0], two->GetComponent<eng::Image>());

    // The two ways an object argument can fail: the path leads nowhere, or it leads to an object
    // without the component the method needs. Pad exists but has no Image.
    const struct {
        const char* arg;
        const char* message;
    } bad[] = {
        {R"("Pad/Nope")",
         R"(data/scene.json: object "Pad/Key_1": component "Button": field "onClick[0]": no object at path "Pad/Nope")"},
        {R"("Pad")",
         R"(data/scene.json: object "Pad/Key_1": component "Button": field "onClick[0]": object "Pad" has no Image)"},
    };
    for (const auto& b : bad) {
        Write("scene.json", std::string(R"({"objects": [{"name": "Pad", "components": [{"type": "Probe"}], "children": [
            {"name": "Key_1", "components": [{"type": "Image"}, {"type": "Button", "onClick": [
                {"target": "Pad", "method": "Probe.Flash", "arg": )") + b.arg + "}]}]}]}]}");
        // Unlike in the table of errors above, the scene is not empty here: the first load and
        // both key instances are still in it. A refused load must leave their number as it was.
        const size_t before = engine_.scene().objectCount();
        Load();
        EXPECT_FALSE(loaded_) << b.arg;
        EXPECT_EQ(FirstError().substr(0, std::string(b.message).size()), b.message) << loader_->ErrorText();
        EXPECT_EQ(engine_.scene().objectCount(), before);
    }
}

TEST_F(Loader, BlendPairsAndExternalValues) {
    // A "$file" value is replaced by the part of that file its "$pointer" selects, so
    // "/numbers/list" puts [4, 5] into the Probe's list.
    Write("values.json", R"({"numbers": {"list": [4, 5]}})");
    // "@closed" refers to the entry in "meshes". Curtain is well formed and Bad is not, so the
    // first error has to be about Bad. The second scene below is the same without it.
    Write("scene.json", R"({"meshes": {"closed": {"shape": "box", "size": [1, 2, 0.1]}},
        "objects": [{"name": "Curtain", "components": [
            {"type": "MeshRenderer", "mesh": {"shape": "blend", "base": "@closed",
             "shapes": [{"name": "open", "target": {"shape": "box", "size": [0.2, 2, 0.1]}}]}, "blendWeights": [100]},
            {"type": "Probe", "list": {"$file": "values.json", "$pointer": "/numbers/list"}}]},
          {"name": "Bad", "mesh": {"shape": "blend", "base": "@closed",
             "shapes": [{"name": "x", "target": {"shape": "cylinder"}}]}}]})");
    Load();
    // A blend shape stores one offset for each vertex of the base, so both meshes need the same
    // count. The box has 24 and the cylinder 120, which cannot be paired. The whole message is
    // compared here, not just its start.
    EXPECT_EQ(
        FirstError(),
        R"(data/scene.json: object "Bad": component "MeshRenderer": field "mesh.shapes[0]": target has 120 vertices, base has 24)");
    Write("scene.json", R"({"meshes": {"closed": {"shape": "box", "size": [1, 2, 0.1]}},
        "objects": [{"name": "Curtain", "components": [
            {"type": "MeshRenderer", "mesh": {"shape": "blend", "base": "@closed",
             "shapes": [{"name": "open", "target": {"shape": "box", "size": [0.2, 2, 0.1]}}]}, "blendWeights": [100]},
            {"type": "Probe", "list": {"$file": "values.json", "$pointer": "/numbers/list"}}]}]})");
    Load();
    ASSERT_TRUE(loaded_) << loader_->ErrorText();
    auto* go = engine_.scene().Find("Curtain");
    auto* mr = go->GetComponent<eng::MeshRenderer>();
    ASSERT_EQ(mr->mesh->blendShapes.size(), 1u);
    EXPECT_EQ(mr->GetBlendShapeWeight(0), 100.0f);
    // The open shape moves the vertices of the wide closed panel in to 0.2 m.
    float maxX = 0;
    // Full weight is worked out by hand as position plus offset. The closed box is 1 wide, so its
    // right side is at 0.5; the open one is 0.2 wide, with its side at 0.1. The offset is -0.4,
    // and 0.5 - 0.4 gives the 0.1 expected below.
    for (size_t i = 0; i < mr->mesh->positions.size(); ++i)
        maxX = std::max(maxX, mr->mesh->positions[i].x + mr->mesh->blendShapes[0].deltaPositions[i].x);
    EXPECT_NEAR(maxX, 0.1f, 1e-5f);
    EXPECT_EQ(go->GetComponent<Probe>()->list, (std::vector<int32_t>{4, 5}));
}

}  // namespace
