/*
 * Builds a small reception world in code and gives the guest tests short ways to drive it.
 * BaslatMisafir has to come first: it sets up analytics, the base state scene, the screens, the
 * queue and the payment panel, bakes the navigation and fills the pointers that the other helpers
 * use. After that OdaHazirla makes rooms bookable, and guests arrive either by taxi as time is
 * advanced or at once through MisafirGelsin. The guest and taxi prefabs are functions that run at
 * each spawn, so each guest and taxi is a fresh object.
 */
#pragma once
// The game-state scene plus the guest side built in code: a queue with three stop points, a taxi
// that reaches its drop-off in 2 s, guests walking a flat floor,
// the reception screen, the payment terminal and the notice line, on a plain navigable floor.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/gfx/WorldText.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIBuilder.h"
#include "game/guests/Income.h"
#include "game/guests/MusteriKontrol.h"
#include "game/guests/OdemePNL.h"
#include "game/guests/PC_Kontrol.h"
#include "game/guests/Taxi.h"
#include "engine/tween/PathMover.h"
#include "game/guests/musteri.h"
#include "game/rooms/Kapi.h"
#include "game/services/Analitik.h"
#include "game/services/AnalyticsService.h"
#include "game/state/StateFixture.h"
#include "game/ui/TutorialKontrol.h"

namespace guesttest {

using namespace statetest;

inline eng::SpriteRef Resim(const char* ad) {
    // Each call makes its own object, so the tests can tell the button pictures apart although
    // they are all 1 by 1.
    return std::make_shared<eng::Sprite>(ad, 1, 1);
}

// The pointers below refer to objects owned by the scene: they are null until BaslatMisafir runs
// and must not be used once that scene is gone. `engine`, `dc` and `ui` come from the base
// fixture.
class GuestFixture : public StateFixture {
protected:
    // Room ids run from 0 to 3, and the reception screen gets one button for each.
    static constexpr int kOda = 4;

    void TearDown() override {
        // The base goes first, while the fake service is still installed; the static pointer is
        // cleared before the fake is destroyed with the fixture.
        StateFixture::TearDown();
        Analitik::SetServiceForTests(nullptr);
    }

    // The integer parameter `ad` of the last event named `olay`.
    std::optional<int64_t> OlayParametresi(const std::string& olay, const std::string& ad) const {
        // Searches from the newest event back and stops at the first one with the name. If that
        // event lacks the parameter or holds another type the result is empty; an older event is
        // not consulted.
        for (auto it = analitikServisi.events.rbegin(); it != analitikServisi.events.rend(); ++it) {
            if (it->name != olay) continue;
            const AnalyticsParameter* p = FakeAnalyticsService::Param(*it, ad);
            if (const auto* v = p ? std::get_if<int64_t>(&p->value) : nullptr) return *v;
            return std::nullopt;
        }
        return std::nullopt;
    }

