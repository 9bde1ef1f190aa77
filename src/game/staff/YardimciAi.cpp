/*
 * Hires a cleaner and a receptionist and runs each as a coroutine. Start spawns them and TurSecimi
 * gives each its role and routine. A routine sets `target` and calls Yuru; Update notices the
 * arrival and sets varildi_ and isOdaTemizleniyor, and the routines poll for the result. Room
 * state lives in DataController, where the cleaner marks a room on taking it and again on leaving.
 */
#include "game/staff/YardimciAi.h"

#include <cctype>
#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "content/Registry.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/WorldText.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/guests/PC_Kontrol.h"
#include "game/rooms/Kapi.h"
#include "game/rooms/Oda.h"
#include "game/state/DataController.h"
#include "game/ui/UIKontrol.h"

const char* YardimciAdi(Yardimci y) {
    switch (y) {
        case Yardimci::cleaner: return "cleaner";
        case Yardimci::receptionist: return "receptionist";
        case Yardimci::bellboy: return "bellboy";
    }
    return "";
}

namespace {

// Gives null for -1 and for an index past the end, so the result of SiradakiKirliOda can be passed
// in unchecked.
Oda* OdaNesnesi(DataController& dc, int32_t id) {
    return id >= 0 && static_cast<size_t>(id) < dc.allOdaOBJ.size() ? dc.allOdaOBJ[static_cast<size_t>(id)].get()
                                                                     : nullptr;
}

}  // namespace

void YardimciAi::OnEnable() {
    // Each link is looked up only while empty, so one that is already set is kept.
    if (!ui) ui = eng::FindObjectOfType<UIKontrol>(/*includeInactive=*/true);
    if (!pc) pc = eng::FindObjectOfType<PC_Kontrol>(/*includeInactive=*/true);
    if (!nav) nav = GetComponent<eng::NavAgent>();
    if (!anim) anim = GetComponentInChildren<eng::Animator>();
}

namespace {

// While the tutorial runs the player checks the first guest in and cleans the first room: staff who
// did it first would leave the tutorial waiting for a step that never comes.
bool TutorialSuruyor() {
    // A missing key counts as no tutorial: a stored 3 means it is running, a stored -1 that it is
    // over.
    return eng::Prefs::HasKey("tutorialNo") && eng::Prefs::GetInt("tutorialNo", -1) != -1;
}

}  // namespace

// Picks the first dirty room in list order, or -1 when there is none. The room in islemdekiOda is
// skipped by comparing addresses, so that pointer must point into allOda itself.
int32_t YardimciAi::SiradakiKirliOda(const DataController& dc) {
    for (const ODA& r : dc.allOda)
        if (r.odaKirli && &r != dc.islemdekiOda) return r.odaID;
    return -1;
}

void YardimciAi::TurSecimi(Yardimci yrd) {
    // A marker left at the spawn point serves as home. Other methods compare `target` with it to
    // tell going home from going to work.
    eng::GameObject* ev = eng::ActiveScene().CreateGameObject("baslangicPos");
    ev->transform().SetPosition(transform().position());
    baslangicPos = ev;
    yardimciTuru = yrd;
    SecilenTuruGoster();
    if (yrd == Yardimci::cleaner) StartRoutine(Temizlikci());
    if (yrd == Yardimci::receptionist) StartRoutine(Resepsiyonist());
    gameObject()->tag = "Untagged";  // targeting never picks staff
    isIdle = false;
}

void YardimciAi::SecilenTuruGoster() {
    for (const auto& b : allYardimci)
        if (eng::GameObject* g = b.get()) g->SetActive(false);
    // The enum value is the index into allYardimci, so the models must be listed in enum order. An
    // index past the end leaves them all hidden.
    const size_t k = static_cast<size_t>(yardimciTuru);
    if (k < allYardimci.size())
        if (eng::GameObject* g = allYardimci[k].get()) g->SetActive(true);
    if (eng::WorldText* t = isim_txt.get()) {
        // The tag reads as a title: "Cleaner", "Receptionist".
        std::string ad = YardimciAdi(yardimciTuru);
        if (!ad.empty()) ad[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(ad[0])));
        t->text = ad;
    }
}

void YardimciAi::Oynat(const char* durum) {
    if (eng::Animator* a = anim.get()) a->Play(durum);
}

// Set `target` first. Clearing varildi_ re-arms the arrival check in Update; without an agent or a
// target only the animation changes.
void YardimciAi::Yuru() {
    Oynat("yuru");
    varildi_ = false;
    eng::NavAgent* a = nav.get();
    eng::GameObject* t = target.get();
    if (!a || !t) return;
    a->isStopped = false;
    a->SetDestination(t->transform().position());
}

