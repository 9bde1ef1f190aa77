#pragma once
#include <cstdint>
#include <limits>

// Coins, prices and star points are summed in 64 bits and clamped back, so a sum past the int32 range
// stops at its end instead of wrapping round to the other sign.
inline int32_t SaturateToInt32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
