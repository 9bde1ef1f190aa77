#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"
#include "game/state/Records.h"

namespace eng {
class Image;
class RectTransform;
class ScrollView;
class Text;
}  // namespace eng
class Kamyonet;
class AllEsyaKontrol;
class SiparisKontrol;

// One product button of the order screen.
class UrunBTN final : public eng::Component {
public:
    eng::Ref<eng::GameObject> kilit;
    eng::Ref<eng::Image> urunGrafikYeri;
    eng::Ref<eng::Image> okGrafik;
    eng::Ref<eng::Text> baslik_txt, fiyat_txt, energiFiyat_txt, puan_txt, yildiz_txt;
    ESYA esya;
    int32_t esyaID = -1;

    bool wantsUpdate() const override { return false; }

    void DegerAta(const ESYA& esyaVeri);
    void CoinBTN();
    void EnergiBTN();
    void ReklamBTN();
    void ReklamlaUrunuVer();
    int32_t GetEsyaID() const { return esyaID; }

private:
    // Tutorial and lock tests shared by the coin and energy buttons; false stops the purchase.
    bool AlinabilirMi();
    void OkGrafikGoster();
    void ListeyeEkle(NeyleAlindi deger);
};

// One row of the order list.
class AlinacakUrun final : public eng::Component {
public:
    NeyleAlindi neyleAlindi = NeyleAlindi::coin;
    eng::Ref<eng::Text> yildiz_txt, baslik_txt;
    eng::Ref<eng::Image> resimYeri;
    ESYA esyaBilgileri;

    bool wantsUpdate() const override { return false; }
    void UrunDegeriAta(const ESYA& urun, NeyleAlindi deger);
    void CancelBTN();
};

// The countdown bar of one truck (tag "kamyonBar"). The order becomes ready when the countdown ends
// or the player pays energy to skip it.
class KamyonBar final : public eng::Component {
public:
    static constexpr int32_t kSkipEnergy = 10;

    eng::Ref<Kamyonet> kamyon;
    eng::PrefabRef paraKamyonuPrefab;
    eng::Ref<eng::Text> sure_txt;
    eng::Ref<eng::Text> skip_txt;
    eng::Ref<eng::GameObject> skipBTN;
    int32_t skipEnergyDegeri = kSkipEnergy;
    int32_t dakika = 0;
    int32_t saniye = 0;
    bool siparisHAzirMi = false;

    bool wantsUpdate() const override { return false; }

    eng::Routine SiparisiHazirlamayaBasla(int32_t sure, Kamyonet* kmyn);
    void SkipIt();
    void KorneCal() {}

    // "mm:ss" with at least two digits each.
    static std::string SureYazisi(int32_t dakika, int32_t saniye);

private:
    void SiparisHazir();
    eng::Routine ParaKamyonuSpawn();
};

// The delivery truck: hidden at its spawn point until its order is ready, then it drives in with
// turning wheels. Tappable (tag "Kamyon") only once ready.
class Kamyonet final : public eng::Component {
public:
    static constexpr const char* kHazirTag = "Kamyon";

    eng::PrefabRef ikinciKamyonPrefab;
    bool hazir = false;

    void Awake() override;
    bool wantsUpdate() const override { return false; }

    void TekerleriDondur();
    void GeriDonusKamyonunuUret();

private:
    void Gorunurluk(bool deger);
};

// The order screen's controller; also sends the trucks of packed boxes.
class SiparisKontrol final : public eng::Component {
public:
    static constexpr const char* kTimeKey = "siradakiTime";
    static constexpr std::array<int32_t, 14> allSiparisTime = {5,  12, 38, 16,  20, 60,  80,
                                                               120, 15, 90, 150, 27, 110, 170};
    static constexpr int32_t kMaxSure = 180;

    static constexpr float kSatirYuksekligi = 300.0f;

    eng::PrefabRef alinacakUrunPrefab;
    eng::Ref<eng::RectTransform> siparisListesi;
    float siparisListesiBoyutu = 0.0f;
    std::vector<MenuUrunleri> allMenuUrun;
    std::vector<eng::Ref<eng::Image>> allSolMenuBTN;
    std::vector<eng::Ref<eng::GameObject>> allUrunListesi;
    eng::Ref<eng::ScrollView> scroolObj;
    eng::Ref<eng::GameObject> panel;  // shown by scale 1, hidden by scale 0
    eng::PrefabRef kamyonetPrefab;
    eng::PrefabRef KamyonGelmeInfoPrefab;
    eng::PrefabRef paraKamyonuPrefab;  // given to each bar that lacks its own
    eng::Ref<eng::GameObject> kamyonetSpawnPoint;
    eng::Ref<eng::GameObject> kamyonBarYeri;
    int32_t siradakiTimeIndex = 0;

    bool wantsUpdate() const override { return false; }

    void SiradakiKamyonuGonder(const KUTU& kutu);

    void PaneliGoster();
    void PanelAcilisAyari() { SolMenuBTN(0); }
    void SolMenuBTN(int32_t menuNo);
    void SiparisListesineUrunEkle(const ESYA& urun, NeyleAlindi deger);
    void SiparisiVerBTN();
    void CikisBTN();
    void SiparisListesiniTemizle();

    // A category's ids by required star level 1..5, each level in the category's order; ids needing
    // another level are left out.
    static std::vector<int32_t> SiraliUrunler(const MenuUrunleri& menu, const AllEsyaKontrol& katalog);

    // Delivery seconds of a box with `adet` entries at time index `index`.
    static int32_t TeslimSuresi(int32_t index, size_t adet);
    // The index after `index`: past the last entry the cycle restarts at a random entry from 4 on.
    static int32_t SonrakiIndex(int32_t index);

private:
    void PaneliKapat();
};
