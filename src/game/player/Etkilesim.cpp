/*
 * Turns aiming and tapping into game actions. Update first handles a tap while a target from an
 * earlier frame is current, then casts a ray from the screen centre and lets the tag of the hit
 * object decide the new target and its button. islemdekiNesne and islemdekiNesneninAdi hold that
 * target and its tag, which some button handlers check before they act. A crate picked up by tap
 * is kept in islemdekiKasa, which both the cabinet view and the bin read. The cabinet and order
 * views raise flags on Move that stop walking until the matching leave method clears them.
 */
#include "game/player/Etkilesim.h"

#include <spdlog/spdlog.h>

#include "content/Registry.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/bar/BarKontrol.h"
#include "game/bar/Dolap.h"
#include "game/bar/Kasa.h"
#include "game/player/KameraKontrol.h"
#include "game/player/Move.h"
#include "game/player/Outline.h"
#include "game/guests/Income.h"
#include "game/rooms/Kapi.h"
#include "game/rooms/Performans.h"
#include "game/rooms/esya.h"
#include "game/rewards/odul.h"
#include "game/staff/YardimciAi.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/UIKontrol.h"

namespace {

constexpr float kTasimaSuresi = 0.5f;

// A store without the key reads as step 0, which keeps both the door purchase and the computer
// locked; -1 passes both of their checks.
int32_t TutorialNo() {
    return eng::Prefs::GetInt(TutorialKontrol::kTutorialNo, 0);
}

// The room id doubles as the index into allOda, so with four records only 0 to 3 give a pointer.
// Null covers a missing controller and ids outside that range, and callers must test for it.
const ODA* Kayit(int32_t odaID) {
    const DataController* dc = DataController::instance.get();
    if (!dc || odaID < 0 || static_cast<size_t>(odaID) >= dc->allOda.size()) return nullptr;
    return &dc->allOda[odaID];
}

// The current room's record as the controller holds it; none outside rooms.
const ODA* IcindekiOda() {
    const DataController* dc = DataController::instance.get();
    return dc && dc->islemdekiOda ? Kayit(dc->islemdekiOda->odaID) : nullptr;
}

esya* EsyaOf(eng::GameObject* go) {
    return go ? go->GetComponentInParent<esya>() : nullptr;
}

}  // namespace

// Sets one bit for each ignored layer and inverts the result. The default layers 8, 9, 10, 0 and
// 22 give 0x00400701, so the mask is 0xFFBFF8FE. The "& 31" keeps the shift within 32 bits, as a
// larger or negative shift would be undefined; repeated layers do no harm.
uint32_t Etkilesim::Maske(const int32_t (&katmanlar)[5]) {
    uint32_t bitler = 0;
    for (int32_t k : katmanlar) bitler |= 1u << (static_cast<uint32_t>(k) & 31u);
    return ~bitler;
}

void Etkilesim::Awake() {
    instance = this;
}

void Etkilesim::Start() {
    cam = eng::Camera::main();
    move = GetComponent<Move>();
}

UIKontrol* Etkilesim::UI() {
    if (!ui) ui = eng::FindObjectOfType<UIKontrol>(/*includeInactive=*/true);
    return ui.get();
}

