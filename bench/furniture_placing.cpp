// One frame of game logic while an item is being placed in a room that already holds 30 pieces: the
// candidate following the view centre (its ray and tween), the placed pieces, the player's components
// and the room objects. Physics, tweens and rendering are measured elsewhere.
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "BenchGameScene.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/Tween.h"
#include "game/ordering/Canta.h"
#include "game/rooms/Oda.h"
#include "game/rooms/esya.h"
#include "game/state/AllEsyaKontrol.h"
#include "game/state/DataController.h"
#include "game/ui/UIKontrol.h"

namespace {

void BM_PlacingFrame_RoomWith30Pieces(benchmark::State& state) {
    bench::GameScene game;
    if (!game.Ready(state)) return;
    eng::Engine& engine = game.engine;
    DataController* dc = DataController::instance.get();
    AllEsyaKontrol* k = AllEsyaKontrol::instance.get();
    eng::GameObject* oda = engine.scene().Find("Hotel");
    for (const char* step : {"Rooms", "Oda_0"}) oda = oda ? oda->transform().Find(step)->gameObject() : nullptr;
    if (!dc || !k || !oda || k->allEsya.size() < 30) {
        state.SkipWithError("no room 0 or catalog");
        return;
    }
    ODA& r = dc->allOda[0];
    r.odaKilitli = false;
    r.odaBos = true;
    for (int i = 0; i < 30; ++i) {
        const ESYA& e = k->allEsya[i];
        r.allEsyaID.push_back(e.esyaID);
        r.allEsyaOrderID.push_back(-1);
        r.allEsyaPosition.push_back(
            oda->transform().TransformPoint({float(i % 6) * 0.5f - 2.2f, 0.0f, 3.0f + float(i / 6) * 0.7f}));
        r.allEsyaRotation.push_back(glm::quat(1, 0, 0, 0));
    }
    dc->OdaKaydet(r);
    if (Oda* o = dc->allOdaOBJ[0].get()) o->LoadData(r, true);
    dc->IslemdekiOdayiAta(0);
    dc->CantayaEsyaEkle(3);
    eng::GameObject* player = engine.scene().Find("Player");
    // On the room's floor, facing into the room.
    const glm::vec3 ayak = oda->transform().TransformPoint({-1.0f, 0.0f, 1.5f});
    player->transform().SetPosition({ayak.x, player->transform().position().y, ayak.z});
    player->transform().SetRotation(oda->transform().rotation());
    UIKontrol* ui = eng::FindObjectOfType<UIKontrol>(true);
    ui->cantadakiButonTiklanirligi = true;
    cantaBTN* slot = eng::FindObjectOfType<cantaBTN>(true);
    if (!slot) {
        state.SkipWithError("no bag slot");
        return;
    }
    slot->DegerAta(3);
    slot->ButonTiklamaOlayi();
    engine.Advance(0.3f);

    std::vector<eng::Component*> work;
    for (eng::Component* c : player->GetComponentsInChildren<eng::Component>())
        if (c->wantsUpdate()) work.push_back(c);
    for (esya* e : engine.scene().FindObjectsOfType<esya>())
        if (e->wantsUpdate()) work.push_back(e);
    for (Oda* o : engine.scene().FindObjectsOfType<Oda>())
        if (o->wantsUpdate()) work.push_back(o);
    state.counters["pieces"] = double(engine.scene().FindObjectsOfType<esya>().size());
    for (auto _ : state)
        for (eng::Component* c : work) c->Update();
    eng::GameObject* aday = engine.scene().Find(esya::kAdayAdi);
    state.counters["candidate"] = aday ? 1.0 : 0.0;
    // 1 while the candidate follows a surface (its follow tween runs).
    state.counters["following"] = eng::Tweens::IsTweening(esya::kTween) ? 1.0 : 0.0;
}
BENCHMARK(BM_PlacingFrame_RoomWith30Pieces)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
