// Start-up steps whose behaviour arrives with the features that own them (queued orders, the
// current room). They exist now so the start-up runs in its final order.
#include "game/state/DataController.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "game/rooms/CopTorbasiPNL.h"
#include "game/rooms/OdaBilgisiPNL.h"
#include "game/ui/TutorialKontrol.h"
#include "game/ui/UIKontrol.h"


// The current room, as the reception feature will keep it; only the record is set for now.
void DataController::IslemdekiOdayiAta(int32_t dataOdaID) {
    for (ODA& oda : allOda)
        if (oda.odaID == dataOdaID) {
            islemdekiOda = &oda;
            spdlog::info("Player entered room {}", dataOdaID + 1);
            // Inside a room the bag's items can be placed; a clean room shows what it lacks or its price.
            if (UIKontrol* ui = UI()) ui->cantadakiButonTiklanirligi = true;
            if (TutorialKontrol* t = TutorialKontrol::instance.get(); t && t->currentTutorialNo == 6)
                t->TutorialShow(7, false);
            if (OdaBilgisiPNL* p = eng::FindObjectOfType<OdaBilgisiPNL>(true); p && !oda.odaKirli)
                p->OdaBilgileriniGoster(oda);
        }
}

void DataController::IslemdekiOdaIptal() {
    if (!islemdekiOda) return;
    if (UIKontrol* ui = UI()) ui->cantadakiButonTiklanirligi = false;
    if (OdaBilgisiPNL* p = eng::FindObjectOfType<OdaBilgisiPNL>(true)) p->OdadakiBilgileriGizle();
    if (CopTorbasiPNL* p = eng::FindObjectOfType<CopTorbasiPNL>(/*includeInactive=*/true)) p->OdadanCikildi();
    islemdekiOda = nullptr;
}