void Etkilesim::Update() {
    if (isEsyaYerlestiriliyor || isPCBakiliyor) {
        TumButonlariGizle();
        IslemdekiNesneyiBosalt();
        // raycastEsya needs its own reset because releasing the target leaves it alone.
        raycastEsya.reset();
        return;
    }
    const int32_t katmanlar[5] = {layerToIgnore1, layerToIgnore2, layerToIgnore3, layerToIgnore4, layerToIgnore5};
    ignoreLayerMask = Maske(katmanlar);
    if (!cam) cam = eng::Camera::main();
    if (!cam) return;

    // Taps act only while something is targeted.
    if (islemdekiNesne) {
        // The target still comes from an earlier frame here, since the centre ray is cast further
        // down. Only the first touch counts, and only in its Began phase, so a finger held down
        // does not act again.
        const auto& touches = eng::InputSystem::Get().touches();
        if (!touches.empty() && touches.front().phase == eng::TouchPhase::Began) {
            // The tap has its own ray through the finger with no distance limit, so the object
            // acted on can differ from the outlined one and lie beyond rayDistance.
            const eng::Ray dokunma = cam->ScreenPointToRay(touches.front().position);
            eng::RaycastHit h;
            if (eng::Physics::Raycast(dokunma, eng::Physics::kInfinity, ignoreLayerMask, h)) DokunmaIsle(h);
        }
    }

    const glm::ivec2 ekran = eng::Screen::size();
    screenCenter = glm::vec3(static_cast<float>(ekran.x / 2), static_cast<float>(ekran.y / 2), 0.0f);
    ray = cam->ScreenPointToRay(glm::vec2(screenCenter));

    KapiErisimi();

    if (eng::Physics::Raycast(ray, rayDistance, ignoreLayerMask, hit)) {
        HedefIsle(hit);
    } else {
        TumButonlariGizle();
        IslemdekiNesneyiBosalt();
    }
}

void Etkilesim::KapiErisimi() {
    eng::RaycastHit h;
    if (!eng::Physics::Raycast(ray, kKapiErisimi, ignoreLayerMask, h) || h.tag() != "door") return;
    TumButonlariGizle();
    UIKontrol* u = UI();
    if (!u) return;
    const Kapi* k = h.gameObject->GetComponent<Kapi>();
    if (!k || k->odaID < 0) {
        u->OpenBTN_Goster(*h.transform);
        return;
    }
    const ODA* r = Kayit(k->odaID);
    // With odaBos unset, a dirty room qualifies only while no cleaner is in it, and a clean one
    // does not qualify.
    if (r && (r->odaBos || (r->odaKirli && !r->OdadaTemizlikciVar()))) {
        u->OpenBTN_Goster(*h.transform);
        if (Performans* p = Performans::instance.get()) p->OdadakiEsyayiGorunurYap(k->odaID);
    }
}

void Etkilesim::HedefIsle(const eng::RaycastHit& h) {
    const std::string& tag = h.tag();
    eng::GameObject* go = h.gameObject;
    UIKontrol* u = UI();
    if (tag == "door") {
        TumButonlariGizle();
        const Kapi* k = go->GetComponent<Kapi>();
        const ODA* r = k ? Kayit(k->odaID) : nullptr;
        if (!r || !r->odaKilitli) return;
        const int32_t no = TutorialNo();
        // At steps other than -1, a locked door can be bought only at step 5, and then only for
        // room 0.
        if (no == -1 || (no == 5 && k->odaID == 0)) {
            if (u) u->OdaSatiAlBTN_Goster(*h.transform);
            IslemdekiNesneyiAta(go);
        }
    } else if (tag == "pc") {
        TumButonlariGizle();
        const int32_t no = TutorialNo();
        // Steps 0 to 8 block the computer, while 9 and up or -1 let it through; a receptionist who
        // is not idle blocks it at every step.
        if ((no <= 8 && no != -1) || ResepsiyonistCalisiyormu()) return;
        HedefAta(go);
        // The computer's own context button, so the screen can be opened.
        if (u) u->LookAtPC_BTNGoster();
    } else if (tag == "income") {
        // This branch hides no buttons and changes no target, so whatever was current stays so.
        if (Income* inc = go->GetComponent<Income>()) inc->IncomePNLBilgiGonder();
    } else if (tag == "esya") {
        TumButonlariGizle();
        const ODA* oda = IcindekiOda();
        if (!oda) return;
        // In a clean room the item gets the take-back button. In a dirty one only items with blend
        // shapes become targets, and they get no button, since DokunmaIsle handles them.
        if (!oda->odaKirli) {
            HedefAta(go);
            if (u) u->EsyayiGeriAlBTN_Goster();
        } else if (const esya* e = EsyaOf(go); e && !e->allBlend.empty()) {
            HedefAta(go);
        }
    } else if (tag == "odul") {
        TumButonlariGizle();
        HedefAta(go);
        if (u) u->OdulPaneliniGoster(go->GetComponent<odul>());
    } else if (tag == "cop") {
        TumButonlariGizle();
        if (IcindekiOda()) HedefAta(go);
    } else if (tag == "kasa" || tag == "Kamyon" || tag == "copKovasiDisari" || tag == "perde" ||
               tag == "siparisPC" || tag == "dolap" || tag == "kutu") {
        // These are outlined without a button because a tap acts on them. siparisPC is the
        // exception: DokunmaIsle has no branch for it, and SiparisPCBTN reads the stored tag
        // instead.
        TumButonlariGizle();
        HedefAta(go);
    } else {
        TumButonlariGizle();
        IslemdekiNesneyiBosalt();
    }
}

