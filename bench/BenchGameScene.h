#pragma once
// The game scene from the repository's data, loaded headless for a benchmark.
#include <benchmark/benchmark.h>

#include "content/Loader.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"

namespace bench {

// False (and the benchmark skipped with a reason) when the scene does not build.
inline bool LoadGameScene(eng::Engine& engine, benchmark::State& state) {
    content::SetDataRoot(HOTEL_SOURCE_DIR "/data");
    content::RegisterScenes(engine);
    if (engine.LoadSceneNow(1)) return true;
    state.SkipWithError("the game scene failed to load");
    return false;
}

}  // namespace bench
