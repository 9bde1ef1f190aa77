/*
 * Controls one guest from its arrival to its removal at a room door. DisGorunusuAyarla chooses the
 * visible body, HedefAta starts each walk, and Update ends the walk at the target and looks for a
 * door ahead on every frame. A door that is seen gets opened by KapiyiAc, and a guest with a room
 * then starts MusteriyiSil, which destroys the object. The agent and animator are cached, so they
 * have to be looked up again when the visible body changes.
 */
#include "game/guests/musteri.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "content/Registry.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/gfx/WorldText.h"
#include "engine/nav/NavAgent.h"
#include "engine/random/Random.h"
#include "engine/tween/TransformTweens.h"
#include "game/rooms/Kapi.h"
#include "game/rooms/Oda.h"
#include "game/state/DataController.h"
#include "game/ui/TutorialKontrol.h"

namespace {

// One bit for each layer: Katman(8) is 256, and layers 8, 9 and 10 together make 0x700, so the
// inverted mask below is 0xFFFFF8FF.
constexpr uint32_t Katman(int n) { return 1u << n; }
// What a guest's look passes through: the player's body, zones and room blockers, people.
constexpr uint32_t kBakisMaskesi = ~(Katman(8) | Katman(9) | Katman(10));
// The look mask above includes this layer too, so a solid door is already met by the first ray in
// OndekiKapi.
constexpr uint32_t kKapiKatmani = Katman(11);
// From the feet the ray would graze the floor; people look from chest height.
constexpr float kBakisYuksekligi = 1.0f;

void HepsiniGoster(const std::vector<eng::Ref<eng::GameObject>>& liste, bool deger) {
    for (const auto& r : liste)
        if (eng::GameObject* go = r.get()) go->SetActive(deger);
}

// Only the variant `secilen` on.
void TekVaryant(const std::vector<eng::Ref<eng::GameObject>>& liste, int secilen) {
    for (size_t i = 0; i < liste.size(); ++i)
        if (eng::GameObject* go = liste[i].get()) go->SetActive(static_cast<int>(i) == secilen);
}

}  // namespace

void musteri::BilesenleriBul() {
    ai = GetComponent<eng::NavAgent>();
    // The animator of the body variant that is shown.
    anim = GetComponentInChildren<eng::Animator>();
}

void musteri::DisGorunusuAyarla(int32_t cinsiyet, const std::string& isim) {
    // The colour tags become part of the label's text, which DurmaNoktasinaUlasti reads back for
    // its notice.
    if (eng::WorldText* t = isim_txt.get()) t->text = "<color=orange>" + isim + "</color>";
    const bool kadin = cinsiyet != 0;
    if (eng::GameObject* w = women.get()) w->SetActive(kadin);
    if (eng::GameObject* m = man.get()) m->SetActive(!kadin);
    const auto& liste = kadin ? allMusteriWomen : allMusteriMan;
    TekVaryant(liste, eng::Random::Range(0, static_cast<int>(liste.size())));
    // Has to follow the switching of the bodies, or anim could keep pointing at a variant that is
    // now hidden.
    BilesenleriBul();
}

void musteri::HedefAta(eng::GameObject* targetPos) {
    if (!ai) BilesenleriBul();
    target = targetPos;
    if (eng::NavAgent* a = ai.get()) {
        // Update stops the agent on arrival, so without this the second walk, from the queue to
        // the room, would not start.
        a->isStopped = false;
        if (targetPos) a->SetDestination(targetPos->transform().position());
    }
    if (eng::Animator* an = anim.get()) an->SetBool("yuru", true);
    if (odemeYontemi != 0)
        ParaOBJGorunurlugu(false);
    else
        KrediKartiOBJGorunurlugu(false);
}

