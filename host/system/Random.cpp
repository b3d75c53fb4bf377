#include "host/system/Random.h"

namespace host {

// xoshiro256** seeded through splitmix64: small, fast and well distributed.
static uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

void Random::Seed(uint64_t seed) {
    for (auto& s : s_) s = SplitMix(seed);
}

uint64_t Random::NextU64() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // A power of two (a damage number's drift draws span 2, thousands a
    // frame) needs no division: its remainders are masks. The same draws are
    // rejected as below, so the sequence stays bit for bit the same.
    if ((span & (span - 1)) == 0) {
        const uint64_t mask = span - 1;
        const uint64_t top = UINT64_MAX - mask;
        uint64_t r;
        do {
            r = NextU64();
        } while (r >= top);
        return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r & mask));
    }
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do {
        r = NextU64();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float Random::Range(float min, float max) {
    // 24 random bits over [0, 2^24] inclusive, so both bounds can come up.
    uint64_t r = NextU64() % ((1ull << 24) + 1);
    float t = static_cast<float>(r) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

}  // namespace host
