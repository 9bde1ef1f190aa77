/*
 * Drives the day clock with one endless routine: it adds a minute, ends the day on reaching hour
 * 24, writes the time label and sleeps. Ending the day notifies UIKontrol, then moves the weekday
 * on, then opens the gift panel. SaatiResetle restarts the routine and changes the weekday without
 * passing through NextDay.
 */
#include "game/day/SaatKontrol.h"

#include <cstdio>

#include "content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Graphic.h"
#include "game/ui/UIKontrol.h"

std::string SaatKontrol::SaatYazisi(int32_t saat, int32_t dakika) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d AM", saat, dakika);
    return buf;
}

void SaatKontrol::Start() {
    saatFunc = StartRoutine(Saat());
}

// From 01:00 round to 01:00 is 1380 steps, about 828 s at 0.6 s each.
bool SaatKontrol::DakikaIlerlet() {
    if (++dakika < 60) return false;
    dakika = 0;
    if (++saat < 24) return false;
    saat = 1;  // a day runs from 01:00 to 23:59
    return true;
}

eng::Routine SaatKontrol::Saat() {
    saat = 1;
    // The loop advances before it draws, so the first time shown is 01:02.
    dakika = 1;
    for (;;) {
        if (DakikaIlerlet()) NextDay();
        if (eng::Text* t = saat_txt.get()) t->text = SaatYazisi(saat, dakika);
        co_await eng::Wait(saniyeBirimi);
    }
}

void SaatKontrol::SaatiResetle() {
    if (!saatFunc.IsRunning()) return;
    // The old loop must stop first, or two would advance the same fields.
    saatFunc.Stop();
    saatFunc = StartRoutine(Saat());
    GunAdiDegisimi();
}

void SaatKontrol::GunAdiDegisimi() {
    gunNo = (gunNo + 1) % static_cast<int32_t>(allGunAdi.size());
    if (eng::Text* t = gun_txt.get()) t->text = allGunAdi[gunNo];
}

void SaatKontrol::NextDay() {
    if (UIKontrol* ui = eng::FindObjectOfType<UIKontrol>(/*includeInactive=*/true)) ui->NextDay();
    GunAdiDegisimi();
    UIKontrol::PanelAc(gunSonuOdulPNL.get());
}

REGISTER_COMPONENT(SaatKontrol, [](auto& f) {
    f.Field("saat_txt", &SaatKontrol::saat_txt);
    f.Field("gun_txt", &SaatKontrol::gun_txt);
    f.Field("saniyeBirimi", &SaatKontrol::saniyeBirimi);
    f.Field("gunSonuOdulPNL", &SaatKontrol::gunSonuOdulPNL);
    f.Method("SaatiResetle", &SaatKontrol::SaatiResetle);
});
