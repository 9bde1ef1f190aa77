#include "game/state/SaveStorm.h"

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/Settings.h"
#include "game/services/RemoteConfigManager.h"
#include "game/state/DataController.h"

namespace SaveStorm {

namespace {

// One change of one room: furniture grows by a piece (all four lists together) and is cleared at six,
// the curtain flips, and the room moves on to its next state, always exactly one.
void ChangeRoom(DataController& dc, ODA& oda, int32_t n) {
    if (oda.allEsyaID.size() >= 6) {
        oda.allEsyaID.clear();
        oda.allEsyaPosition.clear();
        oda.allEsyaRotation.clear();
        oda.allEsyaOrderID.clear();
    } else {
        oda.allEsyaID.push_back(n % 40);
        oda.allEsyaPosition.push_back({0.5f * static_cast<float>(n % 7), 0.0f, 0.25f * static_cast<float>(n % 5)});
        oda.allEsyaRotation.push_back(glm::quat(1, 0, 0, 0));
        oda.allEsyaOrderID.push_back(n % 3 == 0 ? -1 : n);
    }
    oda.perdeAcildiMi = !oda.perdeAcildiMi;
    const int state = n % 3;
    oda.odaKilitli = state == 0;
    oda.odaBos = state == 1;
    oda.odaKirli = state == 2;
    oda.odaDolu = false;
    dc.OdaKaydet(oda);
}

eng::Routine Storm(DataController* dc, int32_t perFrame) {
    spdlog::warn("save storm: {} changes a frame (developer setting {})", perFrame, kSetting);
    // The count goes on from the last committed one, so a test can tell a lost commit.
    int32_t n = eng::Prefs::GetInt("devSaveStorm", -1) + 1;
    while (!dc->allOda.empty()) {
        for (int32_t k = 0; k < perFrame; ++k, ++n) {
            dc->ParaDegisimi(n % 2 == 0 ? 7 : -3, false);
            ChangeRoom(*dc, dc->allOda[static_cast<size_t>(n) % dc->allOda.size()], n);
            eng::Prefs::SetInt("devSaveStorm", n);
        }
        co_await eng::NextFrame{};
    }
}

}  // namespace

void StartIfAsked(eng::Component& owner) {
    const std::string text = eng::Settings::Get(kSetting);
    if (text.empty()) return;
    int32_t perFrame = 0;
    auto* dc = dynamic_cast<DataController*>(&owner);
    if (!dc || !RemoteConfigManager::ParseInt(text, perFrame) || perFrame < 1) {
        spdlog::warn("Setting {} = \"{}\" is not a positive whole number; ignored", kSetting, text);
        return;
    }
    owner.StartRoutine(Storm(dc, perFrame));
}

}  // namespace SaveStorm