void YardimciAi::Update() {
    eng::NavAgent* a = nav.get();
    eng::GameObject* t = target.get();
    // The distance counts only once the path is ready, and varildi_ makes the arrival steps run
    // once per walk.
    if (t && a && !varildi_ && !a->pathPending() && a->remainingDistance() <= kVarisMesafesi) {
        varildi_ = true;
        a->isStopped = true;
        const bool evde = t == baslangicPos.get();
        if (yardimciTuru == Yardimci::receptionist) {
            Oynat("calis");
            // The work place's own facing: our desk looks down -z, towards the queue.
            eng::DORotateQuaternion(transform(), t->transform().rotation(), 0.5f);
        } else {
            Oynat("idle");
            Oynat("dur");
            if (evde) eng::DORotate(transform(), glm::vec3(0.0f, kEvYonu, 0.0f), 0.5f);
        }
        // This is the signal Temizlikci polls for before it starts its cleaning time.
        if (!evde && !isOdaTemizleniyor) isOdaTemizleniyor = true;
    }
    KapilariAc();
}

// With an animator, working means the "calis" state that Update plays on arrival; without one,
// having arrived is enough.
bool YardimciAi::CalisiyorMu() const {
    const eng::Animator* a = anim.get();
    return a ? a->GetCurrentStateName() == "calis" : varildi_;
}

void YardimciAi::KapilariAc() {
    const glm::vec3 ileri = transform().forward();
    const glm::vec3 goz = transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    if (!Kapi::MayBeAhead(goz, glm::normalize(ileri), kKapiMesafesi)) return;
    // Takes all hits, not just the nearest, so a door behind another collider is still found;
    // trigger colliders count as well.
    for (const eng::RaycastHit& h : eng::Physics::RaycastAll(goz, ileri, kKapiMesafesi, eng::Physics::kAllLayers,
                                                             eng::QueryTriggerInteraction::Collide)) {
        if (h.tag() != "door") continue;
        Kapi* k = h.collider->GetComponent<Kapi>();
        if (!k) {
            spdlog::debug("hata");
            continue;
        }
        // Restarted every frame the door is ahead, so it closes 3 s after the body has passed.
        eng::GameObject* kapi = k->gameObject();
        // The ids are per door, for example "yardimciKapiAc12" for index 12. Killing them restarts
        // this door's tweens and leaves other doors alone. Staff share the ids, so a second one
        // passing through also puts off the closing.
        const std::string ac = "yardimciKapiAc" + std::to_string(kapi->instanceId().index);
        const std::string kapa = "yardimciKapiKapa" + std::to_string(kapi->instanceId().index);
        eng::Tweens::Kill(ac);
        eng::Tweens::Kill(kapa);
        eng::DOLocalRotate(kapi, k->kapiAcilmaAcisi, 1.0f).SetId(ac);
        eng::DOLocalRotate(kapi, k->kapiKapanmaAcisi, 1.0f).SetDelay(3.0f).SetId(kapa);
    }
}

eng::Routine YardimciAi::Temizlikci() {
    co_await eng::Wait(3.0f);
    target = baslangicPos;
    co_await eng::Wait(1.0f);
    for (;;) {
        DataController* dc = DataController::instance.get();
        // A new room is taken only while the target is home, which includes the walk back. Once a
        // room is the target, this is skipped and the loop just waits for arrival.
        if (dc && target.get() == baslangicPos.get() && !TutorialSuruyor()) {
            const int32_t id = SiradakiKirliOda(*dc);
            if (Oda* oda = OdaNesnesi(*dc, id)) {
                // Both marks stay on the room until the cleaning ends below.
                dc->allOda[static_cast<size_t>(id)].OdadaTemizlikciVar(true);
                oda->OdayaGirilsinMi(false);
                // Kept in a member because `id` is out of scope by the time the cleaning is done.
                temizlenenOdaID = id;
                target = oda->GuestPoint();
                Yuru();
            }
        }
        if (!isOdaTemizleniyor) {
            // Without this wait the endless loop would never hand control back to the engine.
            co_await eng::Wait(1.0f);
            continue;
        }
        co_await eng::Wait(kTemizlikSuresi);
        target = baslangicPos;
        Yuru();
        isOdaTemizleniyor = false;
        // Fetched again because the routine was suspended while cleaning, and the controller may
        // have gone in the meantime.
        if ((dc = DataController::instance.get())) {
            if (Oda* oda = OdaNesnesi(*dc, temizlenenOdaID)) {
                oda->TumCopleriTemizle();
                oda->OdayaGirilsinMi(true);
                // Undoes the mark set when the room was taken, before the controller is told that
                // the room is clean.
                dc->allOda[static_cast<size_t>(temizlenenOdaID)].OdadaTemizlikciVar(false);
                dc->OdayiTemizlikciTemizledi(temizlenenOdaID);
            }
        }
        co_await eng::Wait(1.0f);
    }
}