    void BaslatMisafir(int durakSayisi = 3) {
        // Installed before the Analitik component exists, so it has the fake to report to from the
        // start.
        Analitik::SetServiceForTests(&analitikServisi);
        eng::Scene& s = engine->scene();
        s.BeginBuild();
        analitik = s.CreateGameObject("Analitik")->AddComponent<Analitik>();
        s.EndBuild();
        // The base fixture hands over its UIKontrol while it builds, which is the moment to add
        // the canvas and the sliding PC panel. Everything below relies on `canvas` having been set
        // here.
        Baslat(kOda, [this](UIKontrol& u) {
            canvas = &eng::UI::CreateCanvas("HUD")->transform();
            u.PC_PNL = eng::UI::CreatePanel(canvas, "PC_PNL", eng::Anchors::Stretch(), eng::Colors::white)
                           ->GetComponent<eng::RectTransform>();
        });
        s.BeginBuild();
        // Past the tutorial unless a test stores a step: a fresh store would start it at step 0.
        if (!eng::Prefs::HasKey(TutorialKontrol::kTutorialNo)) eng::Prefs::SetInt(TutorialKontrol::kTutorialNo, -1);
        tutorial = s.CreateGameObject("TutorialKontrol")->AddComponent<TutorialKontrol>();
        tutorial->bilgi_txt = eng::UI::CreateText(canvas, "bilgi_txt", "", 20, eng::Anchors::Stretch());

        eng::GameObject* zemin = s.CreateGameObject("Floor");
        // Half of the 0.5 thickness lies above the centre, so the walking surface is at height 0,
        // where the stops and the spawn points are.
        zemin->transform().SetPosition({0, -0.25f, 0});
        zemin->AddComponent<eng::BoxCollider>()->SetSize({60, 0.5f, 40});
        zemin->AddComponent<eng::NavWalkable>();

        kuyruk = s.CreateGameObject("MusteriKontrol")->AddComponent<MusteriKontrol>();
        for (int i = 0; i < durakSayisi; ++i) {
            eng::GameObject* d = s.CreateGameObject("Stop_" + std::to_string(i));
            // Stop 0 is the front at z = 8, then come 7 and 6, so a higher index stands further
            // from the computer at z = 10. With a count of 0 the list stays empty.
            d->transform().SetPosition({0, 0, 8.0f - i});
            kuyruk->allMusteriDurPoint.emplace_back(d);
        }
        eng::GameObject* sp = s.CreateGameObject("GuestSpawn");
        // Behind the last of three stops, so a new guest walks forward in +z to any of them.
        sp->transform().SetPosition({0, 0, 3});
        kuyruk->musteriSpawnPoint = sp;
        eng::GameObject* tp = s.CreateGameObject("TaxiSpawn");
        // The same place as the first point of the taxi's path in TaksiPrefab.
        tp->transform().SetPosition({-20, 0, -9});
        kuyruk->taksiSpawnPoint = tp;
        kuyruk->musteriPrefab = MisafirPrefab();
        kuyruk->taksiPrefab = TaksiPrefab();

        pcObj = s.CreateGameObject("PC");
        pcObj->tag = "pc";
        // Straight ahead of the stops, so a guest that faces the computer looks along +z. A test
        // compares the guest's forward direction with that axis.
        pcObj->transform().SetPosition({0, 1, 10});
        pc = pcObj->AddComponent<PC_Kontrol>();
        for (int i = 0; i < kOda; ++i) {
            eng::Button* b = eng::UI::CreateButton(canvas, "allOdaBTN_" + std::to_string(i), std::to_string(i + 1),
                                                   eng::Anchors::At({0, 1}, {100.0f + 120 * i, -100}, {100, 100}),
                                                   eng::Colors::white, {}, 20);
            // Has to be created right after the button: the tests reach the lock graphic as the
            // button's second child, children()[1].
            eng::UI::CreatePanel(&b->transform(), "kilitGrafik", eng::Anchors::Stretch(), eng::Colors::black);
            // The list index is the room id, while the label counts from 1: room id 1 is shown as
            // "2".
            pc->allOdaBTN.emplace_back(b->GetComponent<eng::Image>());
        }
        auto etiket = [&](const char* ad) { return eng::UI::CreateText(canvas, ad, "", 20, eng::Anchors::Stretch()); };
        pc->name_txt = etiket("name_txt");
        pc->room_txt = etiket("room_txt");
        pc->day_txt = etiket("day_txt");
        pc->odaFiyat_txt = etiket("odaFiyat_txt");
        pc->odaFiyatGunluk_txt = etiket("odaFiyatGunluk_txt");
        pc->bosButonGrafik = Resim("bos");
        pc->doluButonGrafik = Resim("dolu");
        pc->kirliButonGrafik = Resim("kirli");
        pc->eksikButonGrafik = Resim("eksik");
        pc->secilenButonGrafik = Resim("secilen");
        pc->kilitliButonGrafik = Resim("kilitli");
        pc->checkInBTN = eng::UI::CreateButton(canvas, "CheckInBTN", "Check In", eng::Anchors::Stretch(),
                                                eng::Colors::white, {}, 20);

        eng::RectTransform* panel =
            eng::UI::CreatePanel(canvas, "OdemePNL", eng::Anchors::Stretch(), eng::Colors::white)
                ->GetComponent<eng::RectTransform>();
        // Starts in the hidden position; a height of 0 means that the panel is on screen.
        panel->anchoredPosition.y = OdemePNL::kGizliY;
        odeme = panel->gameObject()->AddComponent<OdemePNL>();
        // The order is the payment type used throughout: index 0 is card, index 1 is cash.
        for (const char* v : {"Card", "Cash"}) {
            eng::GameObject* g = eng::UI::CreateRect(&panel->transform(), v, eng::Anchors::Stretch())->gameObject();
            odeme->allOdemeYontemi.emplace_back(g);
        }
        odeme->POS_total_txt = etiket("POS_total_txt");
        odeme->PC_krediTotal_txt = etiket("PC_krediTotal_txt");
        odeme->PC_nakitTotal_txt = etiket("PC_nakitTotal_txt");
        odeme->nakitReceived_txt = etiket("nakitReceived_txt");
        odeme->nakitChange_txt = etiket("nakitChange_txt");
        odeme->nakitGiving_txt = etiket("nakitGiving_txt");
        odeme->pcOyunLogo = eng::UI::CreateRect(canvas, "Logo", eng::Anchors::Stretch())->gameObject();
        odeme->yanlisTutarInfo = eng::UI::CreateRect(canvas, "YanlisTutar", eng::Anchors::Stretch())->gameObject();
        odeme->yanlisTutarInfo->SetActive(false);
        s.EndBuild();
        // Baking comes after the build has ended, when the floor is complete; guests need the
        // result to walk to their stops.
        EXPECT_TRUE(engine->GetSystem<eng::NavWorld>().Bake());
        // One frame passes before the test takes over, so its own waits begin 1/60 s into the
        // scene's time.
        engine->Step(1.0f / 60.0f);
    }

