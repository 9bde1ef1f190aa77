/*
 * Shows a room through one of two panels: a price panel once the record holds all mandatory
 * furniture, otherwise a panel marking which of two pieces are there. Showing a room parks
 * ortaKisim out of view and then runs the same refresh that can be called alone when the room
 * changes. Hiding reverses this, sending both panels away before ortaKisim returns.
 */
#include "game/rooms/OdaBilgisiPNL.h"

#include "content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/state/DataController.h"

namespace {

void HemenY(eng::RectTransform* rt, float y) {
    if (rt) rt->anchoredPosition.y = y;
}

void KaydirY(eng::RectTransform* rt, float y, float sure, float gecikme = 0.0f) {
    if (!rt) return;
    auto h = eng::DOAnchorPosY(*rt, y, sure);
    if (gecikme > 0.0f) h.SetDelay(gecikme);
}

void Goster(eng::Image* im, bool deger) {
    if (im) im->gameObject()->SetActive(deger);
}

}  // namespace

std::string OdaBilgisiPNL::FiyatYazisi(int32_t gunluk) {
    return "<color=green> $" + std::to_string(gunluk) + "</color>";
}

void OdaBilgisiPNL::OdaBilgileriniGoster(const ODA& oda) {
    HemenY(ortaKisim.get(), kGizliY);
    OdaBilgileriniGuncelle(oda);
}

void OdaBilgisiPNL::OdaBilgileriniGuncelle(const ODA& oda) {
    // The price follows the controller's record, which the caller's copy may lag.
    const ODA* kayit = &oda;
    // Without a controller, or with an id outside allOda, the caller's own record is used.
    if (DataController* dc = DataController::instance.get())
        if (oda.odaID >= 0 && static_cast<size_t>(oda.odaID) < dc->allOda.size()) kayit = &dc->allOda[oda.odaID];
    if (kayit->OdadaTumZorunluEsyalarVarMi()) {
        HemenY(OdaBilgisiEsyaYokPNL.get(), kGizliY);
        KaydirY(OdaBilgisiEsyaTamPNL.get(), kGosterY, kKayisSuresi);
        if (eng::Text* t = degerTam_txt.get()) t->text = FiyatYazisi(kayit->GunlukOdaKiralamaBedeli());
    } else {
        KaydirY(OdaBilgisiEsyaYokPNL.get(), kGosterY, kKayisSuresi);
        HemenY(OdaBilgisiEsyaTamPNL.get(), kGizliY);
        // Each mark stands for a piece the room already has: with a toilet but no bed, klozetOk
        // shows and yatakOk does not.
        Goster(klozetOk.get(), kayit->OdadaKlozetVarMi());
        Goster(yatakOk.get(), kayit->OdadayatakVarMi());
    }
}

void OdaBilgisiPNL::OdadakiBilgileriGizle() {
    KaydirY(OdaBilgisiEsyaYokPNL.get(), kGizliY, kKayisSuresi);
    KaydirY(OdaBilgisiEsyaTamPNL.get(), kGizliY, kKayisSuresi);
    // The delay equals the panels' slide time, so ortaKisim starts at 0.2 s, when they have gone,
    // and settles at 0.4 s.
    KaydirY(ortaKisim.get(), kOrtaY, kKayisSuresi, kKayisSuresi);
}

REGISTER_COMPONENT(OdaBilgisiPNL, [](auto& f) {
    f.Field("yatakOk", &OdaBilgisiPNL::yatakOk);
    f.Field("klozetOk", &OdaBilgisiPNL::klozetOk);
    f.Field("OdaBilgisiEsyaYokPNL", &OdaBilgisiPNL::OdaBilgisiEsyaYokPNL);
    f.Field("OdaBilgisiEsyaTamPNL", &OdaBilgisiPNL::OdaBilgisiEsyaTamPNL);
    f.Field("ortaKisim", &OdaBilgisiPNL::ortaKisim);
    f.Field("degerTam_txt", &OdaBilgisiPNL::degerTam_txt);
});
