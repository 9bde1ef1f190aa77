/*
 * Brings a room in line with its saved record and plays its cleaning animations. LoadData sets the
 * signs, the entrance and, at game start, builds the saved furniture and rubbish. Beds and rubbish
 * are kept in lists that later cleaning works through: TumCopleriTemizle removes the rubbish, then
 * starts the routines that smooth the beds and open the curtains. OdaGirisi passes trigger entries
 * on to its room, which makes itself the current one and shows the checklist if dirty.
 */
#include "game/rooms/Oda.h"

#include <spdlog/spdlog.h>

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "game/guests/PC_Kontrol.h"
#include "game/rooms/CopTorbasiPNL.h"
#include "game/rooms/cop.h"
#include "game/rooms/esya.h"
#include "game/state/AllEsyaKontrol.h"
#include "game/state/DataController.h"

namespace {

void Goster(const eng::Ref<eng::GameObject>& o, bool acik) {
    if (eng::GameObject* go = o.get()) go->SetActive(acik);
}

// An object marked for destruction can still be reached through its reference, so a null check
// alone is not enough.
bool Yasiyor(const eng::GameObject* go) {
    return go && !go->destroyPending();
}

}  // namespace

// Prefers the controller's record for this room and falls back to the one last loaded when there
// is no controller or the id is out of range.
const ODA* Oda::KontrolcudekiKayit() const {
    if (const DataController* dc = DataController::instance.get())
        if (odaID >= 0 && static_cast<size_t>(odaID) < dc->allOda.size()) return &dc->allOda[odaID];
    return gelenVeri;
}

void Oda::LoadData(ODA& veri, bool oyunAcilisiMi) {
    // Only the address is kept, so the record must outlive its use here.
    gelenVeri = &veri;
    if (veri.odaKilitli) {
        Goster(tahtalar, true);
        Goster(odaTemizleYazisi, false);
        Goster(odaDoluYazisi, false);
    } else if (veri.odaKirli) {
        Goster(odaTemizleYazisi, true);
        Goster(odaDoluYazisi, false);
        Goster(tahtalar, false);
        PerdeyiAcKapat(false);
    } else {
        Goster(tahtalar, false);
        Goster(odaTemizleYazisi, false);
        Goster(odaDoluYazisi, veri.odaDolu);
    }
    odaID = veri.odaID;
    // The entrance becomes a passable trigger only for a room that is unlocked, unoccupied and
    // without a cleaner; any one of these turns it solid.
    OdayaGirilsinMi(!(veri.odaDolu || veri.odaKilitli || veri.OdadaTemizlikciVar()));
    if (PC_Kontrol* pc = eng::FindObjectOfType<PC_Kontrol>(/*includeInactive=*/true)) pc->DegerleriAta(veri);
    // Building adds new objects and clears none, so running it on a later refresh would double the
    // furniture.
    if (oyunAcilisiMi) ObjeleriYerlestir(veri);
}

void Oda::ObjeleriYerlestir(const ODA& veri) {
    const AllEsyaKontrol* katalog = AllEsyaKontrol::instance.get();
    if (!katalog) {
        spdlog::error("Room {}: no catalog; saved furniture and rubbish not built", veri.odaID);
        return;
    }
    for (size_t i = 0; i < veri.allEsyaID.size(); ++i) {
        const ESYA* e = katalog->FindItem(veri.allEsyaID[i]);
        if (!e || !e->esyaPrefab) continue;  // the record keeps ids without an entry
        // The position and rotation lists may be shorter than the id list; an item without an
        // entry stands at the origin, unrotated.
        const glm::vec3 pos = i < veri.allEsyaPosition.size() ? veri.allEsyaPosition[i] : glm::vec3(0.0f);
        const glm::quat rot = i < veri.allEsyaRotation.size() ? veri.allEsyaRotation[i] : glm::quat(1, 0, 0, 0);
        eng::GameObject* go = eng::Instantiate(e->esyaPrefab, pos, rot);
        if (!go) {
            spdlog::error("Room {}: item {} could not be built", veri.odaID, e->esyaID);
            continue;
        }
        esya* es = go->GetComponent<esya>();
        if (!es) es = go->AddComponent<esya>();
        es->esyaID = e->esyaID;
        es->SetOdaID(veri.odaID, true);
        es->yildizDegeri = e->yildizDegeri;
        // Items with blend shapes are treated as beds. The bed is listed first because
        // YatagiKirlet works on the list, so beds added earlier are set again too.
        if (!es->allBlend.empty()) {
            OdayaYatakEkle(es);
            const ODA* r = KontrolcudekiKayit();
            if (r && !r->yatakTemizlendiMi) YatagiKirlet();
        }
    }
    for (int32_t n = 0; n < veri.allCopMiktari; ++n) {
        eng::GameObject* sp = copSpawnPos.get();
        eng::GameObject* go = katalog->copPrefab
                                  ? eng::Instantiate(katalog->copPrefab, sp ? sp->transform().position() : glm::vec3(0.0f))
                                  : nullptr;
        if (!go) {
            spdlog::error("Room {}: rubbish could not be built", veri.odaID);
            // The remaining rounds would use the same prefab, so the loop ends with one error
            // instead of repeating it.
            break;
        }
        if (cop* c = go->GetComponent<cop>(); c && sp) c->Yerlestir(sp->transform());
        CopEkle(go);
    }
}

