#pragma once
// Plain records of the game state. ODA and PlayerData are saved as files (SaveFormat.h); the rest
// live in memory. Field order is declaration order and also the key order of the save files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Scene.h"  // eng::PrefabRef

namespace eng {
struct Sprite;
}

// How an ordered item was paid for.
enum class NeyleAlindi : int32_t { coin = 0, energy = 1, reklam = 2 };

// Mandatory room furniture: a room takes guests only with a bed and a toilet.
enum class ZorunluEsya : int32_t { degil = 0, yatak = 1, klozet = 2 };

// Surface a furniture object is placed on.
enum class EsyaYeri : int32_t { zemin = 0, duvar = 1, tavan = 2, zeminwc = 3 };

// A floor item that stands on other furniture.
enum class EsyaUstuYeri : int32_t { hayir = 0, evet = 1 };

// One catalog entry (a kind of furniture). The catalog is AllEsyaKontrol::allEsya.
struct ESYA {
    int32_t esyaID = 0;
    ZorunluEsya zorunluEsyaTuru = ZorunluEsya::degil;
    eng::PrefabRef esyaPrefab;            // furniture object created on placement
    std::shared_ptr<eng::Sprite> grafik;  // icon in order lists, the bag and reward panels
    std::string adi;
    int32_t fiyati = 0;
    int32_t energiFiyati = 0;
    int32_t yildizDegeri = 0;
    int32_t gerekliOtelYildizSayisi = 1;
};

// The surface one catalog item is placed on (catalog "placement", same index as the items).
struct EsyaYerlesimi {
    EsyaYeri esyaYeri = EsyaYeri::zemin;
    EsyaUstuYeri esyaUstuYeriMi = EsyaUstuYeri::hayir;
};

// One order-screen category: the catalog ids it offers, in its own order.
struct MenuUrunleri {
    std::vector<int32_t> allMenuUrunID;
};

// Saved state of one room. Exactly one of odaKilitli/odaBos/odaDolu/odaKirli is true.
// The four allEsya* lists always have the same length; entry i of each is the same piece.
struct ODA {
    int32_t odaID = 0;
    std::vector<int32_t> allEsyaID;
    std::vector<glm::vec3> allEsyaPosition;
    std::vector<glm::quat> allEsyaRotation;
    std::vector<int32_t> allEsyaOrderID;
    int32_t allCopMiktari = 0;
    bool perdeAcildiMi = true;
    bool yatakTemizlendiMi = true;
    bool odaKilitli = true;
    bool odaBos = false;
    bool odaDolu = false;
    bool odaKirli = false;
    int32_t kalanGun = 0;
    int32_t odaDegeri = 0;
    int32_t satinAlmaDegeri = 0;
    int32_t satinAlmaYildizDegeri = 0;

    // Room rules over the catalog (RoomRules.cpp).
    int32_t GetOdaYildizDegeri() const;
    int32_t GunlukOdaKiralamaBedeli() const;
    int32_t KiralamaBedeli(int32_t toplamKalinacakGun) const;
    bool OdadaTumZorunluEsyalarVarMi() const;
    bool OdadayatakVarMi() const;
    bool OdadaKlozetVarMi() const;

    // The cleaner is at work in the room; never saved.
    bool OdadaTemizlikciVar() const { return odadaTemizlikciVar; }
    void OdadaTemizlikciVar(bool value) { odadaTemizlikciVar = value; }

    // Multiplier of the daily price: 1, or 2 while the guest-income advertisement offer is taken.
    int32_t GetIncome() const { return income; }
    void IncomeReset() { income = 1; }
    // Sets the doubled income; the income sign's countdown is started by its owner.
    void IncomeArtirReklamla() { income = 2; }

private:
    bool odadaTemizlikciVar = false;
    int32_t income = 1;
};

// Saved state of the player. First-run values are set by DataController, not here.
struct PlayerData {
    int32_t coin = 0;
    int32_t energi = 0;
    int32_t otelPuanYildiz = 0;
    int32_t gun = 0;
    int32_t ay = 0;
    int32_t yil = 0;
    int32_t nextDayGun = 1;
    std::vector<int32_t> allCantaEsyaID;
    std::vector<int32_t> allCantaEsyaOrderID;  // -1: not delivered by an order, or already reported
};

// One ordered item inside a box. Zeroed so an unfilled entry never carries garbage.
struct CANTAITEM {
    int32_t esyaID = 0;
    int32_t esyaMiktar = 0;
    bool reklamlamiAlindi = false;
    bool energiyleAlindi = false;
    int32_t deger = 0;
    int32_t energiDeger = 0;
};

// One delivery box: the items of one order, in order of ordering.
struct KUTU {
    std::vector<CANTAITEM> item;

    void DegerleriResetle() { item.clear(); }
    // Removes the first entry with the item's id, however it was paid.
    void EsyaIptal(const ESYA& esya);
};

// Persistent queue of ordered but undelivered item ids, kept in the preference "siradakisiparisler".
class SiradakiSiparis {
public:
    static constexpr const char* kAnahtar = "siradakisiparisler";

    // Reads and removes the stored text; "null" when there is none.
    std::string GetAllEsya();
    void ListeyeEsyaEkle(int32_t no);
    void ListedenEsyaSil(int32_t no);

    const std::vector<int32_t>& Liste() const { return siparisEsyaNo; }

    // "12,5," for {12, 5}; empty for an empty queue.
    static std::string Kodla(const std::vector<int32_t>& ids);
    // Splits at commas and skips empty pieces; a piece that is not a decimal int32 is skipped too.
    static std::vector<int32_t> Parse(const std::string& text);

private:
    void GuncelDegeriAyarla();
    std::vector<int32_t> siparisEsyaNo;
    std::string guncelDeger;
};

// Unlock terms of one room, from scene data.
struct OdaSatinAlmaDegeri {
    int32_t paraDegeri = 0;
    int32_t yildizDegeri = 0;
};

// Running income report of the current day.
struct GunSonuRapor {
    int32_t odaKiralama = 0;
    int32_t havuz = 0;
    int32_t arcade = 0;
    int32_t gym = 0;
    int32_t basketball = 0;
    int32_t volleyball = 0;
    int32_t restaurant = 0;
    int32_t ads = 0;
    int32_t gider = 0;  // sum of |change| over coin changes of zero or less

    // Income of every field less the expenses, held to the int32 range.
    int32_t GetKar() const;
    // Clears what a report covers since the previous one; facility fields are set anew each day end.
    void ResetleVeri();
};
