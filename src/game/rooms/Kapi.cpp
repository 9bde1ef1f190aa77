#include "game/rooms/Kapi.h"

#include "content/Registry.h"

REGISTER_COMPONENT(Kapi, [](auto& f) {
    f.Field("odaID", &Kapi::odaID);
    f.Field("kapiAcilmaAcisi", &Kapi::kapiAcilmaAcisi);
    f.Field("kapiKapanmaAcisi", &Kapi::kapiKapanmaAcisi);
});