void Etkilesim::DokunmaIsle(const eng::RaycastHit& h) {
    const std::string& tag = h.tag();
    eng::GameObject* go = h.gameObject;
    DataController* dc = DataController::instance.get();
    UIKontrol* u = UI();
    if (tag == "kasa") {
        KasayiAl(go->GetComponent<Kasa>());
    } else if (tag == "Kamyon") {
        if (u) u->KamyonuBosaltBTN();
    } else if (tag == "copKovasiDisari") {
        KasayiCopeAt();
    } else if (tag == "perde") {
        if (dc) dc->OdaninPerdesiniAc();
    } else if (tag == "dolap") {
        DolabaBak();
    } else if (tag == "esya") {
        // Only an unmade bed: its first blend shape exactly at 100.
        const esya* e = EsyaOf(go);
        if (e && e->IlkBlendAgirligi() == 100.0f && dc) dc->OdaninYataginiTemizle();
    } else if (tag == "kutu") {
        if (u) u->KutuyuBosaltBTNDown();
    } else if (tag == "cop") {
        if (dc && dc->islemdekiOda && u) u->CleanBTN(go);
    }
}

void Etkilesim::TumButonlariGizle() {
    UIKontrol* u = UI();
    if (!u) return;
    u->OpenBTN_Gizle();
    u->OdaSatiAlBTN_Goster_Gizle();
    u->EsyayiGeriAlBTN_Gizle();
    u->LookAtPC_BTNGizle();
    u->KamyonuBosaltBTNGizle();
    u->KutuyBosaltBTNGizle();
    u->CleanBTNGizle();
    u->IncomePNLGizle();
    u->OdulPanelGizle();
}

bool Etkilesim::ResepsiyonistCalisiyormu() const {
    for (const YardimciAi* y : eng::FindObjectsOfType<YardimciAi>())
        if (y->yardimciTuru == Yardimci::receptionist && !y->IsIdle()) return true;
    return false;
}

void Etkilesim::HedefAta(eng::GameObject* nesne) {
    raycastEsya = nesne;
    IslemdekiNesneyiAta(nesne);
}

void Etkilesim::IslemdekiNesneyiAta(eng::GameObject* nesne) {
    // The centre ray can report the same object frame after frame, so this early exit keeps the
    // outline from being removed and rebuilt each time.
    if (islemdekiNesne && islemdekiNesne.get() == nesne) return;
    if (islemdekiNesne) IslemdekiOutline(0.0f);
    islemdekiNesneninAdi = nesne ? nesne->tag : std::string();
    islemdekiNesne = nesne;
    IslemdekiOutline(kOutlineDegeri);
}

void Etkilesim::IslemdekiNesneyiBosalt() {
    // A target destroyed since it was set reads empty but still counts as current until released.
    if (!islemdekiNesne && islemdekiNesneninAdi.empty()) return;
    IslemdekiOutline(0.0f);
    islemdekiNesne.reset();
    islemdekiNesneninAdi.clear();
}

