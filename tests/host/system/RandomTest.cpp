// The shared random source: ranges, repeatability.
#include <gtest/gtest.h>

#include <set>

#include "host/system/Random.h"

TEST(Random, IntegerRangesExcludeTheUpperBoundAndReachEveryOtherValue) {
    host::Random r(42);
    std::set<int> seen;
    // With a fixed seed the 2000 draws are the same on each run, so a value missing from the set
    // is a real gap and not bad luck.
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-1, 3);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));
    EXPECT_EQ(r.Range(5, 5), 5);  // an empty range gives its lower bound
    EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(Random, FloatRangesStayWithinBothBounds) {
    host::Random r(7);
    // Both start beyond the far end of the range, so the first draw replaces both.
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 5000; ++i) {
        float v = r.Range(0.25f, 0.75f);
        ASSERT_GE(v, 0.25f);
        // Unlike the integer overload, the upper bound itself is allowed here.
        ASSERT_LE(v, 0.75f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.26f);
    EXPECT_GT(hi, 0.74f);
    EXPECT_EQ(r.Range(2.f, 2.f), 2.f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    host::Random a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // The |= operator does not short-circuit, so c draws on each pass and stays in step with a
        // and b.
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

// Every seeded run depends on each range drawing exactly what the remainder
// of the raw draw gives, whichever way the range is worked out; the raw
// source, read beside it, is the reference.
TEST(Random, IntegerRangesAreTheRemainderOfTheRawDrawForEverySpan) {
    struct Case {
        int min, maxExclusive;
    } cases[] = {{-1, 1}, {0, 1}, {0, 2}, {3, 7}, {-8, 8}, {0, 3}, {-5, 6}, {0, 1000}, {0, 1 << 30}};
    for (const Case& c : cases) {
        host::Random ranged(99), raw(99);
        const uint64_t span = static_cast<uint64_t>(int64_t{c.maxExclusive} - c.min);
        for (int i = 0; i < 200; ++i) {
            const int expected = static_cast<int>(c.min + static_cast<int64_t>(raw.NextU64() % span));
            ASSERT_EQ(ranged.Range(c.min, c.maxExclusive), expected) << c.min << ".." << c.maxExclusive << " draw " << i;
        }
    }
}
