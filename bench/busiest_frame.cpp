// One frame of game logic in the busiest game scene, headless (nothing is drawn): all 14 rooms bought
// and furnished through their files, two of them dirty, a full lobby queue, the cleaner and the
// receptionist at work, a taxi and the delivery truck on the road, the clock running and the guidance
// markers following their targets.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/tween/PathMover.h"
#include "game/day/SaatKontrol.h"
#include "game/guests/MusteriKontrol.h"
#include "game/guests/Taxi.h"
#include "game/markers/KosedeIcon.h"
#include "game/ordering/SiparisKontrol.h"
#include "game/staff/YardimciAi.h"
#include "game/state/DataController.h"

#include "BenchGameScene.h"

namespace {

// Where the rooms stand (as in scenes/game/hotel.json) and whether they face the other way.
struct RoomPlace {
    glm::vec3 at;
    bool turned;
};
constexpr RoomPlace kRooms[14] = {
    {{-7.5f, 0, 15}, false}, {{-2.5f, 0, 15}, false}, {{2.5f, 0, 15}, false},  {{7.5f, 0, 15}, false},
    {{12.5f, 0, 15}, false}, {{-7.4f, 4, 15}, false}, {{-2.2f, 4, 15}, false}, {{3.0f, 4, 15}, false},
    {{8.2f, 4, 15}, false},  {{13.4f, 4, 15}, false}, {{-7.5f, 4, 12}, true},  {{-2.5f, 4, 12}, true},
    {{2.5f, 4, 12}, true},   {{7.5f, 4, 12}, true},
};

// A bed, a toilet and six more pieces on the room's floor, given in the room's own frame.
void WriteRoom(const std::filesystem::path& folder, int id, bool dirty) {
    struct Piece {
        int id;
        glm::vec3 local;
        float yaw;
    };
    const Piece pieces[] = {{0, {-0.6f, 0, 4.5f}, 0},  {41, {0.4f, 0, 6.2f}, 180}, {3, {-2.0f, 0, 5.2f}, 0},
                            {4, {-2.1f, 0, 3.2f}, 0},  {6, {0.1f, 0, 2.0f}, 0},    {8, {-2.0f, 0, 1.4f}, 90},
                            {12, {-1.0f, 0, 3.0f}, 0}, {17, {-0.3f, 0, 1.2f}, 45}};
    const RoomPlace& place = kRooms[id];
    const glm::quat facing = glm::angleAxis(glm::radians(place.turned ? 180.0f : 0.0f), glm::vec3(0, 1, 0));
    nlohmann::json r;
    r["odaID"] = id;
    for (const Piece& p : pieces) {
        const glm::vec3 w = place.at + facing * p.local;
        const glm::quat q = facing * glm::angleAxis(glm::radians(p.yaw), glm::vec3(0, 1, 0));
        r["allEsyaID"].push_back(p.id);
        r["allEsyaPosition"].push_back({{"x", w.x}, {"y", w.y}, {"z", w.z}});
        r["allEsyaRotation"].push_back({{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}});
        r["allEsyaOrderID"].push_back(-1);
    }
    r["allCopMiktari"] = dirty ? 1 : 0;
    r["perdeAcildiMi"] = !dirty;
    r["yatakTemizlendiMi"] = !dirty;
    r["odaKilitli"] = false;
    r["odaBos"] = !dirty;
    r["odaDolu"] = false;
    r["odaKirli"] = dirty;
    r["kalanGun"] = 0;
    r["odaDegeri"] = 29;
    r["satinAlmaDegeri"] = 100;
    r["satinAlmaYildizDegeri"] = 1;
    std::ofstream(folder / ("odaData_" + std::to_string(id) + ".json")) << r.dump();
}

void BM_BusiestFrame(benchmark::State& state) {
    bench::GameScene game([](const std::filesystem::path& saves) {
        for (int id = 0; id < 14; ++id) WriteRoom(saves, id, id >= 12);
    });
    if (!game.Ready(state)) return;
    eng::Engine& engine = game.engine;
    eng::Scene& scene = engine.scene();
    auto* mk = scene.FindObjectOfType<MusteriKontrol>();
    auto* siparis = scene.FindObjectOfType<SiparisKontrol>();
    if (!mk || !siparis || !scene.FindObjectOfType<SaatKontrol>()) {
        state.SkipWithError("no queue, order screen or clock in the game scene");
        return;
    }
    engine.Advance(0.5f);
    for (size_t i = 0; i < mk->allMusteriDurPoint.size(); ++i) {
        ++mk->gelenTaksiSayisi;
        mk->TaksidenIndir();
    }
    // A taxi on a long road, so it is still driving when the measurement ends.
    eng::GameObject* taksi = eng::Instantiate(mk->taksiPrefab, mk->taksiSpawnPoint->transform().position());
    if (auto* y = taksi->GetComponent<eng::PathMover>()) y->duration = 1e6f;
    // A delivery whose countdown is skipped: the truck drives in, slowly enough to stay on the road.
    KUTU kutu;
    kutu.item.push_back(CANTAITEM{});
    siparis->SiradakiKamyonuGonder(kutu);
    if (auto* kamyon = scene.FindObjectOfType<Kamyonet>())
        if (auto* yol = kamyon->GetComponent<eng::PathMover>()) yol->speed = 0.5f;
    if (auto* bar = scene.FindObjectOfType<KamyonBar>()) bar->SkipIt();
    engine.Advance(6.0f);  // both staff at work

    // What the measured frames start from.
    int markers = 0;
    for (KosedeIcon* k : scene.FindObjectsOfType<KosedeIcon>()) markers += k->gameObject()->activeInHierarchy();
    int furniture = 0, dirty = 0;
    for (const ODA& r : DataController::instance->allOda) {
        furniture += static_cast<int>(r.allEsyaID.size());
        dirty += r.odaKirli;
    }
    const Kamyonet* truck = scene.FindObjectOfType<Kamyonet>();
    state.counters["queued"] = double(mk->allBekleyenMusteri.size());
    state.counters["taxis"] = double(scene.FindObjectsOfType<Taxi>().size());
    state.counters["truckDriving"] = truck && truck->hazir;
    state.counters["staff"] = double(scene.FindObjectsOfType<YardimciAi>().size());
    state.counters["markersShown"] = markers;
    state.counters["pieces"] = furniture;
    state.counters["dirtyRooms"] = dirty;

    for (auto _ : state) engine.Step(1.0f / 60.0f);
}

}  // namespace

// 1,200 frames: 20 s of game time.
BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
