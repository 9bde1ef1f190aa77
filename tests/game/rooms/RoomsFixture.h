/*
 * Builds a small hotel scene in memory for the room tests and gives them helpers to read it back.
 * SetUp installs the recording client, then a test calls Kur, which creates the shared objects and
 * lets the base fixture start the rooms, wiring the parts of each through a callback. Only after
 * that do the pointers to the panel, the tutorial and the wall, and helpers such as OdaObj and
 * YatakEkle, have something to work on. Results are read from three places: the scene objects, the
 * saved room files and the recorded events.
 */
#pragma once
// The state fixture with rooms that have their parts (entry collider, signs, two curtains with
// arrows, a rubbish point), a checklist panel, the tutorial, a staircase wall and a recording
// analytics client.
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/WorldText.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/rooms/CopTorbasiPNL.h"
#include "game/rooms/MerdivenKontrol.h"
#include "game/rooms/Oda.h"
#include "game/rooms/cop.h"
#include "game/rooms/esya.h"
#include "game/services/Analitik.h"
#include "game/state/SaveFormat.h"
#include "game/state/StateFixture.h"
#include "game/ui/TutorialKontrol.h"

namespace roomstest {

// One vertex with one blend shape: enough for weights.
inline eng::MeshRef BlendMesh() {
    // A new mesh is made on each call, so no two renderers share one.
    auto m = std::make_shared<eng::Mesh>();
    m->positions = {glm::vec3(0.0f)};
    m->blendShapes.push_back({"open", {glm::vec3(0.1f)}, {}});
    return m;
}

inline eng::MeshRenderer* BlendRenderer(eng::GameObject* go, float w) {
    auto* mr = go->AddComponent<eng::MeshRenderer>();
    // The mesh goes in before the weight, because index 0 refers to a blend shape of that mesh.
    mr->mesh = BlendMesh();
    mr->SetBlendShapeWeight(0, w);
    return mr;
}

inline eng::GameObject* Child(eng::GameObject* parent, const std::string& name) {
    return parent->scene()->CreateGameObject(name, &parent->transform());
}

class RoomsFixture : public statetest::StateFixture {
protected:
    void SetUp() override {
        StateFixture::SetUp();
        // Installed before Kur adds the Analitik component, so that events sent from start-up on
        // reach the fake.
        Analitik::SetServiceForTests(&analytics);
        eng::Screen::SetSize({1280, 720});
    }
    void TearDown() override {
        // The base is torn down while the fake is still installed; the pointer is cleared before
        // the fixture, which owns the fake, goes away.
        StateFixture::TearDown();
        Analitik::SetServiceForTests(nullptr);
    }

    // Builds the scene; `hazirla` runs on the UI controller before start-up.
    DataController* Kur(int odaSayisi = statetest::kOdaSayisi, std::function<void(UIKontrol&)> hazirla = {}) {
        eng::Scene& s = engine->scene();
        s.BeginBuild();
        s.CreateGameObject("Analitik")->AddComponent<Analitik>();
        // Past the tutorial unless a test stores a step: a fresh store would start it at step 0.
        if (!eng::Prefs::HasKey(TutorialKontrol::kTutorialNo)) eng::Prefs::SetInt(TutorialKontrol::kTutorialNo, -1);
        // The tutorial step has to be in the preferences before this component is added. A test
        // that wants another step stores the key before it calls Kur, and the check above leaves
        // that value alone.
        tutorial = s.CreateGameObject("TutorialKontrol")->AddComponent<TutorialKontrol>();
        auto* panel = s.CreateGameObject("CopTorbasiPNL");
        checklist = panel->AddComponent<CopTorbasiPNL>();
        pnlRect = Child(panel, "pnl")->AddComponent<eng::RectTransform>();
        // The panel starts at its hidden height, so a test can tell a panel that slid in (y is 0)
        // from one that never moved.
        pnlRect->anchoredPosition.y = CopTorbasiPNL::kGizliY;
        checklist->pnl = pnlRect;
        checklist->ortaKisim = Child(panel, "orta")->AddComponent<eng::RectTransform>();
        checklist->copOk = Child(panel, "copOk")->AddComponent<eng::Image>();
        checklist->perdeOk = Child(panel, "perdeOk")->AddComponent<eng::Image>();
        checklist->yatakOk = Child(panel, "yatakOk")->AddComponent<eng::Image>();
        auto* wall = s.CreateGameObject("StairWall");
        merdiven = wall->AddComponent<MerdivenKontrol>();
        merdivenYazi = Child(wall, "Label")->AddComponent<eng::WorldText>();
        merdiven->bilgi_txt = merdivenYazi;
        s.EndBuild();
        // The callback fills in the parts of one room. Its two loop passes add left, then right,
        // to both lists, so a curtain and its arrow share an index.
        return Baslat<Oda>(odaSayisi, std::move(hazirla), [this](Oda& o) {
            eng::GameObject* go = o.gameObject();
            auto* entry = Child(go, "EntryCollider")->AddComponent<eng::BoxCollider>();
            o.odaSalonCollider = entry;
            o.copSpawnPos = Child(go, "RubbishPoint");
            // Kept away from the room's origin, so rubbish built at the origin by mistake would
            // fail the distance check.
            o.copSpawnPos->transform().SetLocalPosition({0.5f, 0.0f, 3.0f});
            o.odaDoluYazisi = Child(go, "SignOccupied");
            o.odaTemizleYazisi = Child(go, "SignCleaning");
            o.tahtalar = Child(go, "Boards");
            for (const char* n : {"Curtain_L", "Curtain_R"}) {
                // Curtains start fully open at 100 with their arrows hidden.
                o.allPerde.emplace_back(BlendRenderer(Child(go, n), 100.0f));
                auto* ok = Child(go, std::string(n) + "_Arrow");
                ok->SetActive(false);
                o.allPerdeOk.emplace_back(ok);
            }
        });
    }

