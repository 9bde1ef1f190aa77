/*
 * Nets the day's income fields against its expenses and clears the report's counters.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/state/Records.h"

int32_t GunSonuRapor::GetKar() const {
    // Added in 64 bits so a large total saturates at the int32 limits instead of wrapping.
    const int64_t kar = int64_t{odaKiralama} + havuz + arcade + gym + basketball + volleyball + restaurant + ads -
                        int64_t{gider};
    return static_cast<int32_t>(std::clamp<int64_t>(kar, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

void GunSonuRapor::ResetleVeri() {
    ads = 0;
    gider = 0;
    odaKiralama = 0;
}
