#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace eng;

namespace {
struct Probe : Component {
    std::vector<std::string>* log = nullptr;
    void Awake() override { log->push_back("Awake"); }
    void OnEnable() override { log->push_back("OnEnable"); }
    void Start() override { log->push_back("Start"); }
    void Update() override { log->push_back("Update"); }
    void OnDisable() override { log->push_back("OnDisable"); }
    void OnDestroy() override { log->push_back("OnDestroy"); }
};
}  // namespace

TEST(ObjectModel, LifecycleOrderAndRefEmptiesAfterDestroy) {
    Engine e;
    std::vector<std::string> log;
    GameObject* go = e.scene().CreateGameObject("probe");
    e.scene().BeginBuild();
    auto* p = go->AddComponent<Probe>();
    p->log = &log;
    e.scene().EndBuild();
    Ref<Probe> ref = p;
    e.Step(1.0f / 60);
    Destroy(go);
    EXPECT_TRUE(ref);  // applied at the end of the frame
    e.Step(1.0f / 60);
    EXPECT_FALSE(ref);
    std::vector<std::string> want{"Awake", "OnEnable", "Start", "Update", "Update", "OnDisable", "OnDestroy"};
    EXPECT_EQ(log, want);
}
