#include "game/rooms/Oda.h"
#include "content/Registry.h"

void Oda::LoadData(ODA& record, bool /*ilkYukleme*/) {
    // Rebuilding furniture, rubbish and signs arrives with the room feature; for now the room only
    // keeps its record.
    veri_ = &record;
}

REGISTER_COMPONENT(Oda, [](auto& f) { f.Field("odaID", &Oda::odaID); });
