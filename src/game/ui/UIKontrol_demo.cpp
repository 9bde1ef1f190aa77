// The developer setting that shows a coin gain on the HUD.
#include <spdlog/spdlog.h>

#include "engine/storage/Settings.h"
#include "game/services/RemoteConfigManager.h"
#include "game/state/DataController.h"
#include "game/ui/UIKontrol.h"

void UIKontrol::Awake() {
    const std::string ayar = eng::Settings::Get(kDemoCoinsSetting);
    if (ayar.empty()) return;
    int32_t miktar = 0;
    // Text that does not parse, zero and negative amounts all end here, so DemoCoins starts with
    // at least 1.
    if (!RemoteConfigManager::ParseInt(ayar, miktar) || miktar < 1) {
        spdlog::warn("Setting {} = \"{}\" is not a positive whole number; ignored", kDemoCoinsSetting, ayar);
        return;
    }
    StartRoutine(DemoCoins(miktar));
}

eng::Routine UIKontrol::DemoCoins(int32_t miktar) {
    co_await eng::Wait(0.5f);
    // The controller is looked up after the wait, because it may appear or go away during that
    // half second.
    if (DataController* dc = DataController::instance.get()) dc->ParaDegisimi(miktar, true);
}
