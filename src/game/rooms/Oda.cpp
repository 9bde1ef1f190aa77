#include "game/rooms/Oda.h"

void Oda::LoadData(ODA& record, bool /*ilkYukleme*/) {
    // Rebuilding furniture, rubbish and signs arrives with the room feature; for now the room only
    // keeps its record.
    veri_ = &record;
}