void musteri::OdemeAnimCalistir(int32_t odemeYontemiNo) {
    if (eng::Animator* an = anim.get()) an->SetTrigger("odeme");
    // Remembered so that the next HedefAta hides the same objects, cash or card, that are shown
    // here.
    odemeYontemi = odemeYontemiNo;
    if (odemeYontemiNo != 0)
        ParaOBJGorunurlugu(true);
    else
        KrediKartiOBJGorunurlugu(true);
}

void musteri::ParaOBJGorunurlugu(bool deger) {
    HepsiniGoster(allParaOBJ, deger);
}

void musteri::KrediKartiOBJGorunurlugu(bool deger) {
    HepsiniGoster(allkrediCardOBJ, deger);
}

void musteri::DurmaNoktasinaUlasti() {
    // Update calls this on each frame the guest stands at its target; the flag limits the notice
    // to one per guest, and later arrivals stay silent.
    if (musteriDurmaNoktasinaUlastiMi_) return;
    musteriDurmaNoktasinaUlastiMi_ = true;
    const eng::GameObject* w = women.get();
    const std::string unvan = w && w->activeSelf() ? "Mrs. " : "Mr. ";
    const std::string isim = isim_txt ? isim_txt->text : std::string();
    if (TutorialKontrol* t = TutorialKontrol::Bul())
        t->BildirimGoster("<color=orange>" + unvan + isim + "</color> has arrived, go to the lobby!");
}

// Tries a cheap test, then a ray for solid things, then a ray for doors alone. A wall at 1.5 m
// hides a held-open door at 2 m, but a wall at 2.5 m does not. When the second ray finds no door,
// hit still holds what the first one met. The result can also be null if a collider tagged as a
// door has no Kapi.
Kapi* musteri::OndekiKapi(const glm::vec3& origin, const glm::vec3& forward, eng::RaycastHit& hit) {
    // Spares both rays when no door can be near. It must not answer no for a door within reach, as
    // nothing after it would run.
    if (!Kapi::MayBeAhead(origin, glm::normalize(forward), kKapiMesafesi)) {
        hit = {};
        return nullptr;
    }
    eng::RaycastHit onde;
    const bool engel = eng::Physics::Raycast(origin, forward, kKapiMesafesi, kBakisMaskesi, onde,
                                             eng::QueryTriggerInteraction::Ignore);
    hit = onde;
    if (engel && onde.tag() == "door") return onde.collider->GetComponent<Kapi>();
    // A door the player holds open is pass-through for a while; look for doors alone, pass-through
    // ones included, nearer than whatever solid thing is ahead.
    eng::RaycastHit kapiHit;
    if (!eng::Physics::Raycast(origin, forward, kKapiMesafesi, kKapiKatmani, kapiHit,
                               eng::QueryTriggerInteraction::Collide))
        return nullptr;
    if (kapiHit.tag() != "door" || (engel && kapiHit.distance > onde.distance)) return nullptr;
    hit = kapiHit;
    return kapiHit.collider->GetComponent<Kapi>();
}

void musteri::KapiyiAc(Kapi& kapi) {
    eng::GameObject* kapiOBJ = kapi.gameObject();
    // Restarted on every frame the guest looks at the door, so it closes 2 s after the last look.
    const std::string ac = "musteriKapiAc" + std::to_string(kapiOBJ->instanceId().index);
    // Named by the door's object, not by the guest, so two guests at one door restart the same
    // pair of tweens instead of starting rival ones.
    const std::string kapa = "musteriKapiKapa" + std::to_string(kapiOBJ->instanceId().index);
    eng::Tweens::Kill(ac);
    // A close left waiting from an earlier look would otherwise swing the door shut on the guest.
    eng::Tweens::Kill(kapa);
    eng::DOLocalRotate(kapiOBJ, kapi.kapiAcilmaAcisi, 1.0f).SetId(ac);
    eng::Ref<Kapi> k(&kapi);
    // The delay of 2 s plus the 1 s swing puts the callback 3 s after the last look. The door is
    // held by reference because it may be gone by then.
    eng::DOLocalRotate(kapiOBJ, kapi.kapiKapanmaAcisi, 1.0f)
        .SetDelay(2.0f)
        .SetId(kapa)
        .OnComplete([k] {
            if (Kapi* kp = k.get()) kp->MusteriyiCikartmaGeriSayimi();
        });
    // The two lists are read with the same room id, so it must fit both. A door of no room has a
    // negative id and loads nothing.
    DataController* dc = DataController::instance.get();
    if (dc && kapi.odaID >= 0 && static_cast<size_t>(kapi.odaID) < dc->allOda.size() &&
        static_cast<size_t>(kapi.odaID) < dc->allOdaOBJ.size())
        if (Oda* o = dc->allOdaOBJ[kapi.odaID].get()) o->LoadData(dc->allOda[kapi.odaID], false);
}

