#pragma once
// A uniform grid over the unbounded plane, rebuilt from scratch each time by
// a counting sort of (cell, item) entries into buckets.
//
// Cells map to buckets by their coordinates modulo a power-of-two width and
// height, chosen to cover the occupied cells: the occupied region then maps
// without collisions and a row of cells is one contiguous run of entries.
// When the span does not fit (a shape far away, say) the grid folds onto
// itself: buckets then mix cells, which costs a little scanning but stays
// correct because a folded grid checks every entry's own cell.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host::physics {

struct Aabb {
    float minX, minY, maxX, maxY;
};
static_assert(sizeof(Aabb) == 4 * sizeof(float), "read as one four-lane vector");

// Inclusive: touching boxes overlap. Bitwise so that it compiles without branches.
inline bool Overlap(const Aabb& a, const Aabb& b) {
    return (a.minX <= b.maxX) & (b.minX <= a.maxX) & (a.minY <= b.maxY) & (b.minY <= a.maxY);
}

// Bounds stored as (minX, minY, -maxX, -maxY). A box overlaps another when
// it is lane by lane <= the other's reach, (maxX, maxY, -minX, -minY): the
// overlap test becomes one four-lane compare. Negation is exact, so this
// decides exactly as Overlap does.
struct alignas(16) PackedBox {
    float v[4];
};
inline PackedBox Pack(const Aabb& b) { return {{b.minX, b.minY, -b.maxX, -b.maxY}}; }
inline PackedBox ReachOf(const Aabb& b) { return {{b.maxX, b.maxY, -b.minX, -b.minY}}; }
inline PackedBox ReachOf(const PackedBox& p) { return {{-p.v[2], -p.v[3], -p.v[0], -p.v[1]}}; }
inline uint32_t Within(const PackedBox& p, const PackedBox& reach) {
#if defined(__SSE2__)
    return _mm_movemask_ps(_mm_cmple_ps(_mm_load_ps(p.v), _mm_load_ps(reach.v))) == 0xF;
#else
    return (p.v[0] <= reach.v[0]) & (p.v[1] <= reach.v[1]) & (p.v[2] <= reach.v[2]) & (p.v[3] <= reach.v[3]);
#endif
}

// Inclusive cell coordinates; x0 > x1 marks an item kept out of the grid.
struct CellRange {
    int32_t x0 = 1, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 > x1; }
    int64_t Area() const { return Empty() ? 0 : int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1); }
};
static_assert(sizeof(CellRange) == 4 * sizeof(int32_t), "written as one four-lane vector");

class HashGrid {
public:
    // Far enough that no game coordinate reaches it, small enough that
    // cell spans never overflow 64-bit arithmetic.
    static constexpr float kCellLimit = float(1 << 29);
    // Items are numbered below this; an entry keeps two flags in the top bits.
    static constexpr uint32_t kMaxItems = 1u << 30;
    // The most items, or pairs, a callback is handed at once.
    static constexpr uint32_t kBatch = 128;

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
    // Cell() of each corner coordinate, four at a time where the vector
    // unit allows: the clamp comes first, which gives the same cells since
    // the limits are whole numbers, and floor is truncation corrected below zero.
    CellRange RangeOf(const Aabb& b) const {
#if defined(__SSE2__)
        const __m128 limit = _mm_set1_ps(kCellLimit);
        __m128 v = _mm_mul_ps(_mm_loadu_ps(&b.minX), _mm_set1_ps(inverse_));
        v = _mm_max_ps(v, _mm_sub_ps(_mm_setzero_ps(), limit));  // NaN takes the second operand
        v = _mm_min_ps(v, limit);
        __m128i t = _mm_cvttps_epi32(v);
        t = _mm_add_epi32(t, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(t), v)));
        CellRange r;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&r), t);
        return r;
#else
        return {Cell(b.minX), Cell(b.minY), Cell(b.maxX), Cell(b.maxY)};