eng::Routine YardimciAi::Resepsiyonist() {
    co_await eng::Wait(3.0f);
    // Off the desk, and so not blocking the reception computer, until the tutorial is over.
    if (TutorialSuruyor()) {
        isIdle = true;
        co_await eng::WaitUntil{[] { return !TutorialSuruyor(); }};
        isIdle = false;
    }
    // If no object has this name, Yuru sends the agent nowhere.
    target = eng::Find("ResepsiyonistCalismaYeri");
    Yuru();
    for (;;) {
        // Checked once a second until the receptionist is at work; after that, each pass waits
        // kDeskteBekleme and then triggers the computer's room button.
        if (!CalisiyorMu()) {
            co_await eng::Wait(1.0f);
            continue;
        }
        co_await eng::Wait(kDeskteBekleme);
        if (PC_Kontrol* p = pc.get()) p->RecepsionistOdaBTNTikladi();
        co_await eng::Wait(1.0f);
    }
}

void YardimciAIKontrol::Start() {
    // Only the exact text "true" turns hiring off.
    if (eng::Settings::Get(kKapaliAyari) == "true") return;
    Ise(Yardimci::cleaner);
    Ise(Yardimci::receptionist);
}

void YardimciAIKontrol::Ise(Yardimci tur) {
    // Staff of the same kind are removed first, inactive ones too, so hiring twice does not leave
    // two.
    for (YardimciAi* y : eng::FindObjectsOfType<YardimciAi>(/*includeInactive=*/true))
        if (y->yardimciTuru == tur) eng::Destroy(y->gameObject());
    if (tur == Yardimci::cleaner) {
        isCleanerActive = true;
        CleanerSpawn();
    } else {
        isReceptionistActive = true;
        ReceptionistSpawn();
    }
}

void YardimciAIKontrol::CleanerSpawn() {
    eng::GameObject* p = cleanerSpawnPos.get();
    const glm::vec3 pos = p ? p->transform().position() : glm::vec3(0.0f);
    // The same heading that Update turns the cleaner to on coming home. Without a spawn object,
    // the position falls back to the world origin.
    const glm::quat rot = glm::angleAxis(glm::radians(YardimciAi::kEvYonu), glm::vec3(0, 1, 0));
    if (eng::GameObject* go = eng::Instantiate(yardimciTemizlikciPrefab, pos, rot))
        if (YardimciAi* y = go->GetComponent<YardimciAi>()) y->TurSecimi(Yardimci::cleaner);
}

void YardimciAIKontrol::ReceptionistSpawn() {
    eng::GameObject* p = resepsionSpawnPos.get();
    const glm::vec3 pos = p ? p->transform().position() : glm::vec3(0.0f);
    // The quaternion (1, 0, 0, 0) is w first, meaning no rotation; the receptionist turns to the
    // desk's facing on arrival.
    if (eng::GameObject* go = eng::Instantiate(yardimciPrefab, pos, glm::quat(1, 0, 0, 0)))
        if (YardimciAi* y = go->GetComponent<YardimciAi>()) y->TurSecimi(Yardimci::receptionist);
}

REGISTER_COMPONENT(YardimciAi, [](auto& f) {
    f.Field("allYardimci", &YardimciAi::allYardimci);
    f.Field("anim", &YardimciAi::anim);
    f.Field("nav", &YardimciAi::nav);
    f.Field("isim_txt", &YardimciAi::isim_txt);
});
REGISTER_COMPONENT(YardimciAIKontrol, [](auto& f) {
    f.Field("yardimciPrefab", &YardimciAIKontrol::yardimciPrefab);
    f.Field("yardimciTemizlikciPrefab", &YardimciAIKontrol::yardimciTemizlikciPrefab);
    f.Field("cleanerSpawnPos", &YardimciAIKontrol::cleanerSpawnPos);
    f.Field("resepsionSpawnPos", &YardimciAIKontrol::resepsionSpawnPos);
});
