#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace eng {
class CanvasGroup;
class RectTransform;
}  // namespace eng
struct PlayerData;
class Canta;

// The delivery boxes placed in the scene; at most one is shown.
class EsyaKutulari final : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> allEsyaKutu;

    bool wantsUpdate() const override { return false; }
    void YeniKutuOlustur();
    void AcikEsyaKutusunuKapat();
};

// One bag slot: its first child is the item picture.
class cantaBTN final : public eng::Component {
public:
    eng::Ref<eng::GameObject> resimYeri;
    int32_t esyaID = -1;
    int32_t miktar = 0;

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    void DegerAta(int32_t id);
    void TumDegerleriResetle();
    int32_t GetEsyaID() const { return esyaID; }
    // A tap: inside a room the item becomes the placement candidate.
    void ButonTiklamaOlayi();

private:
    void ResimBul();
};

// The bag panel: one slot per bag item, rebuilt from the bag once a second.
class Canta final : public eng::Component {
public:
    std::vector<eng::Ref<cantaBTN>> allCantaBTN;
    eng::Ref<eng::RectTransform> icPNL;
    eng::Ref<eng::CanvasGroup> uyari;

    void Start() override;
    bool wantsUpdate() const override { return false; }

    void LoadCanta();
    void UyariyiGoster();
    void PanelAcilmaAyarlari();

private:
    eng::Routine Yenile();
    const PlayerData* veri = nullptr;
};
