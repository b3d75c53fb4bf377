#pragma once
// The one shared random source of a scene. Seeded, so runs repeat exactly.
#include <cstdint>

namespace host {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    // An integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // A float in [min, max], both bounds included.
    float Range(float min, float max);
    uint64_t NextU64();

private:
    uint64_t s_[4];
};

}  // namespace host
