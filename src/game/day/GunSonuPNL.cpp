/*
 * Runs two end-of-day panels. GunSonuPNL prints the report held by DataController and then resets
 * it. GunSonuOdulPNL moves to the next gift each time it is enabled, keeps its place in Prefs, and
 * puts the shown gift in the player's bag on a claim. allOdulId holds positions in the allEsya
 * catalog, while the bag is given the entry's esyaID.
 */
#include "game/day/GunSonuPNL.h"

#include <cstdlib>

#include <spdlog/spdlog.h>

#include "content/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Graphic.h"
#include "game/state/AllEsyaKontrol.h"
#include "game/state/DataController.h"
#include "game/ui/Widgets.h"

namespace {

std::string Mutlak(int32_t v) {
    return std::to_string(std::llabs(static_cast<long long>(v)));  // |INT32_MIN| fits a long long
}

}  // namespace

std::string GunSonuPNL::KarYazisi(int32_t kar) {
    // The sign sits before the dollar, so the number after it is the magnitude: -50 gives -$50, 0
    // gives $0 and 50 gives +$50.
    const char* onEk = kar < 0 ? "-$" : (kar == 0 ? "$" : "+$");
    return onEk + Mutlak(kar);
}

void GunSonuPNL::DegerleriGoster() {
    DataController* dc = DataController::instance.get();
    if (!dc) return;
    GunSonuRapor& r = dc->raporGunSonu;
    widgets::SetText(kar_txt, KarYazisi(r.GetKar()));
    widgets::SetText(gider_txt, "$" + Mutlak(r.gider));
    widgets::SetText(room_txt, "+$" + std::to_string(r.odaKiralama));
    widgets::SetText(pool_txt, "+$" + std::to_string(r.havuz));
    widgets::SetText(arcade_txt, "+$" + std::to_string(r.arcade));
    widgets::SetText(gym_txt, "+$" + std::to_string(r.gym));
    widgets::SetText(basketball_txt, "+$" + std::to_string(r.basketball));
    widgets::SetText(volleyball_txt, "+$" + std::to_string(r.volleyball));
    widgets::SetText(adr_txt, "+$" + std::to_string(r.ads));
    // Has to come last: r refers to the stored report itself, so an earlier reset would change
    // what the labels show.
    r.ResetleVeri();
}

void GunSonuPNL::KapatBTN() {
    gameObject()->SetActive(false);
}

void GunSonuOdulPNL::OnEnable() {
    HediyeBelirle();
}

void GunSonuOdulPNL::HediyeBelirle() {
    int32_t n = eng::Prefs::HasKey(kSiraAnahtari) ? eng::Prefs::GetInt(kSiraAnahtari) + 1 : 0;
    // Wraps to the first gift past the end: with three gifts, a saved 2 becomes 3 and then 0.
    if (n < 0 || n >= static_cast<int32_t>(allOdulId.size())) n = 0;
    siradakiHediyeNo = n;
    // Saved when the gift is shown, not when it is claimed, so the next enable moves on either
    // way.
    eng::Prefs::SetInt(kSiraAnahtari, n);
    const AllEsyaKontrol* k = AllEsyaKontrol::instance.get();
    // A negative entry turns into a huge unsigned value, so the single upper bound check below
    // rejects it too.
    const size_t idx = static_cast<size_t>(allOdulId[static_cast<size_t>(n)]);
    if (eng::Image* im = hediyeGrafikYeri.get())
        im->sprite = k && idx < k->allEsya.size() ? k->allEsya[idx].grafik : nullptr;
    const DataController* dc = DataController::instance.get();
    if (eng::Text* t = baslik_txt.get())
        t->text = "DAY " + std::to_string(dc ? dc->playerVeri.nextDayGun : 1) + " GIFT";
}

void GunSonuOdulPNL::ClaimBTN() {
    const AllEsyaKontrol* k = AllEsyaKontrol::instance.get();
    DataController* dc = DataController::instance.get();
    // Uses the number HediyeBelirle set, so the claimed gift is the one on display.
    const size_t idx = static_cast<size_t>(allOdulId[static_cast<size_t>(siradakiHediyeNo)]);
    if (k && dc && idx < k->allEsya.size())
        dc->CantayaEsyaEkle(k->allEsya[idx].esyaID);
    else
        spdlog::warn("Daily gift {} is not in the catalog", idx);
    gameObject()->SetActive(false);
}

REGISTER_COMPONENT(GunSonuPNL, [](auto& f) {
    f.Field("room_txt", &GunSonuPNL::room_txt);
    f.Field("pool_txt", &GunSonuPNL::pool_txt);
    f.Field("arcade_txt", &GunSonuPNL::arcade_txt);
    f.Field("gym_txt", &GunSonuPNL::gym_txt);
    f.Field("basketball_txt", &GunSonuPNL::basketball_txt);
    f.Field("volleyball_txt", &GunSonuPNL::volleyball_txt);
    f.Field("adr_txt", &GunSonuPNL::adr_txt);
    f.Field("gider_txt", &GunSonuPNL::gider_txt);
    f.Field("kar_txt", &GunSonuPNL::kar_txt);
    f.Method("DegerleriGoster", &GunSonuPNL::DegerleriGoster);
    f.Method("KapatBTN", &GunSonuPNL::KapatBTN);
});
REGISTER_COMPONENT(GunSonuOdulPNL, [](auto& f) {
    f.Field("baslik_txt", &GunSonuOdulPNL::baslik_txt);
    f.Field("hediyeGrafikYeri", &GunSonuOdulPNL::hediyeGrafikYeri);
    f.Method("ClaimBTN", &GunSonuOdulPNL::ClaimBTN);
});
