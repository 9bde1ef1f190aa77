/*
 * Pays out rewarded advertisements. The readiness check records a coin amount and a reward name in
 * static fields, a show asks Izlendi whether it was watched to the end, and only then does the
 * reward step report it and pay the pending coins.
 */
#include "game/services/SDKManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "game/services/Analitik.h"
#include "game/state/DataController.h"

bool SDKManager::OdulluReklamHazirMi(int32_t paraDegeri, const std::string& rvdTuru) {
    if (paraDegeri > 0) {
        odulluReklamParaDegeri = paraDegeri;
        const std::string miktar = std::to_string(paraDegeri);
        // For 150, an empty type gives "cash_150_rwd" and "car" gives "car_cash_150".
        odulunAdi = rvdTuru.empty() ? "cash_" + miktar + "_rwd" : rvdTuru + "_cash_" + miktar;
    }
    return adReady;
}

void SDKManager::OdulluReklamGoster() {
    if (Izlendi()) OdulluReklamOduluVer();
}

bool SDKManager::Izlendi() {
    ++shownCount;
    if (closeNextShowsEarly > 0) {
        --closeNextShowsEarly;
        spdlog::info("Rewarded ad dismissed");
        return false;
    }
    return true;
}

void SDKManager::OdulluReklamOduluVer() {
    spdlog::info("Rewarded ad received reward");
    Analitik* a = Analitik::instance.get();
    if (a) a->OdulluReklamIzlendi();
    if (odulluReklamParaDegeri <= 0) return;
    const int32_t miktar = odulluReklamParaDegeri;
    // Cleared before the payment, so one registered amount pays once even if a call below leads
    // back here.
    odulluReklamParaDegeri = -1;
    if (a && !odulunAdi.empty()) a->OdulluReklamTuruVerisi(odulunAdi);
    if (DataController* dc = DataController::instance.get()) {
        dc->raporGunSonu.ads += miktar;
        dc->ParaDegisimi(miktar, true);
    }
    if (eng::Engine::TryGet())
        if (eng::GameObject* o = eng::FindWithTag("odul")) eng::Destroy(o);
}

void SDKManager::ResetForTests() {
    odulluReklamParaDegeri = -1;
    odulunAdi.clear();
    adReady = true;
    closeNextShowsEarly = 0;
    shownCount = 0;
}
