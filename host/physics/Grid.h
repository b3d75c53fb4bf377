#pragma once
// A uniform grid over the unbounded plane, rebuilt from scratch each time by
// a counting sort of (cell, item) entries into buckets.
//
// Cells map to buckets by their coordinates modulo a power-of-two width and
// height, chosen to cover the occupied cells: the occupied region then maps
// without collisions, a row of cells is one contiguous run of entries, and a
// shape far away merely wraps onto some bucket, which costs a little scanning
// but stays correct because every visit checks the cell coordinates.
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace host::physics {

struct Aabb {
    float minX, minY, maxX, maxY;
};

// Inclusive: touching boxes overlap. Bitwise so that it compiles without branches.
inline bool Overlap(const Aabb& a, const Aabb& b) {
    return (a.minX <= b.maxX) & (b.minX <= a.maxX) & (a.minY <= b.maxY) & (b.minY <= a.maxY);
}

// Inclusive cell coordinates; x0 > x1 marks an item kept out of the grid.
struct CellRange {
    int32_t x0 = 1, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 > x1; }
    int64_t Area() const { return Empty() ? 0 : int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1); }
};

class HashGrid {
public:
    // Far enough that no game coordinate reaches it, small enough that
    // cell spans never overflow 64-bit arithmetic.
    static constexpr float kCellLimit = float(1 << 29);
    // Items are numbered below this; an entry keeps two flags in the top bits.
    static constexpr uint32_t kMaxItems = 1u << 30;

    void SetCellSize(float size) {
        cellSize_ = size;
        inverse_ = 1.f / size;
    }
    float CellSize() const { return cellSize_; }

    // Floor is monotone and so is the clamp, so a point inside a box always
    // maps into the box's cell range even at the clamp; NaN maps to the low end.
    int32_t Cell(float v) const {
        float c = std::floor(v * inverse_);
        if (!(c > -kCellLimit)) c = -kCellLimit;
        if (c > kCellLimit) c = kCellLimit;
        return int32_t(c);
    }
    CellRange RangeOf(const Aabb& b) const { return {Cell(b.minX), Cell(b.minY), Cell(b.maxX), Cell(b.maxY)}; }

    // Item i has bounds[i] and covers ranges[i] (its RangeOf, or empty to
    // keep it out). Within a bucket, items keep ascending order.
    void Build(std::span<const CellRange> ranges, std::span<const Aabb> bounds);

    size_t EntryCount() const { return entries_.size(); }

    // Calls f(itemA, itemB) with itemA < itemB once for every two items
    // whose bounds overlap. Such items share the cell at the low corner of
    // their overlap, the only shared cell where one of them starts a column
    // and one of them starts a row; that cell reports them.
    template <class F>
    void ForEachOverlappingPair(F&& f) const {
        // Candidates are written unconditionally and kept by advancing the
        // count: each part of the test is unpredictable, and a branch per
        // candidate would cost more in mispredictions than the test itself.
        uint32_t batch[2 * kBatch + 2];
        uint32_t n = 0;
        const size_t buckets = starts_.size() - 1;
        for (size_t h = 0; h < buckets; ++h) {
            const uint32_t begin = starts_[h], end = starts_[h + 1];
            for (uint32_t i = begin; i + 1 < end; ++i) {
                const Entry a = entries_[i];
                for (uint32_t j = i + 1; j < end; ++j) {
                    const Entry& b = entries_[j];
                    const uint32_t starts = a.item | b.item;
                    batch[2 * n] = a.item & kItemMask;
                    batch[2 * n + 1] = b.item & kItemMask;
                    n += ((starts >> 31) & (starts >> 30) & 1u) & (a.x == b.x) & (a.y == b.y) & Overlap(a.box, b.box);
                    if (n == kBatch) {
                        for (uint32_t k = 0; k < n; ++k) f(batch[2 * k], batch[2 * k + 1]);
                        n = 0;
                    }
                }
            }
        }
        for (uint32_t k = 0; k < n; ++k) f(batch[2 * k], batch[2 * k + 1]);
    }

    // Calls f(item) once for every item whose bounds overlap `box`: in the
    // cell where the two cell ranges' low corners meet.
    template <class F>
    void ForEachOverlapping(const Aabb& box, F&& f) const {
        if (entries_.empty()) return;
        const CellRange q = RangeOf(box);
        const int64_t width = int64_t(q.x1) - q.x0 + 1;
        const uint32_t a = uint32_t(q.x0) & widthMask_, b = uint32_t(q.x1) & widthMask_;
        uint32_t batch[kBatch + 1];
        uint32_t n = 0;
        for (int32_t y = q.y0; y <= q.y1; ++y) {
            const uint32_t row = (uint32_t(y) & heightMask_) << widthBits_;
            // Past the first row of the query, only an item's own first row counts.
            const uint32_t rowFlag = y == q.y0 ? kFirstRow : 0u;
            auto scan = [&](uint32_t from, uint32_t to) {  // buckets [from, to]
                for (uint32_t i = starts_[row + from], end = starts_[row + to + 1]; i < end; ++i) {
                    const Entry& e = entries_[i];
                    const uint32_t flags = e.item | rowFlag | (e.x == q.x0 ? kFirstColumn : 0u);
                    batch[n] = e.item & kItemMask;
                    n += (flags >> 31) & (flags >> 30) & 1u & (e.y == y) & (e.x >= q.x0) & (e.x <= q.x1) &
                         Overlap(e.box, box);
                    if (n == kBatch) {
                        for (uint32_t k = 0; k < n; ++k) f(batch[k]);
                        n = 0;
                    }
                }
            };
            if (width > int64_t(widthMask_)) scan(0, widthMask_);
            else if (a <= b) scan(a, b);
            else {
                scan(a, widthMask_);
                scan(0, b);
            }
        }
        for (uint32_t k = 0; k < n; ++k) f(batch[k]);
    }

private:
    static constexpr uint32_t kFirstColumn = 1u << 31, kFirstRow = 1u << 30, kItemMask = kMaxItems - 1;
    static constexpr uint32_t kBatch = 128;

    struct Entry {
        int32_t x, y;
        uint32_t item;  // item number and its kFirstColumn / kFirstRow bits
        Aabb box;       // the item's bounds, so that a scan reads memory in order
    };

    uint32_t Bucket(int32_t x, int32_t y) const {
        return ((uint32_t(y) & heightMask_) << widthBits_) | (uint32_t(x) & widthMask_);
    }

    float cellSize_ = 1.f, inverse_ = 1.f;
    unsigned widthBits_ = 0;
    uint32_t widthMask_ = 0, heightMask_ = 0;
    std::vector<uint32_t> starts_ = std::vector<uint32_t>(2, 0u);  // bucket h is [starts_[h], starts_[h+1])
    std::vector<Entry> entries_;
};

}  // namespace host::physics
