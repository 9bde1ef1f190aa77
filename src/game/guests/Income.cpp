/*
 * Runs a room's doubled-income sign through three states: hidden, offer and countdown. ChekinArtir
 * counts check-ins and opens the offer, which a timer withdraws if it is not taken.
 * IncomePNLBilgiGonder opens the panel for the offer, and ReklamPaneliKapat switches the sign to
 * the countdown. Both timers end in TamamenGizle, which also resets the room's income and the
 * count; reklamlaAlindiMi tells the offer timer that it has been overtaken.
 */
#include "game/guests/Income.h"

#include <cstdio>

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/gfx/WorldText.h"
#include "engine/physics/Collider.h"
#include "game/state/DataController.h"
#include "game/ui/UIKontrol.h"

namespace {

void Goster(const eng::Ref<eng::GameObject>& go, bool deger) {
    if (eng::GameObject* g = go.get()) g->SetActive(deger);
}

UIKontrol* UI() {
    return eng::FindObjectOfType<UIKontrol>(/*includeInactive=*/true);
}

}  // namespace

std::string Income::KalanYazisi(int32_t dakika, int32_t saniye) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "<color=green>Income X2\n </color><color=orange>%02d:%02d</color>", dakika,
                  saniye);
    return buf;
}

void Income::Awake() {
    TamamenGizle();
}

bool Income::Gorunuyor(const eng::Ref<eng::GameObject>& go) const {
    const eng::GameObject* g = go.get();
    return g && g->activeSelf();
}

// On Awake no room is attached yet, so only the sign and the counters are reset.
void Income::TamamenGizle() {
    if (eng::BoxCollider* b = bx.get()) b->SetEnabled(false);
    Goster(reklamNesneleri, false);
    Goster(zamanNesneleri, false);
    checkinMiktari = 0;
    reklamlaAlindiMi = false;
    if (oda) oda->IncomeReset();
}

void Income::ChekinArtir() {
    DataController* dc = DataController::instance.get();
    if (!dc || odaID < 0 || static_cast<size_t>(odaID) >= dc->allOda.size() || dc->allOda[odaID].odaKilitli) return;
    // Check-ins made while the sign is up do not count towards the next offer.
    if (Gorunuyor(reklamNesneleri) || Gorunuyor(zamanNesneleri)) {
        checkinMiktari = 0;
        return;
    }
    // The first two check-ins only count; the third opens the offer.
    if (++checkinMiktari > 2) ReklamPaneliAc();
}

void Income::ReklamPaneliAc() {
    if (eng::BoxCollider* b = bx.get()) b->SetEnabled(true);
    if (oda) oda->IncomeReset();
    Goster(reklamNesneleri, true);
    Goster(zamanNesneleri, false);
    // An earlier offer timer must not live on and hide the new offer too soon.
    teklifFunc_.Stop();
    teklifFunc_ = StartRoutine(ToplamGostermeSuresi());
}

eng::Routine Income::ToplamGostermeSuresi() {
    for (int i = 0; i < kTeklifSuresi; ++i) {
        co_await eng::Wait(1.0f);
        // Once the offer is taken the countdown owns the sign, so this timer leaves without hiding
        // it.
        if (reklamlaAlindiMi) co_return;
    }
    TamamenGizle();
}

void Income::IncomePNLBilgiGonder() {
    UIKontrol* ui = UI();
    if (Gorunuyor(zamanNesneleri)) {
        if (ui) ui->IncomePNLGizle();
        return;
    }
    if (isPanelAcik) return;
    isPanelAcik = true;
    // odaID counts from 0, so room 0 is shown as "-Room 1-".
    OdaAdi = "-Room " + std::to_string(odaID + 1) + "-\n Income x2";
    if (ui) ui->IncomePNLGoster(this);
}

void Income::ReklamPaneliKapat(ODA& kayit) {
    if (eng::BoxCollider* b = bx.get()) b->SetEnabled(false);
    // Keeps a pointer to the caller's record, which must stay in place until the countdown has
    // reset it.
    oda = &kayit;
    Goster(reklamNesneleri, false);
    Goster(zamanNesneleri, true);
    reklamlaAlindiMi = true;
    kalanFunc_.Stop();
    kalanFunc_ = StartRoutine(KalanIncomeZamani());
}

eng::Routine Income::KalanIncomeZamani() {
    int32_t m = 5, s = 0;
    for (;;) {
        // 5:00 steps straight to 04:59, and 04:01 goes to 03:59 because second 0 rolls over at
        // once. Each minute therefore takes 59 steps, 295 s in all.
        s -= 1;
        if (s <= 0) {
            s = 0;
            if (m == 0)
                TamamenGizle();  // back to the normal price
            else {
                m -= 1;
                s = 59;
            }
        }
        if (eng::WorldText* t = saniye_txt.get()) t->text = KalanYazisi(m, s);
        if (m == 0 && s == 0) co_return;
        co_await eng::Wait(1.0f);
    }
}

REGISTER_COMPONENT(Income, [](auto& f) {
    f.Field("odaID", &Income::odaID);
    f.Field("saniye_txt", &Income::saniye_txt);
    f.Field("reklamNesneleri", &Income::reklamNesneleri);
    f.Field("zamanNesneleri", &Income::zamanNesneleri);
    f.Field("bx", &Income::bx);
});
