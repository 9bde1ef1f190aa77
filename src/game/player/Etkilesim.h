#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/routine/Routine.h"

class UIKontrol;
class Kasa;
class Dolap;
class BarKontrol;
class Move;

// Where the player's input enters the game: each frame a ray from the view centre picks the
// current target (outlined, with its context button); a tap while a target is current acts on the
// tapped object. Also carries the crate in the player's hands.
class Etkilesim : public eng::Component {
public:
    static inline eng::Ref<Etkilesim> instance;

    eng::Ray ray;
    eng::RaycastHit hit;
    glm::vec3 screenCenter{0.0f};
    eng::Camera* cam = nullptr;  // the main camera, taken at Start
    float rayDistance = 5.0f;
    eng::Ref<UIKontrol> ui;
    eng::Ref<eng::GameObject> raycastEsya;
    bool isEsyaYerlestiriliyor = false;
    bool isPCBakiliyor = false;
    int32_t layerToIgnore1 = 8, layerToIgnore2 = 9, layerToIgnore3 = 10, layerToIgnore4 = 0, layerToIgnore5 = 22;
    uint32_t ignoreLayerMask = 0;
    std::string islemdekiNesneninAdi;
    eng::Ref<eng::GameObject> islemdekiNesne;
    eng::Ref<eng::GameObject> playerinKucagi;
    eng::Ref<eng::GameObject> dolabaBakmaYeri;
    // Where the player stood when the bar-cabinet view began, kept by value: leaving the view walks the
    // player back there (a reference to the player's own transform would return it nowhere).
    struct StandingSpot {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
    };
    std::optional<StandingSpot> dolaptanAyrilmaYeri;
    eng::Ref<Kasa> islemdekiKasa;
    eng::Ref<eng::GameObject> firlatBTN;
    eng::Ref<Dolap> dolap;
    eng::Ref<BarKontrol> bar;
    eng::Ref<eng::GameObject> siparisVermeYeri;
    eng::Ref<Move> move;  // the walking component, taken at Start

    static constexpr float kKapiErisimi = 1.5f;  // doors open from this close
    static constexpr float kOutlineDegeri = 10.0f;
    static constexpr float kDolapSuresi = 0.5f;  // the walk into and out of the bar-cabinet view
    static constexpr float kDolapBakisAcisi = 12.0f;  // camera pitch in the bar-cabinet view, degrees down

    void Awake() override;
    void Start() override;
    void Update() override;

    // Buttons.
    void PCBTN();
    void SiparisPCBTN();
    void FirlatBTN();
    void FirlatBTNGoster();
    void FirlatBTNGizle();

    void DolabaBak();
    void DolabaBakma();
    void KasayiCopeAt();
    void SiparisEkraninaBak();
    void SiparisEkraninaBakma();
    void IslemdekiNesneyiBosalt();

    // The mask the rays use: every layer but the five ignored ones.
    static uint32_t Maske(const int32_t (&katmanlar)[5]);

private:
    void TumButonlariGizle();
    bool ResepsiyonistCalisiyormu() const;
    void KasayiAl(Kasa* ksa);
    void IslemdekiNesneyiAta(eng::GameObject* nesne);
    void IslemdekiOutline(float deger);
    eng::Routine SiparisPaneliniAc();
    void DokunmaIsle(const eng::RaycastHit& h);
    void KapiErisimi();
    void HedefIsle(const eng::RaycastHit& h);
    // Sets the target and `raycastEsya`.
    void HedefAta(eng::GameObject* nesne);
    UIKontrol* UI();
};