    Oda* OdaObj(int i) const { return dc->allOdaOBJ[i].get(); }
    // Reads the left curtain alone; a test that cares about the right one looks at allPerde[1]
    // itself.
    float Perde(int i) const { return OdaObj(i)->allPerde[0]->GetBlendShapeWeight(0); }

    // A bed in room `i`, as placement would leave it.
    esya* YatakEkle(int i, float w) {
        // The bed is created at the scene's root, not under the room. What ties the two together
        // is the OdayaYatakEkle call at the end.
        auto* go = engine->scene().CreateGameObject("Bed" + std::to_string(i));
        go->tag = "esya";
        go->SetLayer(12);
        go->AddComponent<eng::BoxCollider>();
        BlendRenderer(Child(go, "Bedding"), w);
        Child(go, "Arrow");
        // Added after the Bedding and Arrow children exist. This helper assigns none of its
        // fields, yet the bed test reads the arrow through bed->ok, so keep the children first.
        auto* e = go->AddComponent<esya>();
        OdaObj(i)->OdayaYatakEkle(e);
        return e;
    }

    // Catalog rubbish template: a "cop" object with its smoke.
    void CopSablonu() {
        // Call this before a room has to build rubbish. The build function captures nothing, so it
        // can run at any later time, once per piece.
        auto p = std::make_shared<eng::Prefab>();
        p->name = "Rubbish";
        p->build = [](eng::Scene& s, eng::Transform* parent) {
            auto* go = s.CreateGameObject("Rubbish", parent);
            go->tag = "cop";
            go->SetLayer(11);
            go->AddComponent<eng::BoxCollider>();
            auto* c = go->AddComponent<cop>();
            // The smoke begins as a child of the piece; the rubbish test checks that it has been
            // detached after landing.
            c->yesilDumanEfekti = Child(go, "GreenSmoke");
            return go;
        };
        katalog->copPrefab = p;
    }

    // The record of room `i` as its file holds it.
    ODA Dosya(int i) {
        // Reads what is on disk now, so pending saves must be finished first, as Ac in the unlock
        // tests makes sure.
        const std::string text = statetest::ReadText(OdaYolu(i));
        std::string err;
        auto r = DecodeOda(text, &err);
        EXPECT_TRUE(r) << err;
        // A file that can't be decoded marks the test as failed but lets it go on with a default
        // record.
        return r ? *r : ODA{};
    }

    std::vector<const FakeAnalyticsService::Event*> Olaylar(const std::string& name) const {
        // The result points into analytics.events. Clearing that list, or an event that makes it
        // grow, leaves the pointers dangling, so ask again after each action.
        std::vector<const FakeAnalyticsService::Event*> out;
        for (const auto& e : analytics.events)
            if (e.name == name) out.push_back(&e);
        return out;
    }
    static int64_t Int(const FakeAnalyticsService::Event& e, const char* name) {
        const auto* p = FakeAnalyticsService::Param(e, name);
        // A missing parameter gives -999, which then fails the comparison with a readable number.
        // A parameter that is present but not an integer makes std::get throw.
        return p ? std::get<int64_t>(p->value) : -999;
    }

    FakeAnalyticsService analytics;
    // These pointers are null until Kur has run, and the scene owns what they point to.
    TutorialKontrol* tutorial = nullptr;
    CopTorbasiPNL* checklist = nullptr;
    eng::RectTransform* pnlRect = nullptr;
    MerdivenKontrol* merdiven = nullptr;
    eng::WorldText* merdivenYazi = nullptr;
};

}  // namespace roomstest
