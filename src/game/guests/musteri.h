#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TaggedObject.h"
#include "engine/physics/Physics.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace eng {
class NavAgent;
class Animator;
class WorldText;
}  // namespace eng
class Kapi;

// The agent of one guest in the scene: its look and name, its walk to the queue and to its room,
// the payment in hand, and the door it walks through.
class musteri final : public eng::Component {
public:
    eng::Ref<eng::NavAgent> ai;
    eng::Ref<eng::GameObject> target;  // empty until the first HedefAta
    eng::Ref<eng::Animator> anim;
    float stoppingDistance = 0.5f;
    std::vector<eng::Ref<eng::GameObject>> allMusteriWomen;
    std::vector<eng::Ref<eng::GameObject>> allMusteriMan;
    eng::Ref<eng::GameObject> women;
    eng::Ref<eng::GameObject> man;
    eng::Ref<eng::WorldText> isim_txt;
    int32_t checkinOdaID = -1;  // -1 while queuing
    std::vector<eng::Ref<eng::GameObject>> allParaOBJ;
    std::vector<eng::Ref<eng::GameObject>> allkrediCardOBJ;
    int32_t odemeYontemi = 0;  // 0 card, 1 cash
    eng::Ray ray;
    eng::RaycastHit hit;
    bool isSiliniyor = false;

    // How far ahead a guest sees a door.
    static constexpr float kKapiMesafesi = 3.0f;

    void DisGorunusuAyarla(int32_t cinsiyet, const std::string& isim);
    void HedefAta(eng::GameObject* targetPos);
    void OdemeAnimCalistir(int32_t odemeYontemiNo);
    bool MusteriDurmaNoktasinaUlastiMi() const { return musteriDurmaNoktasinaUlastiMi_; }

    void Update() override;

    // The door straight ahead within reach, if any. Blockers, people and the player are not in the
    // way, and a door that is pass-through for the moment (held open by the player) is still seen.
    static Kapi* OndekiKapi(const glm::vec3& origin, const glm::vec3& forward, eng::RaycastHit& hit);

private:
    void BilesenleriBul();
    void ParaOBJGorunurlugu(bool deger);
    void KrediKartiOBJGorunurlugu(bool deger);
    void DurmaNoktasinaUlasti();
    void KapiyiAc(Kapi& kapi);
    eng::Routine MusteriyiSil(eng::Ref<Kapi> kapi);

    bool musteriDurmaNoktasinaUlastiMi_ = false;
    eng::TweenHandle donus_;
    eng::TaggedObject pc_{"pc"};
};
