#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/state/Records.h"

class Oda;
class UIKontrol;

// The single owner of the saved game state. Every operation that changes a room or the player
// writes the affected file at once.
class DataController final : public eng::Component {
public:
    // Never grows after start-up: room objects and panels keep pointers to these records.
    std::vector<ODA> allOda;
    ODA* islemdekiOda = nullptr;  // the room the player is inside; points into allOda
    PlayerData playerVeri;
    // scene data; index = room id
    std::vector<eng::Ref<Oda>> allOdaOBJ;
    std::vector<OdaSatinAlmaDegeri> allOdaDegeri;

    static inline eng::Ref<DataController> instance;

    GunSonuRapor raporGunSonu;
    bool kamyonVarMi = false;

    static constexpr const char* kEnergiAtandi = "energiAtandi";
    // Ids of the box being filled, as "12,5,": paid items survive the app ending before the order is
    // placed and go into the bag at the next start, as undelivered orders do.
    static constexpr const char* kKutuAnahtari = "kutudakiEsyalar";

    void Awake() override;
    void OnDestroy() override;
    bool wantsUpdate() const override { return false; }

    int32_t YildizOtelFullDegeri() const { return yildizOtelFullDegeri; }

    // Coins, energy and star points.
    void ParaDegisimi(int32_t miktar, bool paraAnimGosterilsinMi);
    void EnergiDegisimi(int32_t miktar);
    void YildizGuncelDegeriKaydet();

    int32_t GetToplamAcikOda() const;
    // Unlock price of a room: rooms 1..13 from the remote configuration, the others from the scene.
    int32_t OdaFiyati(int32_t odaID) const;
    // Star level a room needs before it can be bought (scene data).
    int32_t OdaYildizi(int32_t odaID) const;

    // Encode and write one room's file, or the player file. The atomic replace runs on the save
    // writer thread (Storage::WriteFileAtomicQueued); KayitlariBekle returns once everything saved is on disk.
    void OdaKaydet(const ODA& oda);
    void PlayerKaydet();
    static void KayitlariBekle();

    // Save paths: data dir + "/odaData_<id>.json" and data dir + "/oyuncuVeri.json".
    static std::string OdaDosyaYolu(int32_t odaID);
    static std::string PlayerDosyaYolu();

    // ---- Operations whose behaviour arrives with the features that own them ----
    void OdayisatinAl(int32_t odaID);
    void OdayaCopEkle(int32_t odaIdNo);
    void OdaninPerdesiniAc();
    void OdaninYataginiTemizle();
    void OdadanCopKaldir();
    void OdayiTemizlikciTemizledi(int32_t odaID);
    void OdayaEsyaEkle(int32_t esyaID, eng::Transform& esya);
    void OdadanEsyayiKaldir(int32_t esyaID);
    void GeriAlBTNOlaylari(int32_t esyaID);
    // Taking back the tapped piece: from the room it belongs to, the entry of that id stored nearest
    // to `konum`. False (and no bag item) when that room holds no such entry.
    bool OdadanEsyayiKaldir(int32_t odaID, int32_t esyaID, const glm::vec3& konum);
    bool GeriAlBTNOlaylari(int32_t odaID, int32_t esyaID, const glm::vec3& konum);
    void IslemdekiOdayiAta(int32_t dataOdaID);
    void IslemdekiOdaIptal();
    int32_t GetOdenecekMiktar(int32_t odaIdNo, int32_t gunSayisi);
    void OdayiRezerveEt(int32_t odaIdNo, int32_t gunSayisi, bool paraAnimGosterilsinMi);
    void OdadanMusteriyiCikart(int32_t odaID);
    void TarihDegisimi();
    void KamyonaEsyaEkle(int32_t esyaid, int32_t miktar, int32_t paraDegeri, bool isReklamlaAlindi,
                         bool isEnergiyleAlindi, int32_t energiDegeri);
    void KamyondanEsyayiIptalEt(const ESYA& esyaBilgileri, NeyleAlindi deger);
    void KutuyuPaketle();
    bool EsyaPaketlenebilirMi();
    void SiradakiKomyonuOlustur();
    void GeriDonusKamyonunuOlustur();
    void KamyonIptal();
    void KamyondakiEsyalariAl();
    void CantayaEsyaEkle(int32_t esyaid);
    void CantadanEsyaAzalt(int32_t esyaID);
    void KamyonlaEsyalariEkle(int32_t esyaid, bool tumEsyalarAlindi);
    // Puts the items of reward `odulNo` into the bag, in order (DataController_rewards.cpp).
    void OdulEsyaPNLEsyalariAl(int32_t odulNo);
    // Catalog positions (indices of AllEsyaKontrol.allEsya) of reward `odulNo`; empty for an unknown one.
    static std::span<const int32_t> RewardPositions(int32_t odulNo);

    // Read-only views of the ordering state.
    const KUTU& Kutu() const { return kutu; }
    const std::vector<KUTU>& SiradakiSiparisler() const { return siradakiSiparisler; }
    const SiradakiSiparis& KayitliSiparisler() const { return kayitliSiparisler; }

private:
    void OdaVerileriniYukle();
    void OdalariOlustur();
    // Creates, saves and hands over a fresh record for one room.
    void OdaOlustur(int32_t odaID);
    void PlayerVerileriniYukle();
    // The record of the room file; none when it is missing or unreadable (an unreadable file is
    // moved aside, never deleted).
    std::optional<ODA> LoadJSONFromFile(int32_t odaID);
    void SaveJSONToFile(const std::string& json, int32_t odaID);
    void SaveJSONToFilePLAYER(const std::string& json);
    void KayitliTumSiparisEsyalariniVer();
    void KayitliIdleriCantayaVer(const std::string& text);
    void KutuyuKaydet();
    // Saves the room and refreshes its panel and its reception-computer button.
    void EsyaDegisti(ODA& r);
    void EsyaKaydiniSil(ODA& r, size_t i);
    void MerdivenKontrolEt();
    bool OdaTemizlendiMi();
    UIKontrol* UI();

    SiradakiSiparis kayitliSiparisler;
    KUTU kutu;
    std::vector<KUTU> siradakiSiparisler;
    int32_t yildizOtelFullDegeri = 1000;

    eng::Ref<UIKontrol> ui_;
    std::string writeBuffer_;  // reused by every save
};
