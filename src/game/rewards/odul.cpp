/*
 * Names the reward kinds and registers them; kinds other than safe read as car.
 */
#include "game/rewards/odul.h"

#include "content/Registry.h"

const char* odul::TurAdi(Tur tur) {
    return tur == Tur::safe ? "safe" : "car";
}

REGISTER_ENUM(odul::Tur, {{"car", 0}, {"safe", 1}});
REGISTER_COMPONENT(odul, [](auto& f) { f.Field("odulTuru", &odul::odulTuru); });
