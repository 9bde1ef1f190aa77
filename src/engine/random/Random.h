#pragma once
#include <cstdint>

namespace eng {

// PCG32 (XSH RR): small, fast, and the same sequence on every compiler and standard library,
// so a seeded run replays exactly. The range mappings below are ours for the same reason.
class Pcg32 {
public:
    explicit Pcg32(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL) {
        Seed(seed, stream);
    }
    void Seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL);
    uint32_t NextU32();
    // Uniform in [0, bound) without modulo bias; 0 when bound is 0.
    uint32_t Below(uint32_t bound);
    // Uniform in [0, 1], both ends reachable (2^24 evenly spaced values).
    float Unit();

    uint64_t state() const { return state_; }
    uint64_t increment() const { return inc_; }

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 1;
};

// The game's shared generator. Unseeded it starts from a fixed seed; the app seeds it from --seed or
// the clock.
namespace Random {
void Seed(uint32_t seed);
// [min, maxExclusive); returns min when maxExclusive <= min.
int Range(int min, int maxExclusive);
// [min, maxInclusive]; with max < min the result lies between the two.
float Range(float min, float maxInclusive);
// [0, 1]
float Value();
Pcg32& Generator();
}  // namespace Random

}  // namespace eng
