#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"

namespace eng {
class Animator;
class GameObject;
class NavAgent;
class WorldText;
}  // namespace eng
class UIKontrol;
class PC_Kontrol;
class DataController;

enum class Yardimci : int32_t { cleaner = 0, receptionist = 1, bellboy = 2 };

const char* YardimciAdi(Yardimci y);

// One member of staff: a walking body that runs the routine of its kind for as long as the scene lives.
class YardimciAi final : public eng::Component {
public:
    static constexpr float kVarisMesafesi = 0.5f;
    static constexpr float kKapiMesafesi = 3.0f;
    static constexpr float kTemizlikSuresi = 10.0f;
    static constexpr float kDeskteBekleme = 10.0f;
    static constexpr float kEvYonu = 25.0f;  // the cleaner faces this way (about y) at its post

    Yardimci yardimciTuru = Yardimci::cleaner;
    bool isIdle = true;
    std::vector<eng::Ref<eng::GameObject>> allYardimci;  // body variants by kind
    eng::Ref<eng::Animator> anim;
    eng::Ref<eng::NavAgent> nav;
    eng::Ref<eng::GameObject> baslangicPos;
    eng::Ref<eng::WorldText> isim_txt;
    eng::Ref<UIKontrol> ui;
    eng::Ref<PC_Kontrol> pc;
    eng::Ref<eng::GameObject> target;
    bool isOdaTemizleniyor = false;
    int32_t temizlenenOdaID = -1;

    bool IsIdle() const { return isIdle; }

    void OnEnable() override;
    void Update() override;

    // Sets the kind and starts its work.
    void TurSecimi(Yardimci yrd);

    // The first dirty room, in id order, that the player is not standing in; -1 when none.
    static int32_t SiradakiKirliOda(const DataController& dc);

private:
    // At the desk: the animator says so, or (a body without one) it has arrived.
    bool CalisiyorMu() const;
    void SecilenTuruGoster();
    void Oynat(const char* durum);
    void Yuru();
    void KapilariAc();
    eng::Routine Temizlikci();
    eng::Routine Resepsiyonist();

    bool varildi_ = false;  // the arrival at the current target has been handled
};

// Hires the permanent cleaner and receptionist when the game scene starts.
class YardimciAIKontrol final : public eng::Component {
public:
    // Developer setting: "true" hires nobody, so a scripted run can play the player's own check-in.
    static constexpr const char* kKapaliAyari = "staff-off";

    eng::PrefabRef yardimciPrefab;            // the receptionist's body
    eng::PrefabRef yardimciTemizlikciPrefab;  // the cleaner's body
    eng::Ref<eng::GameObject> cleanerSpawnPos;
    eng::Ref<eng::GameObject> resepsionSpawnPos;
    bool isCleanerActive = false;
    bool isReceptionistActive = false;

    void Start() override;
    bool wantsUpdate() const override { return false; }

private:
    void Ise(Yardimci tur);
    void CleanerSpawn();
    void ReceptionistSpawn();
};
