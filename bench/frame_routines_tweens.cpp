// One engine frame with many running routines and looping tweens; the budget is well under 1 ms.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TransformTweens.h"

namespace {

struct Worker : eng::Component {
    bool wantsUpdate() const override { return false; }
    eng::Routine Loop(float seconds) {
        for (;;) {
            co_await eng::Wait(seconds);
            co_await eng::NextFrame{};
        }
    }
};

// Args: objects (each runs one routine), tweens (spread over those objects, or on objects of their own
// when there are none).
void BM_FrameStep(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const int tweens = static_cast<int>(state.range(1));
    eng::Engine e;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> shortWait(0.0f, 0.25f);
    std::uniform_real_distribution<float> coord(-20.0f, 20.0f);
    std::vector<eng::GameObject*> gos;
    for (int i = 0; i < objects; ++i) {
        eng::GameObject* go = e.scene().CreateGameObject("worker");
        auto* w = go->AddComponent<Worker>();
        w->StartRoutine(w->Loop(shortWait(rng)));
        gos.push_back(go);
    }
    // The eases the game uses, in turn.
    const eng::Ease eases[] = {eng::Ease::OutQuad, eng::Ease::OutBack, eng::Ease::Linear, eng::Ease::InBack,
                               eng::Ease::InOutSine};
    for (int i = 0; i < tweens; ++i) {
        eng::GameObject* go = gos.empty() ? e.scene().CreateGameObject("mover") : gos[i % gos.size()];
        eng::DOMove(go, {coord(rng), coord(rng), coord(rng)}, 0.5f + shortWait(rng) * 4)
            .SetLoops(-1, eng::LoopType::Yoyo)
            .SetEase(eases[i % 5]);
    }
    for (int i = 0; i < 30; ++i) e.Step(1.0f / 60);  // past the first start-up frames
    for (auto _ : state) e.Step(1.0f / 60);
    state.counters["routines"] = static_cast<double>(e.routines().Count());
    state.counters["tweens"] = static_cast<double>(e.GetSystem<eng::TweenManager>().ActiveCount());
}
BENCHMARK(BM_FrameStep)
    ->Args({10000, 10000})
    ->Args({1000, 1000})
    ->Args({10000, 0})
    ->Args({0, 10000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
