#pragma once
// The game scene loaded headless from the source tree's data, over a fresh data folder: what every
// frame benchmark starts from.
#include <filesystem>
#include <functional>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "BenchSaveFolder.h"
#include "content/Loader.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace bench {

struct GameScene {
    // `prepare` may write save files into the fresh folder before the scene loads them.
    explicit GameScene(const std::function<void(const std::filesystem::path& saves)>& prepare = {}) {
        if (prepare) prepare(saves.path);
        content::SetDataRoot(HOTEL_SOURCE_DIR "/data");
        eng::InputSystem::Get();
        content::RegisterScenes(engine);
        loaded = engine.LoadSceneNow(1);
    }
    // Skips the benchmark with a message when the scene did not load.
    bool Ready(benchmark::State& state) {
        if (!loaded) state.SkipWithError("the game scene failed to load");
        return loaded;
    }
    eng::Scene& scene() { return engine.scene(); }

    int quiet = Quiet();  // before the folder and the engine, which log as they open
    SaveFolder saves;
    eng::Engine engine;
    bool loaded = false;

    static int Quiet() {
        spdlog::set_level(spdlog::level::err);
        return 0;
    }
};

}  // namespace bench
