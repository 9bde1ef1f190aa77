/*
 * Gives tests a running engine, a one-call way to place a box collider and a probe on the default
 * logger. EngineTest holds an Engine per test, Box fills the scene it is given, and Frames steps
 * the engine so that deferred changes land.
 */
#pragma once
// Small scene-building helpers for the physics and navigation tests.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace testkit {

// Collects what is logged while it lives.
class LogSpy {
public:
    LogSpy() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        // Formats the bare message, so Contains never matches a timestamp or level.
        sink_->set_pattern("%v");
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    ~LogSpy() {
        auto& sinks = spdlog::default_logger()->sinks();
        // The default logger outlives the spy and would otherwise keep feeding its sink.
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    bool Contains(const std::string& text) const {
        for (const auto& line : sink_->last_formatted())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

inline eng::GameObject* Box(eng::Scene& s, const std::string& name, const glm::vec3& pos,
                            const glm::vec3& size, bool trigger = false, int layer = 0) {
    eng::GameObject* go = s.CreateGameObject(name);
    go->transform().SetPosition(pos);
    go->SetLayer(layer);
    auto* c = go->AddComponent<eng::BoxCollider>();
    c->SetSize(size);
    c->SetTrigger(trigger);
    return go;
}

class EngineTest : public ::testing::Test {
protected:
    eng::Engine engine;
    // Must stay below engine: members are initialised in declaration order.
    eng::Scene& scene = engine.scene();

    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

}  // namespace testkit
