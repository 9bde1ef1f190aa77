// Per-frame cost of the media modules in the busiest scene: every guest and staff body animated,
// fingers on the screen with the joystick held, the camera's screen/world conversions the targeting and
// markers use, and the one-off cost of synthesising the game's sounds at start.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSynth.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/input/Script.h"

using namespace eng;

namespace {

AnimatorControllerRef Controller() {
    auto c = std::make_shared<AnimatorController>();
    AnimatorState walk, idle;
    walk.name = "walk";
    walk.clip = "walk";
    idle.name = "idle";
    idle.clip = "stand";
    c->states = {idle, walk};
    AnimatorTransition toWalk, toIdle;
    toWalk.from = "idle";
    toWalk.to = "walk";
    toWalk.conditions = {{"yuru", ConditionMode::If, 0}};
    toIdle.from = "walk";
    toIdle.to = "idle";
    toIdle.conditions = {{"yuru", ConditionMode::IfNot, 0}};
    c->transitions = {toWalk, toIdle};
    return c;
}

// range(0) bodies with five bones each, half of them walking.
void BM_AnimationStep(benchmark::State& state) {
    Engine e;
    auto controller = Controller();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* body = e.scene().CreateGameObject("guest");
        for (const char* bone : {"legL", "legR", "armL", "armR", "body"})
            e.scene().CreateGameObject(bone, &body->transform());
        auto* a = body->AddComponent<Animator>();
        a->SetController(controller);
        a->SetBool("yuru", i % 2 == 0);
    }
    auto& sys = e.GetSystem<AnimationSystem>();
    for (auto _ : state) sys.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimationStep)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

// Four fingers dragging plus the joystick finger: one input step with its raw events.
void BM_InputStep(benchmark::State& state) {
    Engine e;
    e.scene().CreateGameObject("joy")->AddComponent<Joystick>();
    auto& in = InputSystem::Get();
    for (int f = 0; f < 5; ++f) in.PushFingerDown(f, {100.0f + f * 200.0f, 100.0f});
    in.Step(0.0f);
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 100.0f ? 0.0f : x + 1.0f;
        for (int f = 0; f < 5; ++f) in.PushFingerMove(f, {100.0f + f * 200.0f + x, 100.0f + x});
        in.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(in.touches().data());
    }
}
BENCHMARK(BM_InputStep)->Unit(benchmark::kNanosecond);

void BM_CameraScreenRoundTrip(benchmark::State& state) {
    Engine e;
    GameObject* go = e.scene().CreateGameObject("cam");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    go->transform().SetEulerAngles({10, 30, 0});
    glm::vec3 p{1, 1, 8};
    for (auto _ : state) {
        const glm::vec3 s = cam->WorldToScreenPoint(p);
        const Ray r = cam->ScreenPointToRay(glm::vec2(s));
        benchmark::DoNotOptimize(r);
        p.x = p.x > 5.0f ? -5.0f : p.x + 0.01f;
    }
}
BENCHMARK(BM_CameraScreenRoundTrip)->Unit(benchmark::kNanosecond);

void BM_CameraMain(benchmark::State& state) {
    Engine e;
    for (int i = 0; i < 3; ++i) {
        GameObject* go = e.scene().CreateGameObject("cam");
        go->tag = i == 2 ? "MainCamera" : "Untagged";
        go->AddComponent<Camera>();
    }
    for (auto _ : state) benchmark::DoNotOptimize(Camera::main());
}
BENCHMARK(BM_CameraMain)->Unit(benchmark::kNanosecond);

// Start-up cost of building every sound of the game.
void BM_SynthesiseAllSounds(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& n : AudioSynth::Names()) bytes += AudioSynth::Generate(n)->samples.size() * 2;
    }
    state.counters["pcm_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

void BM_ParseScript(benchmark::State& state) {
    std::string src;
    for (int i = 0; i < 1000; ++i)
        src += "wait 0.5\ntap 50% 50%\ndrag 900 300 1100 320 0.5 # look\npress Play\n";
    for (auto _ : state) benchmark::DoNotOptimize(ParseScript(src).commands.size());
    state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(BM_ParseScript)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
