#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/state/Records.h"

namespace eng {
class Image;
class RectTransform;
class Text;
}  // namespace eng

// While the player stands in a room: what mandatory furniture it lacks, or its daily price.
class OdaBilgisiPNL final : public eng::Component {
public:
    static constexpr float kGosterY = 0.0f;
    static constexpr float kGizliY = 300.0f;
    static constexpr float kOrtaY = -15.0f;
    static constexpr float kKayisSuresi = 0.2f;

    eng::Ref<eng::Image> yatakOk;
    eng::Ref<eng::Image> klozetOk;
    eng::Ref<eng::RectTransform> OdaBilgisiEsyaYokPNL;
    eng::Ref<eng::RectTransform> OdaBilgisiEsyaTamPNL;
    eng::Ref<eng::RectTransform> ortaKisim;
    eng::Ref<eng::Text> degerTam_txt;

    bool wantsUpdate() const override { return false; }

    void OdaBilgileriniGoster(const ODA& oda);
    void OdaBilgileriniGuncelle(const ODA& oda);
    void OdadakiBilgileriGizle();

    // "<color=green> $24</color>"
    static std::string FiyatYazisi(int32_t gunluk);
};
