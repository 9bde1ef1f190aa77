#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "game/state/Records.h"

namespace eng {
class Image;
class Text;
class Button;
}  // namespace eng
class MusteriKontrol;

// The reception computer's screen: one button per room, and the right-hand pane with the guest at
// the desk, the stay and its price.
class PC_Kontrol final : public eng::Component {
public:
    std::vector<eng::Ref<eng::Image>> allOdaBTN;  // index = room id; child "kilitGrafik" is the lock
    eng::Ref<eng::Text> name_txt;
    eng::Ref<eng::Text> room_txt;
    eng::Ref<eng::Text> day_txt;
    eng::Ref<eng::Text> odaFiyat_txt;
    eng::Ref<eng::Text> odaFiyatGunluk_txt;
    int32_t islemdekiOdaIDNo = -1;  // kept across check-ins
    eng::Ref<MusteriKontrol> musteri;
    eng::SpriteRef bosButonGrafik;
    eng::SpriteRef doluButonGrafik;
    eng::SpriteRef kirliButonGrafik;
    eng::SpriteRef eksikButonGrafik;
    eng::SpriteRef secilenButonGrafik;
    eng::SpriteRef kilitliButonGrafik;
    eng::Ref<eng::Button> checkInBTN;

    void Start() override;
    bool wantsUpdate() const override { return false; }

    void DegerleriAta(const ODA& veri);
    void OdaBTN(int32_t odaID);
    void CheckInBTN();
    void MusteriyiOdayaGonder();
    void CikisBTN();
    void RecepsionistOdaBTNTikladi();
    void ButonTiklanirliginiAyarla(int32_t butonID, int32_t toplamKalinacakGun, const eng::SpriteRef& butonGrafik,
                                   bool deger, bool isKilitli);

    // Every room button shows its room's state (the buttons are refreshed whenever a room changes).
    void TumOdalariGoster();

private:
    void SagMenuReset();
    MusteriKontrol* Kuyruk();
};
