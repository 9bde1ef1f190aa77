#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"
#include "game/guests/MUSTERI.h"

class musteri;

// The lobby queue and the taxi dispatch. Nothing here is saved.
class MusteriKontrol final : public eng::Component {
public:
    eng::PrefabRef musteriPrefab;
    std::vector<MUSTERI> allBekleyenMusteri;  // index 0 is the guest being served
    std::vector<eng::Ref<eng::GameObject>> allMusteriDurPoint;
    eng::Ref<eng::GameObject> musteriSpawnPoint;
    float taksiGondermeAraligi = 10.0f;
    eng::PrefabRef taksiPrefab;
    eng::Ref<eng::GameObject> taksiSpawnPoint;
    // Taxis sent minus guests that left the queue for a room; never above the stop points.
    int32_t gelenTaksiSayisi = 0;

    void Start() override;
    bool wantsUpdate() const override { return false; }

    void TaksidenIndir();
    void SiradakiMusteriniOdemeAnimCalistir(int32_t odemeYontemiNo);
    // The queue must not be empty (callers check).
    void BirsonrakiMusteriyeGec(eng::GameObject* odaPos, int32_t atananOdaIdNo);

    // The agent of a queued guest, if its object still exists.
    static musteri* Ajan(const MUSTERI& m);
    // The front guest has reached a stop point.
    bool SiradakiGeldiMi() const;

private:
    eng::Routine TaksiGonder();
    void YeniMusteriBelirle();
    void MusterilerinPozisyonlariniGuncelle();
};