// Only whether deger is above zero matters: 0 strips an existing outline, while 10 strips it and
// adds a fresh one. An empty target is skipped.
void Etkilesim::IslemdekiOutline(float deger) {
    eng::GameObject* go = islemdekiNesne.get();
    if (!go) return;
    if (Outline* eski = go->GetComponent<Outline>()) {
        eski->Kaldir();
        eng::Destroy(eski);
    }
    if (deger > 0.0f) go->AddComponent<Outline>();
}

void Etkilesim::KasayiAl(Kasa* ksa) {
    if (!ksa || islemdekiKasa) return;
    islemdekiKasa = ksa;
    // A crate in the hands would stand in the way of the player's own rays (the cabinet could not be
    // tapped past it) and of the body's moves.
    for (eng::Collider* c : ksa->gameObject()->GetComponentsInChildren<eng::Collider>(true)) c->SetEnabled(false);
    eng::GameObject* kucak = playerinKucagi.get();
    if (!kucak) return;
    eng::Transform& t = ksa->transform();
    t.SetParent(&kucak->transform(), /*worldPositionStays=*/true);
    eng::DOMove(t, kucak->transform().position(), kTasimaSuresi);
    eng::DORotateQuaternion(t, kucak->transform().rotation(), kTasimaSuresi);
}

void Etkilesim::KasayiCopeAt() {
    Kasa* k = islemdekiKasa.get();
    if (!k) return;
    eng::GameObject* kova = eng::FindWithTag("copKovasiDisari");
    eng::Transform& t = k->transform();
    t.SetParent(nullptr, /*worldPositionStays=*/true);
    if (kova) eng::DOJump(t, kova->transform().position(), 1.0f, 1, kTasimaSuresi);
    // Clearing the reference at once frees the hands while the crate is still in the air; the
    // delayed destroy removes it when the jump ends. Without a bin there is no jump, but the crate
    // is detached and destroyed all the same.
    islemdekiKasa.reset();
    eng::Destroy(k->gameObject(), kTasimaSuresi);
    spdlog::info("Crate thrown into the bin");
}

void Etkilesim::PCBTN() {
    if (islemdekiNesneninAdi == "pc" && !ResepsiyonistCalisiyormu())
        if (UIKontrol* u = UI()) u->PCBTN();
}

void Etkilesim::SiparisPCBTN() {
    if (islemdekiNesneninAdi == "siparisPC") SiparisEkraninaBak();
}

void Etkilesim::FirlatBTN() {
    if (Kasa* k = islemdekiKasa.get()) k->SiseFirlat();
}

void Etkilesim::FirlatBTNGoster() {
    if (eng::GameObject* b = firlatBTN.get()) b->transform().SetLocalScale(glm::vec3(1.0f));
}

void Etkilesim::FirlatBTNGizle() {
    if (eng::GameObject* b = firlatBTN.get()) b->transform().SetLocalScale(glm::vec3(0.0f));
}

// Entry needs a held crate with bottles, and GetBarBosMu must return true for its bottle type,
// passed as text, so siseID 3 becomes "3". The isDolabaBakiliyor test stops a second tap from
// overwriting the return spot with a place inside the view.
void Etkilesim::DolabaBak() {
    Kasa* k = islemdekiKasa.get();
    Move* m = move.get();
    BarKontrol* b = bar.get();
    if (!k || !m || !b || !b->GetBarBosMu(std::to_string(k->siseID)) || k->KasaBosMu() || m->isDolabaBakiliyor)
        return;
    m->isDolabaBakiliyor = true;
    // No bottle drains while the player fills the cabinet; every visit ends in a throw that restarts it.
    b->SiseyiAzaltmayiDurdur();
    dolaptanAyrilmaYeri = StandingSpot{transform().position(), transform().rotation()};
    if (eng::GameObject* yer = dolabaBakmaYeri.get()) {
        eng::DOMove(transform(), yer->transform().position(), kDolapSuresi);
        eng::DORotateQuaternion(transform(), yer->transform().rotation(), kDolapSuresi);
    }
    // The view settles on the whole cabinet, whatever the pitch the player tapped it from.
    if (KameraKontrol* kk = m->kameraKontrol.get()) kk->KameraninXAcisiniDegistir(kDolapBakisAcisi);
    if (Dolap* d = dolap.get()) d->DolabiAc();
    FirlatBTNGoster();
}