void musteri::Update() {
    eng::NavAgent* a = ai.get();
    // The pending test comes first because the remaining distance may not belong to the new target
    // while a path is being worked out.
    if (target && a && !a->pathPending() && a->remainingDistance() <= stoppingDistance) {
        a->isStopped = true;
        if (eng::Animator* an = anim.get()) an->SetBool("yuru", false);
        if (!donus_.IsActive())
            if (eng::GameObject* pc = pc_.get()) {
                glm::vec3 d = pc->transform().position() - transform().position();
                d.y = 0;
                // Closer than 1 mm on the floor plane there is no usable direction to turn to.
                if (glm::dot(d, d) > 1e-6f) {
                    // Yaw is measured from +z towards +x: an offset of (1, 0, 0) gives 90 degrees.
                    const float yaw = glm::degrees(std::atan2(d.x, d.z));
                    const glm::quat hedef = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
                    // A quaternion and its negative are the same rotation, hence the absolute
                    // value. The dot is the cosine of half the angle, so 0.99999 lets about half a
                    // degree pass; without that margin a new turn would start whenever the last
                    // one ended.
                    if (std::abs(glm::dot(hedef, transform().rotation())) < 0.99999f)
                        donus_ = eng::DORotateQuaternion(transform(), hedef, 0.3f);
                }
            }
        DurmaNoktasinaUlasti();
    }

    const glm::vec3 origin = transform().position() + glm::vec3(0, kBakisYuksekligi, 0);
    const glm::vec3 ileri = glm::normalize(transform().forward());
    ray = {origin, ileri};
    Kapi* kapi = OndekiKapi(origin, ileri, hit);
    if (!kapi) return;
    KapiyiAc(*kapi);
    // Only a guest that has been given a room is handed over at a room door; a queuing guest or a
    // door of no room (the lobby entrance) just opens.
    if (!isSiliniyor && kapi->odaID >= 0 && checkinOdaID >= 0) {
        // The door stays in view for many frames, so the flag must be set before the routine
        // starts to keep it to one run.
        isSiliniyor = true;
        StartRoutine(MusteriyiSil(eng::Ref<Kapi>(kapi)));
    }
}

// The guest is destroyed 4 s after reaching the door. The door is looked up again after the first
// wait, as it may have been removed meanwhile.
eng::Routine musteri::MusteriyiSil(eng::Ref<Kapi> kapi) {
    co_await eng::Wait(3.0f);
    if (Kapi* k = kapi.get()) k->MusteriyiCikartmaGeriSayimi();
    co_await eng::Wait(1.0f);
    eng::Destroy(gameObject());
}

REGISTER_COMPONENT(musteri, [](auto& f) {
    f.Field("stoppingDistance", &musteri::stoppingDistance);
    f.Field("allMusteriWomen", &musteri::allMusteriWomen);
    f.Field("allMusteriMan", &musteri::allMusteriMan);
    f.Field("women", &musteri::women);
    f.Field("man", &musteri::man);
    f.Field("isim_txt", &musteri::isim_txt);
    f.Field("allParaOBJ", &musteri::allParaOBJ);
    f.Field("allkrediCardOBJ", &musteri::allkrediCardOBJ);
});