void Oda::OdayaYatakEkle(esya* esy) {
    if (esy) yatakListesi.emplace_back(esy);
}

void Oda::YatagiKirlet() {
    for (const auto& r : yatakListesi) {
        esya* y = r.get();
        if (!y || !Yasiyor(y->gameObject())) continue;
        y->BlendAgirligi(100.0f);
        Goster(y->ok, true);
    }
}

void Oda::YatagiDuzelt() {
    if (yatakListesi.empty()) return;
    StartRoutine(YatakDuzeltRutini());
}

eng::Routine Oda::YatakDuzeltRutini() {
    float w = 100.0f;
    // The weight is written before the test, so the final value at or below 0 still reaches the
    // beds. No list iterator is held across the wait, so beds may be added meanwhile.
    do {
        w -= kAdim;
        for (const auto& r : yatakListesi) {
            esya* y = r.get();
            if (!y || !Yasiyor(y->gameObject())) continue;
            y->BlendAgirligi(w);
            Goster(y->ok, false);
        }
        co_await eng::Wait(kAdimSuresi);
    } while (w > 0.0f);
}

void Oda::PerdeyiAcKapat(bool durum) {
    if (allPerde.empty()) return;
    const eng::MeshRenderer* ilk = allPerde.front().get();
    // The first curtain speaks for all of them: 0 is closed and 100 is open. A weight in between
    // means they are moving, and a missing curtain gives -1; both match neither case, so the call
    // does nothing.
    const float w = ilk ? ilk->GetBlendShapeWeight(0) : -1.0f;
    if (durum) {
        if (w != 0.0f) return;
        for (const auto& ok : allPerdeOk)
            if (eng::GameObject* o = ok.get(); o && o->activeSelf()) o->SetActive(false);
    } else {
        const ODA* r = KontrolcudekiKayit();
        // Curtains the record counts as opened stay open, even when a dirty room is loaded again.
        if (w != 100.0f || (r && r->perdeAcildiMi)) return;
        for (const auto& ok : allPerdeOk)
            if (eng::GameObject* o = ok.get(); o && !o->activeSelf()) o->SetActive(true);
    }
    StartRoutine(PerdeRutini(durum));
}

eng::Routine Oda::PerdeRutini(bool ac) {
    // Whole steps, so the last one lands exactly on 100 or 0.
    for (int adim = 1; adim <= 25; ++adim) {
        // With 25 steps covering 100, a step is 4: opening writes 4, 8 and so on up to 100,
        // closing 96, 92 and so on down to 0.
        const float w = ac ? kAdim * adim : 100.0f - kAdim * adim;
        for (const auto& p : allPerde)
            if (eng::MeshRenderer* mr = p.get()) mr->SetBlendShapeWeight(0, w);
        co_await eng::Wait(kAdimSuresi);
    }
}

void Oda::OdayaGirilsinMi(bool durum) {
    if (eng::Collider* c = odaSalonCollider.get()) c->SetTrigger(durum);
}

void Oda::CopEkle(eng::GameObject* copObj) {
    if (copObj) allOdadakiCopler.emplace_back(copObj);
}

void Oda::TumCopleriTemizle() {
    for (const auto& r : allOdadakiCopler) {
        eng::GameObject* go = r.get();
        if (!Yasiyor(go)) continue;
        // Rubbish with a cop component is removed through its own Sil; other objects are destroyed
        // directly.
        if (cop* c = go->GetComponent<cop>())
            c->Sil();
        else
            eng::Destroy(go);
    }
    allOdadakiCopler.clear();
    YatagiDuzelt();
    PerdeyiAcKapat(true);
}

void Oda::GirisTetiklendi(eng::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    DataController* dc = DataController::instance.get();
    if (!dc) return;
    // Set for clean rooms as well; the dirty check below decides only about the checklist.
    dc->IslemdekiOdayiAta(odaID);
    const ODA* r = KontrolcudekiKayit();
    if (r && r->odaKirli)
        if (CopTorbasiPNL* pnl = eng::FindObjectOfType<CopTorbasiPNL>(/*includeInactive=*/true))
            pnl->CopTorbalariniGoster(odaID);
}

void OdaGirisi::Awake() {
    // An Oda assigned in the scene is kept; otherwise the search goes up through the parents.
    if (!oda) oda = gameObject()->GetComponentInParent<Oda>();
}

void OdaGirisi::OnTriggerEnter(eng::Collider& other) {
    if (Oda* o = oda.get()) o->GirisTetiklendi(other);
}

// A room without a GuestPoint child offers its own object, so the result is not null.
eng::GameObject* Oda::GuestPoint() const {
    if (eng::Transform* p = transform().Find("GuestPoint")) return p->gameObject();
    return gameObject();
}

REGISTER_COMPONENT(Oda, [](auto& f) {
    f.Field("odaID", &Oda::odaID);
    f.Field("odaSalonCollider", &Oda::odaSalonCollider);
    f.Field("copSpawnPos", &Oda::copSpawnPos);
    f.Field("odaDoluYazisi", &Oda::odaDoluYazisi);
    f.Field("odaTemizleYazisi", &Oda::odaTemizleYazisi);
    f.Field("tahtalar", &Oda::tahtalar);
    f.Field("allPerde", &Oda::allPerde);
    f.Field("allPerdeOk", &Oda::allPerdeOk);
});
REGISTER_COMPONENT(OdaGirisi, [](auto& f) { f.Field("oda", &OdaGirisi::oda); });