// Closing the cabinet and hiding the button do not depend on the view being open, but the walk
// back needs a stored spot. Clearing that spot afterwards means a repeated call starts no second
// walk.
void Etkilesim::DolabaBakma() {
    if (Dolap* d = dolap.get()) d->DolabiKapat();
    FirlatBTNGizle();
    if (Move* m = move.get(); m && m->isDolabaBakiliyor) {
        m->isDolabaBakiliyor = false;
        if (const BarKontrol* b = bar.get())
            spdlog::info("Left the bar cabinet: {} of {} slots hold a bottle", b->DoluYerSayisi(), b->allSiseYeri.size());
    }
    if (dolaptanAyrilmaYeri) {
        eng::DOMove(transform(), dolaptanAyrilmaYeri->position, kDolapSuresi);
        eng::DORotateQuaternion(transform(), dolaptanAyrilmaYeri->rotation, kDolapSuresi);
        dolaptanAyrilmaYeri.reset();
    }
}

void Etkilesim::SiparisEkraninaBak() {
    Move* m = move.get();
    if (!m || m->isSiparisVeriliyor) return;
    m->isSiparisVeriliyor = true;  // walking stops
    if (eng::GameObject* yer = siparisVermeYeri.get()) {
        eng::DOMove(transform(), yer->transform().position(), kDolapSuresi);
        eng::DORotateQuaternion(transform(), yer->transform().rotation(), kDolapSuresi);
    }
    StartRoutine(SiparisPaneliniAc());
}

// Waits as long as the walk to the order computer takes, so the panel opens on arrival.
eng::Routine Etkilesim::SiparisPaneliniAc() {
    co_await eng::Wait(kDolapSuresi);
    if (UIKontrol* u = UI()) u->SiparisBTN();
}

// Only the flag is cleared: unlike the cabinet view, this one stored no return spot, so walking
// resumes from where the player stands.
void Etkilesim::SiparisEkraninaBakma() {
    if (Move* m = move.get()) m->isSiparisVeriliyor = false;
}

REGISTER_COMPONENT(Etkilesim, [](auto& f) {
    f.Field("rayDistance", &Etkilesim::rayDistance);
    f.Field("ui", &Etkilesim::ui);
    f.Field("layerToIgnore1", &Etkilesim::layerToIgnore1);
    f.Field("layerToIgnore2", &Etkilesim::layerToIgnore2);
    f.Field("layerToIgnore3", &Etkilesim::layerToIgnore3);
    f.Field("layerToIgnore4", &Etkilesim::layerToIgnore4);
    f.Field("layerToIgnore5", &Etkilesim::layerToIgnore5);
    f.Field("playerinKucagi", &Etkilesim::playerinKucagi);
    f.Field("dolabaBakmaYeri", &Etkilesim::dolabaBakmaYeri);
    f.Field("firlatBTN", &Etkilesim::firlatBTN);
    f.Field("dolap", &Etkilesim::dolap);
    f.Field("bar", &Etkilesim::bar);
    f.Field("siparisVermeYeri", &Etkilesim::siparisVermeYeri);
    f.Method("PCBTN", &Etkilesim::PCBTN);
    f.Method("SiparisPCBTN", &Etkilesim::SiparisPCBTN);
    f.Method("FirlatBTN", &Etkilesim::FirlatBTN);
});
