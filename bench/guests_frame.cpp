// One frame of the game scene, headless, while guests are busy: a full lobby queue, a taxi on the
// road, three booked guests walking to rooms upstairs and the clock running.
#include <filesystem>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <spdlog/spdlog.h>

#include "content/Loader.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"
#include "game/guests/MusteriKontrol.h"
#include "game/guests/Taxi.h"
#include "engine/tween/PathMover.h"
#include "game/guests/musteri.h"
#include "game/day/SaatKontrol.h"

#include "BenchGameScene.h"

namespace {

void BM_GuestsFrame(benchmark::State& state) {
    bench::GameScene game;
    if (!game.Ready(state)) return;
    eng::Engine& engine = game.engine;
    eng::Scene& scene = engine.scene();
    auto* mk = scene.FindObjectOfType<MusteriKontrol>();
    if (!mk || !scene.FindObjectOfType<SaatKontrol>()) {
        state.SkipWithError("no queue or clock in the game scene");
        return;
    }
    mk->taksiGondermeAraligi = 1e9f;  // the scene's own dispatch stays out of the measurement
    engine.Advance(0.5f);
    // Three booked guests walking to rooms on the upper floor, then a full queue.
    const size_t duraklar = mk->allMusteriDurPoint.size();
    for (int i = 0; i < 3; ++i) {
        ++mk->gelenTaksiSayisi;
        mk->TaksidenIndir();
        eng::GameObject* oda = scene.Find("Oda_" + std::to_string(10 + i));
        mk->BirsonrakiMusteriyeGec(oda, 10 + i);
    }
    for (size_t i = 0; i < duraklar; ++i) {
        ++mk->gelenTaksiSayisi;
        mk->TaksidenIndir();
    }
    // A taxi on a long road, so it is still driving when the measurement ends.
    eng::GameObject* taksi = eng::Instantiate(mk->taksiPrefab, mk->taksiSpawnPoint->transform().position());
    if (auto* y = taksi->GetComponent<eng::PathMover>()) y->duration = 1e6f;
    engine.Advance(1.0f);

    for (auto _ : state) engine.Step(1.0f / 60.0f);

    int yuruyen = 0;
    for (musteri* m : scene.FindObjectsOfType<musteri>()) yuruyen += m->checkinOdaID >= 0;
    state.counters["queued"] = double(mk->allBekleyenMusteri.size());
    state.counters["walkingToRooms"] = yuruyen;
    state.counters["taxis"] = double(scene.FindObjectsOfType<Taxi>().size());
}

}  // namespace

// 1,200 frames: 20 s of game time, before the walking guests reach their rooms.
BENCHMARK(BM_GuestsFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