#endif
    }

    // Item i has bounds[i] and covers ranges[i] (its RangeOf, or empty to
    // keep it out). `groups` (optional, one per item, below 32) sorts each
    // bucket into runs of one group, items ascending inside a run; an item
    // whose group bit is clear in `selfPairing` is never paired with another
    // item of its own group, so a crowd that cannot touch itself (enemies
    // among enemies) costs nothing per pair.
    void Build(std::span<const CellRange> ranges, std::span<const Aabb> bounds,
               std::span<const uint8_t> groups = {}, uint32_t selfPairing = ~0u);

    size_t EntryCount() const { return entries_.size(); }

    // Every item also listed once, by the cell of its low corner (its home),
    // items ascending inside a cell: a query can then visit each item at most
    // once without checking which of its cells it meets it in. Call after
    // Build with the same ranges.
    void BuildHomes(std::span<const CellRange> ranges);
    // Item numbers in home order, for the caller to keep what it tests
    // alongside in the same order.
    std::span<const uint32_t> HomeOrder() const { return homeItems_; }

    // Calls f(from, to) for stretches [from, to) of HomeOrder() holding every
    // item whose bounds may overlap `box`: the homes up to the widest item's
    // span before the box's cells. False (and no calls) when the grid is
    // folded, where a bucket would mix homes of several cells.
    template <class F>
    bool ForEachHomeRun(const Aabb& box, F&& f) const {
        if (folded_) return false;
        CellRange q = RangeOf(box);
        q.x0 = std::max(q.x0 - homeSpan_.x1, occupied_.x0), q.y0 = std::max(q.y0 - homeSpan_.y1, occupied_.y0);
        q.x1 = std::min(q.x1, occupied_.x1), q.y1 = std::min(q.y1, occupied_.y1);
        if (q.x0 > q.x1 || q.y0 > q.y1) return true;
        // Unfolded, the occupied columns fit in the width: a row of the box
        // is one run of buckets, or two where it wraps round.
        const uint32_t a = uint32_t(q.x0) & widthMask_, b = uint32_t(q.x1) & widthMask_;
        const uint32_t* starts = homeStarts_.data();
        for (int32_t y = q.y0; y <= q.y1; ++y) {
            const uint32_t row = (uint32_t(y) & heightMask_) << widthBits_;
            if (a <= b) {
                f(starts[row + a], starts[row + b + 1]);
            } else {
                f(starts[row + a], starts[row + widthMask_ + 1]);
                f(starts[row], starts[row + b + 1]);
            }
        }
        return true;
    }

    // Calls f(pairs, count) with batches of pairs, pairs[2k] and pairs[2k+1]
    // two items whose bounds overlap (and whose groups may pair), each such
    // two once; the first is the lower within one group only. Such items
    // share the cell at the low corner of their overlap, the only shared
    // cell where one of them starts a column and one of them starts a row;
    // that cell reports them.
    template <class F>
    void ForEachOverlappingPair(F&& f) const {
        if (sorted_) {
            if (folded_) SortedPairsIn<true>(f);
            else SortedPairsIn<false>(f);
        } else {
            if (folded_) PairsIn<true>(f);
            else PairsIn<false>(f);
        }
    }

    // Calls f(items, count) with batches of the items whose bounds overlap
    // `box`, each item once: in the cell where the two cell ranges' low
    // corners meet. Batches let the caller test them in a loop of its own.
    template <class F>
    void ForEachOverlapping(const Aabb& box, F&& f) const {
        if (entries_.empty()) return;
        if (folded_) OverlappingIn<true>(box, f);
        else OverlappingIn<false>(box, f);
    }

