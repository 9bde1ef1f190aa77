#include "engine/random/Random.h"

#include <algorithm>

namespace eng {

void Pcg32::Seed(uint64_t seed, uint64_t stream) {
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t Pcg32::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

uint32_t Pcg32::Below(uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: unbiased, and usually a single draw.
    uint64_t m = uint64_t{NextU32()} * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = uint64_t{NextU32()} * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

float Pcg32::Unit() {
    // 24 bits fill a float mantissa exactly; dividing by 2^24 - 1 makes 1.0 reachable.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

namespace Random {

namespace {
Pcg32 g_generator;
}

Pcg32& Generator() {
    return g_generator;
}

void Seed(uint32_t seed) {
    g_generator.Seed(seed);
}

int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The span of two int32 values always fits in uint32; the wrap-around arithmetic is defined.
    uint32_t span = static_cast<uint32_t>(maxExclusive) - static_cast<uint32_t>(min);
    return static_cast<int>(static_cast<uint32_t>(min) + g_generator.Below(span));
}

float Range(float min, float maxInclusive) {
    float t = g_generator.Unit();
    // span * t is exact in double (24-bit by 24-bit), so a fused multiply-add gives the same result as
    // separate operations and every platform rounds identically.
    float span = maxInclusive - min;
    auto value =
        static_cast<float>(static_cast<double>(min) + static_cast<double>(span) * static_cast<double>(t));
    return std::clamp(value, std::min(min, maxInclusive), std::max(min, maxInclusive));
}

float Value() {
    return g_generator.Unit();
}

}  // namespace Random

}  // namespace eng
