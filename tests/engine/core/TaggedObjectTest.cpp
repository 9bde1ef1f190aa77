/*
 * Runs a table of changes against a lookup that remembers its result, each in a fresh Engine with
 * two objects sharing a tag.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/TaggedObject.h"

using namespace eng;

namespace {

// The kept object is given up for the next one carrying the tag whenever a search would no longer
// find it.
TEST(TaggedObject, FollowsTheTagWhenTheKeptObjectStopsQualifying) {
    struct Case {
        const char* what;
        std::function<void(Scene&, GameObject*)> change;
    };
    const Case cases[] = {
        {"destroyed", [](Scene& s, GameObject* go) { s.DestroyImmediate(go); }},
        {"put under an inactive parent",
         [](Scene& s, GameObject* go) {
             // first keeps its tag and its own active state, so only a look at its parents reveals
             // the change.
             GameObject* off = s.CreateGameObject("off");
             off->SetActive(false);
             go->transform().SetParent(&off->transform());
         }},
        {"deactivated", [](Scene&, GameObject* go) { go->SetActive(false); }},
        {"retagged", [](Scene&, GameObject* go) { go->tag = "Untagged"; }},
    };
    for (const Case& c : cases) {
        Engine engine;
        Scene& s = engine.scene();
        GameObject* first = s.CreateGameObject("first");
        first->tag = "pc";
        GameObject* second = s.CreateGameObject("second");
        second->tag = "pc";
        TaggedObject pc("pc");
        // Must run before the change, as it makes first the kept object.
        EXPECT_EQ(pc.get(), first) << c.what;
        c.change(s, first);
        EXPECT_EQ(pc.get(), second) << c.what;
        s.DestroyImmediate(second);
        // In the last three cases first still exists but no longer qualifies, so the answer must
        // be null there too.
        EXPECT_EQ(pc.get(), nullptr) << c.what;
    }
}

}  // namespace
