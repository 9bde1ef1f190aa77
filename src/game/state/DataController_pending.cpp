// Start-up steps whose behaviour arrives with the features that own them (queued orders, the
// current room). They exist now so the start-up runs in its final order.
#include "game/state/DataController.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "game/rooms/CopTorbasiPNL.h"


// The current room, as the reception feature will keep it; only the record is set for now.
void DataController::IslemdekiOdayiAta(int32_t dataOdaID) {
    for (ODA& oda : allOda)
        if (oda.odaID == dataOdaID) {
            islemdekiOda = &oda;
            spdlog::info("Player entered room {}", dataOdaID + 1);
        }
}

void DataController::IslemdekiOdaIptal() {
    if (!islemdekiOda) return;
    if (CopTorbasiPNL* p = eng::FindObjectOfType<CopTorbasiPNL>(/*includeInactive=*/true)) p->OdadanCikildi();
    islemdekiOda = nullptr;
}