private:
    static constexpr uint32_t kFirstColumn = 1u << 31, kFirstRow = 1u << 30, kItemMask = kMaxItems - 1;
    // A bucket's runs when sorted, by an entry's two marks (first column,
    // first row): its item's first column only, home, first row only, neither.
    static constexpr uint32_t kRunOf[4] = {3, 2, 0, 1};

    struct Entry {
        PackedBox box;  // the item's bounds, so that a scan reads memory in order
        int32_t x, y;
        uint32_t item;  // item number and its kFirstColumn / kFirstRow bits
        uint32_t pairFrom;  // the first entry of its bucket it is tested against
    };

    // Candidates are written unconditionally and kept by advancing the count:
    // each part of the test is unpredictable, and a branch per candidate
    // would cost more in mispredictions than the test itself. Everything the
    // loops read is a local, so that it stays in registers across the stores.
    // `kFolded`: buckets may mix cells, so each entry's cell is checked too.
    template <bool kFolded, class F>
    void PairsIn(F& f) const {
        uint32_t batch[2 * kBatch];
        uint32_t n = 0;
        const Entry* entries = entries_.data();
        const uint32_t* starts = starts_.data();
        const size_t buckets = starts_.size() - 1;
        for (size_t h = 0; h < buckets; ++h) {
            const uint32_t begin = starts[h], end = starts[h + 1];
            for (uint32_t i = begin; i + 1 < end; ++i) {
                const Entry& a = entries[i];
                const PackedBox reach = ReachOf(a.box);
                for (uint32_t j = a.pairFrom; j < end; ++j) {
                    const Entry& b = entries[j];
                    const uint32_t first = a.item | b.item;
                    uint32_t keep = (first >> 31) & (first >> 30) & 1u & Within(b.box, reach);
                    if constexpr (kFolded) keep &= (a.x == b.x) & (a.y == b.y);
                    batch[2 * n] = a.item & kItemMask;
                    batch[2 * n + 1] = b.item & kItemMask;
                    n += keep;
                    if (n == kBatch) {
                        f(static_cast<const uint32_t*>(batch), n);
                        n = 0;
                    }
                }
            }
        }
        if (n > 0) f(static_cast<const uint32_t*>(batch), n);
    }

    // With buckets in runs by marks, a pair is reported where one entry has
    // the first-column mark and one the first-row mark: a home entry (both)
    // with any other, or a first-column-only entry with a first-row-only
    // one. Each entry of the first run is tested against the home and
    // first-row runs, each home entry against the entries after it; no other
    // two entries of a bucket are compared, nor are marks tested.
    template <bool kFolded, class F>
    void SortedPairsIn(F& f) const {
        uint32_t batch[2 * kBatch];
        uint32_t n = 0;
        const Entry* entries = entries_.data();
        const uint32_t* slots = slots_.data();
        const size_t buckets = starts_.size() - 1;
        auto scan = [&](uint32_t i, uint32_t from, uint32_t to) {
            const Entry& a = entries[i];
            const PackedBox reach = ReachOf(a.box);
            const uint32_t item = a.item & kItemMask;
            for (uint32_t j = from; j < to; ++j) {
                const Entry& b = entries[j];
                uint32_t keep = Within(b.box, reach);
                if constexpr (kFolded) keep &= (a.x == b.x) & (a.y == b.y);
                batch[2 * n] = item;
                batch[2 * n + 1] = b.item & kItemMask;
                n += keep;
                if (n == kBatch) {
                    f(static_cast<const uint32_t*>(batch), n);
                    n = 0;
                }
            }
        };
        for (size_t h = 0; h < buckets; ++h) {
            const uint32_t* run = slots + 4 * h;
            const uint32_t columnOnly = run[0], home = run[1], rowOnly = run[2], neither = run[3], end = run[4];
            for (uint32_t i = columnOnly; i < home; ++i) scan(i, home, neither);
            for (uint32_t i = home; i < rowOnly; ++i) scan(i, i + 1, end);
        }
        if (n > 0) f(static_cast<const uint32_t*>(batch), n);
    }

    template <bool kFolded, class F>
    void OverlappingIn(const Aabb& queryBox, F& f) const {
        const PackedBox reach = ReachOf(queryBox);
        // Cells outside the occupied span hold nothing, and every item starts
        // inside it, so clamping keeps each item's first shared cell; it also
        // keeps an unfolded query off buckets that wrap onto other cells.
        CellRange q = RangeOf(queryBox);
        q.x0 = std::max(q.x0, occupied_.x0), q.y0 = std::max(q.y0, occupied_.y0);
        q.x1 = std::min(q.x1, occupied_.x1), q.y1 = std::min(q.y1, occupied_.y1);
        if (q.x0 > q.x1 || q.y0 > q.y1) return;
        const Entry* entries = entries_.data();
        const uint32_t* starts = starts_.data();
        // A row of the query is one or two runs of buckets (two when it
        // wraps round the grid's width); the query's first column is the
        // first bucket of the first run.
        uint32_t runFrom[2], runTo[2], runs;
        const uint32_t a = uint32_t(q.x0) & widthMask_, b = uint32_t(q.x1) & widthMask_;
        if (int64_t(q.x1) - q.x0 + 1 > int64_t(widthMask_)) {
            // The whole row, still starting from the query's first column.
            runFrom[0] = a, runTo[0] = widthMask_, runFrom[1] = 0, runTo[1] = a - 1, runs = a > 0 ? 2 : 1;
        } else if (a <= b) {
            runFrom[0] = a, runTo[0] = b, runs = 1;
        } else {
            runFrom[0] = a, runTo[0] = widthMask_, runFrom[1] = 0, runTo[1] = b, runs = 2;
        }
        uint32_t batch[kBatch];
        uint32_t n = 0;
        // Entries [from, to) of row y; `flag` marks what the position in the
        // query already grants (its first row, its first column).
        auto scan = [&, entries, q](uint32_t from, uint32_t to, uint32_t flag, int32_t y) {
            if constexpr (!kFolded) (void)q, (void)y;  // only a folded grid checks cells
            uint32_t count = n;
            for (uint32_t i = from; i < to; ++i) {
                const Entry& e = entries[i];
                uint32_t flags = e.item | flag;
                if constexpr (kFolded) flags |= e.x == q.x0 ? kFirstColumn : 0u;
                uint32_t keep = (flags >> 31) & (flags >> 30) & 1u & Within(e.box, reach);
                if constexpr (kFolded) keep &= (e.y == y) & (e.x >= q.x0) & (e.x <= q.x1);
                batch[count] = e.item & kItemMask;
                count += keep;
                if (count == kBatch) {
                    f(static_cast<const uint32_t*>(batch), count);
                    count = 0;
                }
            }
            n = count;
        };
        for (int32_t y = q.y0; y <= q.y1; ++y) {
            const uint32_t row = (uint32_t(y) & heightMask_) << widthBits_;
            // Past the first row of the query, only an item's own first row counts.
            const uint32_t rowFlag = y == q.y0 ? kFirstRow : 0u;
            for (uint32_t run = 0; run < runs; ++run) {
                if constexpr (kFolded) {
                    scan(starts[row + runFrom[run]], starts[row + runTo[run] + 1], rowFlag, y);
                } else {
                    // The runs' buckets are in order, so a run is one stretch
                    // of entries; only the query's first column differs.
                    const uint32_t first = starts[row + runFrom[run]];
                    const uint32_t second = run == 0 ? starts[row + runFrom[run] + 1] : first;
                    scan(first, second, rowFlag | kFirstColumn, y);
                    scan(second, starts[row + runTo[run] + 1], rowFlag, y);
                }
            }
        }
        if (n > 0) f(static_cast<const uint32_t*>(batch), n);
    }

    uint32_t Bucket(int32_t x, int32_t y) const {
        return ((uint32_t(y) & heightMask_) << widthBits_) | (uint32_t(x) & widthMask_);
    }

    float cellSize_ = 1.f, inverse_ = 1.f;
    unsigned widthBits_ = 0;
    uint32_t widthMask_ = 0, heightMask_ = 0;
    bool folded_ = false;  // the occupied span did not fit: some buckets hold several cells
    CellRange occupied_;   // the span of all items' cells
    std::vector<uint32_t> starts_ = std::vector<uint32_t>(2, 0u);  // bucket h is [starts_[h], starts_[h+1])
    std::vector<Entry> entries_;
    std::vector<uint32_t> order_;
    // Where each slot starts (see Build); with sorted_, (bucket, run)
    // slot 4h + k, runs in the order of kRunOf.
    std::vector<uint32_t> slots_ = std::vector<uint32_t>(2, 0u);
    bool sorted_ = false;
    std::vector<uint32_t> homeStarts_ = std::vector<uint32_t>(2, 0u);
    std::vector<uint32_t> homeItems_;
    CellRange homeSpan_{0, 0, 0, 0};  // x1, y1: the most cells past its home any item covers
};

