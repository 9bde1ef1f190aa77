/*
 * Shows a room's cleaning progress as three image fills on a sliding panel. CopTorbalariniGoster
 * sets the ticks from the room's record and slides the panel in; the job callbacks then fill
 * single ticks gradually, and finishing or leaving the room empties them and hides the panel.
 * Direct writes first end tweens on the same object, or a running one would overwrite the new
 * value.
 */
#include "game/rooms/CopTorbasiPNL.h"

#include "content/Registry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UITweens.h"
#include "game/state/DataController.h"

namespace {

void Tik(const eng::Ref<eng::Image>& im, float deger) {
    if (eng::Image* i = im.get()) {
        eng::Tweens::KillTarget(i->gameObject()->instanceId());
        i->fillAmount = deger;
    }
}

void TikDoldur(const eng::Ref<eng::Image>& im) {
    if (eng::Image* i = im.get()) eng::DOFillAmount(*i, 1.0f, CopTorbasiPNL::kTikSuresi);
}

void YAta(const eng::Ref<eng::RectTransform>& rt, float y) {
    if (eng::RectTransform* r = rt.get()) {
        eng::Tweens::KillTarget(r->gameObject()->instanceId());
        r->anchoredPosition.y = y;
    }
}

}  // namespace

void CopTorbasiPNL::CopTorbalariniGoster(int32_t odaid) {
    ResetYap(nullptr);
    const DataController* dc = DataController::instance.get();
    // The ticks are already empty here, so an unknown room leaves no progress of the previous one
    // behind.
    if (!dc || odaid < 0 || static_cast<size_t>(odaid) >= dc->allOda.size()) return;
    const ODA& r = dc->allOda[odaid];
    // Work done before the player came in shows as a full tick at once, without the half-second
    // fill.
    Tik(copOk, r.allCopMiktari <= 0 ? 1.0f : 0.0f);
    Tik(perdeOk, r.perdeAcildiMi ? 1.0f : 0.0f);
    Tik(yatakOk, r.yatakTemizlendiMi ? 1.0f : 0.0f);
    YAta(ortaKisim, kGizliY);
    if (eng::RectTransform* p = pnl.get()) {
        // Ends a slide still running from an earlier entry, so two tweens don't drive the same
        // position.
        eng::Tweens::KillTarget(p->gameObject()->instanceId());
        eng::DOAnchorPosY(*p, 0.0f, kKayisSuresi);
    }
}

void CopTorbasiPNL::ResetYap(const ODA* oda) {
    // The room information panel shows `oda` here once it exists.
    (void)oda;
    Tik(yatakOk, 0.0f);
    Tik(perdeOk, 0.0f);
    Tik(copOk, 0.0f);
}

void CopTorbasiPNL::CopSilindi() {
    TikDoldur(copOk);
}

void CopTorbasiPNL::PerdeAcildi() {
    TikDoldur(perdeOk);
}

void CopTorbasiPNL::YatakTemizlendi() {
    TikDoldur(yatakOk);
}

void CopTorbasiPNL::Gizle() {
    // Also stops a slide-in under way, which would otherwise bring the panel back to 0.
    YAta(pnl, kGizliY);
}

void CopTorbasiPNL::TumOdaTemizlendi(const ODA* oda) {
    ResetYap(oda);
    Gizle();
}

void CopTorbasiPNL::OdadanCikildi() {
    ResetYap(nullptr);
    Gizle();
}

REGISTER_COMPONENT(CopTorbasiPNL, [](auto& f) {
    f.Field("yatakOk", &CopTorbasiPNL::yatakOk);
    f.Field("perdeOk", &CopTorbasiPNL::perdeOk);
    f.Field("copOk", &CopTorbasiPNL::copOk);
    f.Field("pnl", &CopTorbasiPNL::pnl);
    f.Field("ortaKisim", &CopTorbasiPNL::ortaKisim);
});
