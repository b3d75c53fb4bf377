/*
 * Builds a bucketed grid from cell ranges by a counting sort. One pass over the ranges finds the
 * occupied span and sizes the table, a second counts entries per bucket, and a last one writes
 * each item's entries into its buckets. Each call replaces the previous contents.
 */
#include "host/physics/Grid.h"

#include <algorithm>
#include <cassert>

namespace host::physics {

namespace {

// The smallest power of two holding n, as an exponent capped at 30: 5 gives 3, and 1 gives 0.
unsigned BitsFor(int64_t n) {
    unsigned bits = 0;
    while (bits < 30 && (int64_t(1) << bits) < n) ++bits;
    return bits;
}

}  // namespace

void HashGrid::Build(std::span<const CellRange> ranges, std::span<const Aabb> bounds) {
    assert(ranges.size() == bounds.size() && ranges.size() <= kMaxItems);
    int64_t total = 0;
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (const CellRange& r : ranges) {
        if (r.Empty()) continue;
        total += r.Area();
        minX = any ? std::min(minX, r.x0) : r.x0;
        minY = any ? std::min(minY, r.y0) : r.y0;
        maxX = any ? std::max(maxX, r.x1) : r.x1;
        maxY = any ? std::max(maxY, r.y1) : r.y1;
        any = true;
    }
    assert(total < int64_t(1) << 31 && "the caller keeps oversized items out of the grid");

    // Buckets enough for the occupied span; when that is too many for the
    // entries (a far outlier, or a sparse scene) the longer side is folded.
    const int64_t spanX = int64_t(maxX) - minX + 1, spanY = int64_t(maxY) - minY + 1;
    widthBits_ = BitsFor(spanX);
    unsigned heightBits = BitsFor(spanY);
    // With 10 entries the cap is 5 bits, so a span of 100 by 3 cells (7 + 2 bits) is folded to 3 +
    // 2, or 32 buckets.
    const unsigned capBits = std::max(4u, BitsFor(2 * total));
    while (widthBits_ + heightBits > capBits) {
        if (widthBits_ >= heightBits) --widthBits_;
        else --heightBits;
    }
    folded_ = spanX > (int64_t(1) << widthBits_) || spanY > (int64_t(1) << heightBits);
    occupied_ = any ? CellRange{minX, minY, maxX, maxY} : CellRange{};
    widthMask_ = (1u << widthBits_) - 1;
    heightMask_ = (1u << heightBits) - 1;
    const size_t buckets = size_t(1) << (widthBits_ + heightBits);
    starts_.assign(buckets + 1, 0u);
    entries_.resize(size_t(total));

    for (const CellRange& r : ranges) {
        if (r.Empty()) continue;
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x) ++starts_[Bucket(x, y)];
    }
    // Inclusive prefix sums give each bucket's end; filling backwards then
    // leaves each bucket's start behind and items ascending inside it.
    uint32_t sum = 0;
    // Counts 2, 0, 3 become ends 2, 2, 5, and the fill below brings them down to starts 0, 2, 2.
    for (size_t h = 0; h < buckets; ++h) {
        sum += starts_[h];
        starts_[h] = sum;
    }
    // The extra last place closes the final bucket, whose end is the next one's start.
    starts_[buckets] = sum;
    for (size_t i = ranges.size(); i-- > 0;) {
        const CellRange& r = ranges[i];
        if (r.Empty()) continue;
        for (int32_t y = r.y1; y >= r.y0; --y) {
            const uint32_t row = y == r.y0 ? kFirstRow : 0u;
            for (int32_t x = r.x1; x >= r.x0; --x) {
                // The flags mark the item's first row and column and share one word with its
                // index.
                const uint32_t item = uint32_t(i) | row | (x == r.x0 ? kFirstColumn : 0u);
                entries_[--starts_[Bucket(x, y)]] = {x, y, item, bounds[i]};
            }
        }
    }
}

}  // namespace host::physics
