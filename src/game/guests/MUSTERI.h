#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// One guest, from its taxi's arrival until it is given a room. Never saved.
struct MUSTERI {
    static constexpr size_t kAdSayisi = 36;
    // "Daisy" stands twice in the women's list, so it comes up twice as often.
    static const std::array<const char*, kAdSayisi> kErkekAdlari;
    static const std::array<const char*, kAdSayisi> kKadinAdlari;

    std::array<std::string, kAdSayisi> allMusteriManAdi;
    std::array<std::string, kAdSayisi> allMusteriWomenAdi;
    std::string adi;
    int32_t cinsiyet = 0;           // 0 man, 1 woman
    int32_t kalacagiGunSayisi = 1;  // 1 or 2; only sets the price
    eng::Ref<eng::GameObject> musteriPrefab;

    // A tutorial guest always books 1 day.
    explicit MUSTERI(bool isTutorial);
};
