// Weak stand-ins for room operations whose owners have not landed yet; the real definitions replace
// them at link time without edits here. Delete an entry once its owner defines it.
#include "game/rooms/Oda.h"
#include "game/state/DataController.h"

// One piece of rubbish, curtains closed, bed unmade, room file written.
__attribute__((weak)) void DataController::OdayaCopEkle(int32_t odaIdNo) {
    if (odaIdNo < 0 || static_cast<size_t>(odaIdNo) >= allOda.size()) return;
    ODA& r = allOda[odaIdNo];
    r.allCopMiktari += 1;
    r.perdeAcildiMi = false;
    r.yatakTemizlendiMi = false;
    OdaKaydet(r);
}

__attribute__((weak)) void Oda::OdayaGirilsinMi(bool) {}
