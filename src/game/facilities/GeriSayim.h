#pragma once
// A leisure facility around the hotel (the pool, the arcade, the gym and the two courts). Until it is
// bought it shows its buy sign, once the task list has reached it, or its locked sign; buying it opens
// its gates and brings its visitors. Bought stays bought: the facility's preferences key is "true".
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace eng {
class Text;
}

class GeriSayim : public eng::Component {
public:
    // The value's name is the facility's preferences key.
    enum class Yer : int32_t { pool = 0, basketball = 1, volleyball = 2, arcade = 3, gym = 4 };

    static constexpr const char* kOdaGorevAnahtarlari[4] = {"oda2esya", "oda3ac", "oda4ac", "oda5ac"};
    static constexpr const char* kTaskNoAnahtari = "currentTaskNo";
    static constexpr float kKapiAcilmaSuresi = 1.0f;

    Yer yer = Yer::pool;
    int32_t fiyat = 0;
    eng::Ref<eng::GameObject> BuyInfo;
    eng::Ref<eng::GameObject> KilitInfo;
    eng::Ref<eng::Text> buyFiyat_txt;
    std::vector<eng::Ref<eng::GameObject>> allKapi;
    std::vector<glm::vec3> allKapiAci;  // local Euler angles of each open door, in allKapi's order

    void Start() override;
    bool wantsUpdate() const override { return false; }

    void GorevKontrol();
    void BuyBTN();
    void SatinAlinabilirMi(bool deger);
    void SatinAlindi();
    void KapiyiAc();

    bool SatinAlindiMi() const;

    // What each facility answers to in the task list.
    struct Kural {
        const char* anahtar;    // preferences key
        int32_t esik;           // purchasable once the stored task number is above this
        int32_t gorevNo;        // the task its purchase completes
        int32_t analitikGorev;  // task_step_id reported
    };
    static const Kural& KuralOf(Yer y);

    // Every facility of the scene re-checks its signs (the task list calls this when it moves on).
    static void HepsiniKontrolEt();
};
