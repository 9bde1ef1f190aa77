// Loading both scenes headless from a cold cache: parse, build, wake, and the game scene's navmesh bake.
#include <filesystem>

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "content/Loader.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"

#include <spdlog/spdlog.h>

#include "BenchSaveFolder.h"

namespace {

using bench::SaveFolder;

void BM_LoadBothScenes(benchmark::State& state) {
    spdlog::set_level(spdlog::level::err);
    SaveFolder saves;
    content::SetDataRoot(HOTEL_SOURCE_DIR "/data");
    for (auto _ : state) {
        content::SetDataRoot(HOTEL_SOURCE_DIR "/data");  // drops the cache: every round parses from disk
        eng::Engine engine;
        content::RegisterScenes(engine);
        if (!engine.LoadSceneNow(0) || !engine.LoadSceneNow(1)) state.SkipWithError("a scene failed to load");
        state.counters["objects"] = double(engine.scene().objectCount());
        state.counters["navPolys"] = engine.GetSystem<eng::NavWorld>().polygonCount();
        state.counters["bakeMs"] = engine.GetSystem<eng::NavWorld>().lastBakeMilliseconds();
    }
}
BENCHMARK(BM_LoadBothScenes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A furniture prefab instantiated from its parsed data (what placing an item costs).
void BM_InstantiateBed(benchmark::State& state) {
    spdlog::set_level(spdlog::level::err);
    eng::Engine engine;
    content::SceneLoader loader(std::filesystem::path(HOTEL_SOURCE_DIR "/data"));
    eng::PrefabRef bed = loader.LoadPrefab("prefabs/items.json#item_000");
    for (auto _ : state) {
        eng::GameObject* go = eng::Instantiate(bed);
        engine.scene().DestroyImmediate(go);
    }
}
BENCHMARK(BM_InstantiateBed)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