    // Room `id` free with a bed and a toilet at `gunluk` coins a day (stars 150 / 10 = 15 of it).
    void OdaHazirla(int id, int gunluk = 40) {
        ODA& r = dc->allOda[id];
        r.odaKilitli = false;
        r.odaBos = true;
        r.allEsyaID = {0, 1};
        // The item lists run in parallel: entry i of each describes the same item, so they must
        // keep equal lengths.
        r.allEsyaPosition = {glm::vec3(0), glm::vec3(0)};
        r.allEsyaRotation = {glm::quat(1, 0, 0, 0), glm::quat(1, 0, 0, 0)};
        r.allEsyaOrderID = {-1, -1};
        // The 15 that the stars add is taken off first: for 40 a day the stored value is 25, for
        // 75 it is 60.
        r.odaDegeri = gunluk - 15;
        // Setting the fields does not redraw the button; this call does, which is why
        // BaslatMisafir must have created `pc`.
        pc->DegerleriAta(r);
    }

    eng::PrefabRef MisafirPrefab() {
        return std::make_shared<eng::Prefab>(eng::Prefab{"Guest", [](eng::Scene& s, eng::Transform* parent) {
            eng::GameObject* go = s.CreateGameObject("Guest", parent);
            go->SetLayer(10);
            // Added before musteri, so the agent is already on the object when the guest component
            // arrives.
            go->AddComponent<eng::NavAgent>();
            auto* m = go->AddComponent<musteri>();
            auto cocuk = [&](eng::GameObject* p, const std::string& ad) {
                return s.CreateGameObject(ad, &p->transform());
            };
            m->man = cocuk(go, "Man");
            m->women = cocuk(go, "Woman");
            // Three bodies for each look, all left switched on here; picking a single one to show
            // is up to musteri.
            for (int i = 0; i < 3; ++i) {
                m->allMusteriMan.emplace_back(cocuk(m->man.get(), "Man_" + std::to_string(i)));
                m->allMusteriWomen.emplace_back(cocuk(m->women.get(), "Woman_" + std::to_string(i)));
            }
            m->isim_txt = cocuk(go, "NameLabel")->AddComponent<eng::WorldText>();
            m->allkrediCardOBJ.emplace_back(cocuk(go, "Card"));
            m->allParaOBJ.emplace_back(cocuk(go, "Money"));
            // Card and money start hidden, so a test that sees one of them knows that the payment
            // step showed it.
            m->allkrediCardOBJ[0]->SetActive(false);
            m->allParaOBJ[0]->SetActive(false);
            return go;
        }});
    }

    eng::PrefabRef TaksiPrefab() {
        // The arriving taxi's function captures this prefab by value, so the shared pointer keeps
        // it alive until the taxi needs it.
        auto giden = std::make_shared<eng::Prefab>(eng::Prefab{"TaxiLeaving", [](eng::Scene& s, eng::Transform* p) {
            eng::GameObject* go = s.CreateGameObject("TaxiLeaving", p);
            go->AddComponent<eng::AudioSource>();
            return go;
        }});
        return std::make_shared<eng::Prefab>(eng::Prefab{"TaxiArriving", [this, giden](eng::Scene& s, eng::Transform* p) {
            // Counts taxis when they are spawned, about 2 s before their guest gets out. The
            // function captures `this`, so it must not run after the fixture is gone.
            ++gonderilenTaksi;
            eng::GameObject* go = s.CreateGameObject("TaxiArriving", p);
            auto* y = go->AddComponent<eng::PathMover>();
            // 20 units in 2 s, ending level with the guest spawn point in x.
            y->points = {{-20, 0, -9}, {0, 0, -9}};
            y->duration = 2.0f;
            auto* t = go->AddComponent<Taxi>();
            t->pt = y;
            t->aracSesi = go->AddComponent<eng::AudioSource>();
            t->geriDonusTaxiPrefab = giden;
            return go;
        }});
    }

    // Drops the next guest at once, as an arriving taxi does, and lets it walk to its stop point.
    musteri* MisafirGelsin() {
        // No taxi was sent for this guest, so the count is raised by hand; a booking lowers it by
        // one again.
        ++kuyruk->gelenTaksiSayisi;
        kuyruk->TaksidenIndir();
        musteri* m = MusteriKontrol::Ajan(kuyruk->allBekleyenMusteri.back());
        // Waits at most 600 frames, which is 10 s of game time, and returns the guest even if it
        // has not arrived by then. The frames drive the whole engine, so other timers run on as
        // well.
        for (int i = 0; i < 600 && m && !m->MusteriDurmaNoktasinaUlastiMi(); ++i) engine->Step(1.0f / 60.0f);
        return m;
    }

    std::string Bildirim() const { return tutorial->bilgi_txt->text; }
    void Ilerle(float saniye) { engine->Advance(saniye); }

    FakeAnalyticsService analitikServisi;
    Analitik* analitik = nullptr;
    TutorialKontrol* tutorial = nullptr;
    MusteriKontrol* kuyruk = nullptr;
    PC_Kontrol* pc = nullptr;
    OdemePNL* odeme = nullptr;
    eng::GameObject* pcObj = nullptr;
    eng::Transform* canvas = nullptr;
    // BaslatMisafir does not reset it; it starts at 0 because gtest makes a new fixture object for
    // each test.
    int gonderilenTaksi = 0;
};

}  // namespace guesttest