namespace detail {

inline unsigned BitsFor(int64_t n) {
    unsigned bits = 0;
    while (bits < 30 && (int64_t(1) << bits) < n) ++bits;
    return bits;
}

}  // namespace detail

inline void HashGrid::Build(std::span<const CellRange> ranges, std::span<const Aabb> bounds,
                            std::span<const uint8_t> groups, uint32_t selfPairing) {
    assert(ranges.size() == bounds.size() && ranges.size() <= kMaxItems);
    assert(groups.empty() || groups.size() == ranges.size());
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
    widthBits_ = detail::BitsFor(spanX);
    unsigned heightBits = detail::BitsFor(spanY);
    const unsigned capBits = std::max(4u, detail::BitsFor(2 * total));
    while (widthBits_ + heightBits > capBits) {
        if (widthBits_ >= heightBits) --widthBits_;
        else --heightBits;
    }
    folded_ = spanX > (int64_t(1) << widthBits_) || spanY > (int64_t(1) << heightBits);
    occupied_ = any ? CellRange{minX, minY, maxX, maxY} : CellRange{};
    widthMask_ = (1u << widthBits_) - 1;
    heightMask_ = (1u << heightBits) - 1;
    const size_t buckets = size_t(1) << (widthBits_ + heightBits);
    entries_.resize(size_t(total) + 1);  // and a spare place for cells an item skips

    // When every group present pairs with itself, a bucket is kept in four
    // runs by how its entries meet their items' cells, so that the pair
    // scan tests only entries that could report each other (see
    // SortedPairsIn); otherwise by group, so that a group that does not pair
    // with itself can be skipped. Entries are counted into slots: buckets,
    // or (bucket, run) in the first case.
    uint32_t present = groups.empty() ? 1u : 0u;
    for (uint8_t g : groups) present |= 1u << g;
    sorted_ = (present & ~selfPairing) == 0;
    const unsigned shift = sorted_ ? 2 : 0;
    const uint32_t runMask = sorted_ ? 3u : 0u;
    slots_.assign((buckets << shift) + 1, 0u);
    uint32_t* slots = slots_.data();
    auto slot = [&](int32_t x, int32_t y, uint32_t flags) {
        return (Bucket(x, y) << shift) | (kRunOf[flags >> 30] & runMask);
    };

    // Most items span one or two cells each way. Their four cells are
    // counted and filled without branching on the span, which is as
    // unpredictable as where the item lies; a cell the item does not cover
    // counts nothing and its entry goes to the spare place past the end.
    auto spansFew = [](const CellRange& r) { return r.x1 - r.x0 <= 1 && r.y1 - r.y0 <= 1; };
    for (const CellRange& r : ranges) {
        if (r.Empty()) continue;
        if (spansFew(r)) {
            const uint32_t wide = uint32_t(r.x1 - r.x0), tall = uint32_t(r.y1 - r.y0);
            ++slots[slot(r.x0, r.y0, kFirstRow | kFirstColumn)];
            slots[slot(r.x0 + 1, r.y0, kFirstRow)] += wide;
            slots[slot(r.x0, r.y0 + 1, kFirstColumn)] += tall;
            slots[slot(r.x0 + 1, r.y0 + 1, 0u)] += wide & tall;
            continue;
        }
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x)
                ++slots[slot(x, y, (y == r.y0 ? kFirstRow : 0u) | (x == r.x0 ? kFirstColumn : 0u))];
    }
    // Inclusive prefix sums give each slot's end; filling backwards then
    // leaves each slot's start behind and items ascending inside it.
    const size_t slotCount = buckets << shift;
    uint32_t sum = 0;
    for (size_t h = 0; h < slotCount; ++h) {
        sum += slots[h];
        slots[h] = sum;
    }
    slots[slotCount] = sum;
    // Filling in descending (group, item) order leaves every bucket sorted
    // by group, then item.
    order_.resize(ranges.size());
    if (groups.empty()) {
        for (size_t i = 0; i < order_.size(); ++i) order_[i] = uint32_t(i);
    } else {
        uint32_t counts[33] = {};
        for (uint8_t g : groups) ++counts[g + 1];
        for (int k = 1; k < 33; ++k) counts[k] += counts[k - 1];
        for (size_t i = 0; i < groups.size(); ++i) order_[counts[groups[i]]++] = uint32_t(i);
    }
    const uint32_t spare = uint32_t(total);
    for (size_t k = order_.size(); k-- > 0;) {
        const size_t i = order_[k];
        const CellRange& r = ranges[i];
        if (r.Empty()) continue;
        const PackedBox box = Pack(bounds[i]);
        auto put = [&](int32_t x, int32_t y, uint32_t flags, bool covered) {
            uint32_t& start = slots[slot(x, y, flags)];
            start -= uint32_t(covered);
            const uint32_t at = covered ? start : spare;
            entries_[at] = {box, x, y, uint32_t(i) | flags, at + 1};
        };
        // Cells from the far corner back, in the same order either way.
        if (spansFew(r)) {
            const bool wide = r.x1 > r.x0, tall = r.y1 > r.y0;
            put(r.x0 + 1, r.y0 + 1, 0u, wide & tall);
            put(r.x0, r.y0 + 1, kFirstColumn, tall);
            put(r.x0 + 1, r.y0, kFirstRow, wide);
            put(r.x0, r.y0, kFirstRow | kFirstColumn, true);
            continue;
        }
        for (int32_t y = r.y1; y >= r.y0; --y) {
            const uint32_t row = y == r.y0 ? kFirstRow : 0u;
            for (int32_t x = r.x1; x >= r.x0; --x) put(x, y, row | (x == r.x0 ? kFirstColumn : 0u), true);
        }
    }
    entries_.resize(size_t(total));
    starts_.resize(buckets + 1);
    for (size_t h = 0; h <= buckets; ++h) starts_[h] = slots[h << shift];
    // Where each entry's partners start, when buckets are by group: the next
    // entry, or for an item that does not pair with its own group, the end
    // of its group's run.
    if (sorted_) return;
    for (size_t h = 0; h < buckets; ++h) {
        const uint32_t begin = starts_[h], end = starts_[h + 1];
        uint32_t runEnd = end;
        for (uint32_t i = end; i-- > begin;) {
            const uint32_t item = entries_[i].item & kItemMask;
            const uint8_t g = groups.empty() ? 0 : groups[item];
            if (i + 1 < end) {
                const uint32_t next = entries_[i + 1].item & kItemMask;
                if ((groups.empty() ? 0 : groups[next]) != g) runEnd = i + 1;
            }
            entries_[i].pairFrom = (selfPairing >> g) & 1u ? i + 1 : runEnd;
        }
    }
}

inline void HashGrid::BuildHomes(std::span<const CellRange> ranges) {
    homeStarts_.assign(starts_.size(), 0u);
    homeSpan_ = {0, 0, 0, 0};
    size_t count = 0;
    for (const CellRange& r : ranges) {
        if (r.Empty()) continue;
        ++homeStarts_[Bucket(r.x0, r.y0) + 1];
        homeSpan_.x1 = std::max(homeSpan_.x1, r.x1 - r.x0);
        homeSpan_.y1 = std::max(homeSpan_.y1, r.y1 - r.y0);
        ++count;
    }
    for (size_t h = 1; h < homeStarts_.size(); ++h) homeStarts_[h] += homeStarts_[h - 1];
    homeItems_.resize(count);
    // Each start advances past its bucket's items while filling, then is
    // set back from the one before.
    for (size_t i = 0; i < ranges.size(); ++i) {
        const CellRange& r = ranges[i];
        if (!r.Empty()) homeItems_[homeStarts_[Bucket(r.x0, r.y0)]++] = uint32_t(i);
    }
    for (size_t h = homeStarts_.size() - 1; h > 0; --h) homeStarts_[h] = homeStarts_[h - 1];
    homeStarts_[0] = 0;
}

}  // namespace host::physics
