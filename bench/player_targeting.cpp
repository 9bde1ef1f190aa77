// One frame of the player's own work in the game scene: walking, targeting (the door-reach and the
// view-centre ray, the context buttons) and the 14 room objects, which have no per-frame work of
// their own. The rest of the frame (guests, physics step, rendering) is measured elsewhere.
#include <filesystem>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"
#include "game/player/Etkilesim.h"
#include "game/rooms/Oda.h"

#include "BenchGameScene.h"

namespace {

// The player's components and the room objects, in scene order, as the frame's Update pass runs them.
std::vector<eng::Component*> PlayerAndRooms(eng::Scene& scene) {
    std::vector<eng::Component*> out;
    if (eng::GameObject* p = scene.Find("Player"))
        for (eng::Component* c : p->GetComponentsInChildren<eng::Component>())
            if (c->wantsUpdate()) out.push_back(c);
    for (Oda* o : scene.FindObjectsOfType<Oda>())
        if (o->wantsUpdate()) out.push_back(o);
    return out;
}

void Frame(benchmark::State& state, const char* lookAt) {
    bench::GameScene game;
    if (!game.Ready(state)) return;
    eng::Engine& engine = game.engine;
    eng::GameObject* player = engine.scene().Find("Player");
    if (lookAt) {
        // Stand 1.2 units before room 2's door, at eye level with it.
        eng::GameObject* door = engine.scene().Find("Hotel");
        for (const char* step : {"Rooms", "Oda_2", "DoorHinge", "Door"})
            door = door ? door->transform().Find(step)->gameObject() : nullptr;
        if (!door) {
            state.SkipWithError("no door of room 2");
            return;
        }
        const float y = player->transform().position().y;
        const glm::vec3 before = door->transform().TransformPoint({0.48f, 0.0f, -1.2f});
        const glm::vec3 centre = door->transform().TransformPoint({0.48f, 0.0f, 0.0f});
        player->transform().SetPosition({before.x, y, before.z});
        player->transform().LookAt({centre.x, y, centre.z});
    }
    engine.Advance(0.3f);
    std::vector<eng::Component*> work = PlayerAndRooms(engine.scene());
    state.counters["rooms"] = double(engine.scene().FindObjectsOfType<Oda>().size());
    for (auto _ : state)
        for (eng::Component* c : work) c->Update();
    Etkilesim* e = Etkilesim::instance.get();
    state.counters["target"] = e && e->islemdekiNesne ? 1.0 : 0.0;
}

void BM_PlayerFrame_AtLockedDoor(benchmark::State& state) {
    Frame(state, "door");
}
BENCHMARK(BM_PlayerFrame_AtLockedDoor)->Unit(benchmark::kMicrosecond);

void BM_PlayerFrame_InTheLobby(benchmark::State& state) {
    Frame(state, nullptr);
}
BENCHMARK(BM_PlayerFrame_InTheLobby)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
