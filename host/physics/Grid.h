#pragma once
// A uniform grid over the unbounded plane, kept up to date item by item: an
// item is listed in every cell its bounds cover, and is moved only when the
// cells it covers change. A collider that moves inside its cells, or does
// not move at all, costs the grid nothing.
//
// Each cell keeps its items in runs by group (a collider's layer), so that a
// crowd that never meets itself (enemies among enemies) is passed over as a
// run: a cell holding only such a crowd costs one look per step. Inside a
// group, items are in runs by where their cells start as seen from this one
// (Kind): two items report each other only in the cell where one of them
// starts a column and one of them starts a row, and a query meets an item in
// the cell where its cells and the query's start.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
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
    bool operator==(const CellRange&) const = default;
};
static_assert(sizeof(CellRange) == 4 * sizeof(int32_t), "written as one four-lane vector");

class CellGrid {
public:
    // Far enough that no game coordinate reaches it, small enough that
    // cell spans never overflow 64-bit arithmetic.
    static constexpr float kCellLimit = float(1 << 29);
    // Groups are below this; a cell's groups are one bit each.
    static constexpr unsigned kGroups = 32;
    static_assert(kGroups * 4 <= 256, "a group and a kind share a byte");

    // Where an item's cells start, seen from one of them.
    enum Kind : uint8_t {
        kStartsHere = 0,  // its first column and first row
        kColumnOnly = 1,  // its first column, a later row
        kRowOnly = 2,     // its first row, a later column
        kNeither = 3,
    };
    static uint8_t KindIn(const CellRange& r, int32_t x, int32_t y) {
        return uint8_t((x != r.x0 ? 2 : 0) | (y != r.y0 ? 1 : 0));
    }
    static uint8_t Tag(uint8_t group, uint8_t kind) { return uint8_t(group << 2 | kind); }
    static uint8_t GroupOfTag(uint8_t tag) { return tag >> 2; }
    static uint8_t KindOfTag(uint8_t tag) { return tag & 3; }

    struct Cell {
        int32_t x = 0, y = 0;
        // Items in runs of one tag (group, then kind), tags ascending.
        std::vector<uint32_t> items;
        std::vector<uint8_t> tags;
        uint32_t groupBits = 0;  // the groups with an item here
    };

    // Empties the grid for a new cell size.
    void Reset(float cellSize) {
        cellSize_ = cellSize;
        inverse_ = 1.f / cellSize;
        for (Cell& c : cells_) {
            c.items.clear();
            c.tags.clear();
            c.groupBits = 0;
        }
        spare_.clear();
        for (uint32_t i = 0; i < cells_.size(); ++i) spare_.push_back(i);
        std::reverse(spare_.begin(), spare_.end());
        heads_.clear();
        chained_ = chainLimit_ = 0;
        listed_ = 0;
        occupied_ = 0;
    }
    float CellSize() const { return cellSize_; }

    // Floor is monotone and so is the clamp, so a point inside a box always
    // maps into the box's cell range even at the clamp; NaN maps to the low end.
    int32_t CellOf(float v) const {
        float c = std::floor(v * inverse_);
        if (!(c > -kCellLimit)) c = -kCellLimit;
        if (c > kCellLimit) c = kCellLimit;
        return int32_t(c);
    }
    // CellOf() of each corner coordinate, four at a time where the vector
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
        return {CellOf(b.minX), CellOf(b.minY), CellOf(b.maxX), CellOf(b.maxY)};
#endif
    }

    // Lists `item` of `group` in every cell of `r`, at the end of its run.
    void Insert(uint32_t item, uint8_t group, const CellRange& r) {
        assert(group < kGroups);
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x) {
                Cell& c = cells_[Acquire(x, y)];
                if (c.items.empty()) ++occupied_;
                const uint8_t tag = Tag(group, KindIn(r, x, y));
                const auto at = std::upper_bound(c.tags.begin(), c.tags.end(), tag) - c.tags.begin();
                c.tags.insert(c.tags.begin() + at, tag);
                c.items.insert(c.items.begin() + at, item);
                c.groupBits |= 1u << group;
                ++listed_;
            }
    }

    // Takes `item` of `group` out of every cell of `r`, where Insert put it.
    void Erase(uint32_t item, uint8_t group, const CellRange& r) {
        for (int32_t y = r.y0; y <= r.y1; ++y)
            for (int32_t x = r.x0; x <= r.x1; ++x) {
                const uint32_t index = Lookup(x, y);
                assert(index != kEmpty);
                if (index == kEmpty) continue;
                Cell& c = cells_[index];
                const uint8_t tag = Tag(group, KindIn(r, x, y));
                auto first = std::lower_bound(c.tags.begin(), c.tags.end(), tag);
                auto pos = first - c.tags.begin();
                while (pos < std::ptrdiff_t(c.items.size()) && c.items[size_t(pos)] != item) ++pos;
                assert(pos < std::ptrdiff_t(c.items.size()));
                if (pos >= std::ptrdiff_t(c.items.size())) continue;
                c.items.erase(c.items.begin() + pos);
                c.tags.erase(c.tags.begin() + pos);
                // The group's runs lie together: a neighbour of its group tells it stays.
                const bool left = (pos > 0 && GroupOfTag(c.tags[size_t(pos - 1)]) == group) ||
                                  (size_t(pos) < c.tags.size() && GroupOfTag(c.tags[size_t(pos)]) == group);
                if (!left) c.groupBits &= ~(1u << group);
                --listed_;
                if (c.items.empty()) {
                    --occupied_;
                    Unlink(index);
                }
            }
    }

    // The cell at (x, y), or null when nothing is listed there.
    const Cell* Find(int32_t x, int32_t y) const {
        const uint32_t index = Lookup(x, y);
        if (index == kEmpty) return nullptr;
        const Cell& c = cells_[index];
        return c.items.empty() ? nullptr : &c;
    }

    // Calls f(cell) for every cell with something listed, in no set order.
    template <class F>
    void ForEachCell(F&& f) const {
        for (const Cell& c : cells_)
            if (!c.items.empty()) f(c);
    }

    // A cell's place among all cells made, stable until the grid is Reset or
    // its table remade: for a caller that keeps something per cell.
    uint32_t IndexOf(const Cell& cell) const { return uint32_t(&cell - cells_.data()); }
    size_t CellsMade() const { return cells_.size(); }

    size_t OccupiedCells() const { return occupied_; }
    size_t ListedCount() const { return listed_; }

private:
    static constexpr uint32_t kEmpty = ~0u;

    static uint64_t Key(int32_t x, int32_t y) { return uint64_t(uint32_t(x)) << 32 | uint32_t(y); }
    // The slot of a cell: its coordinates modulo the table's width and
    // height, so that a row of cells is a row of slots. While the occupied
    // cells fit in the table each slot holds one cell at most; beyond that
    // (a far outlier) slots hold chains.
    uint32_t SlotOf(int32_t x, int32_t y) const {
        return ((uint32_t(y) & hMask_) << wBits_) | (uint32_t(x) & wMask_);
    }

    // The index of the cell at (x, y) in cells_, or kEmpty.
    uint32_t Lookup(int32_t x, int32_t y) const {
        if (heads_.empty()) return kEmpty;
        const uint64_t key = Key(x, y);
        for (uint32_t i = heads_[SlotOf(x, y)]; i != kEmpty; i = next_[i])
            if (keys_[i] == key) return i;
        return kEmpty;
    }

    // The same, made when missing (from the cells emptied, when there are).
    uint32_t Acquire(int32_t x, int32_t y) {
        if (uint32_t found = Lookup(x, y); found != kEmpty) return found;
        if (heads_.empty() || 2 * (cells_.size() - spare_.size() + 1) > heads_.size() || chained_ > chainLimit_)
            Remake(x, y);
        uint32_t index;
        if (!spare_.empty()) {
            index = spare_.back();
            spare_.pop_back();
        } else {
            index = uint32_t(cells_.size());
            cells_.emplace_back();
            keys_.push_back(0);
            next_.push_back(kEmpty);
        }
        cells_[index].x = x;
        cells_[index].y = y;
        Link(index);
        return index;
    }

    // An emptied cell leaves the table at once, to be made again elsewhere.
    void Unlink(uint32_t index) {
        Cell& c = cells_[index];
        uint32_t* head = &heads_[SlotOf(c.x, c.y)];
        // It shared its slot with another cell: one chained cell fewer.
        chained_ -= size_t(*head != index || next_[index] != kEmpty);
        uint32_t* at = head;
        while (*at != index) at = &next_[*at];
        *at = next_[index];
        c.groupBits = 0;
        spare_.push_back(index);
    }

    void Link(uint32_t index) {
        const Cell& c = cells_[index];
        uint32_t& head = heads_[SlotOf(c.x, c.y)];
        keys_[index] = Key(c.x, c.y);
        next_[index] = head;
        chained_ += head != kEmpty;
        head = index;
    }

    // A table sized for the cells with items and the one about to be made at
    // (x, y).
    void Remake(int32_t x, int32_t y) {
        size_t live = 1;
        int64_t x0 = x, y0 = y, x1 = x, y1 = y;
        for (const Cell& c : cells_) {
            if (c.items.empty()) continue;
            ++live;
            x0 = std::min<int64_t>(x0, c.x), y0 = std::min<int64_t>(y0, c.y);
            x1 = std::max<int64_t>(x1, c.x), y1 = std::max<int64_t>(y1, c.y);
        }
        auto bitsFor = [](int64_t n) {
            unsigned bits = 0;
            while (bits < 30 && (int64_t(1) << bits) < n) ++bits;
            return bits;
        };
        wBits_ = bitsFor(x1 - x0 + 1);
        unsigned hBits = bitsFor(y1 - y0 + 1);
        // Room for the cells to come, but not far beyond them: a wide span
        // is folded, the longer side first.
        const unsigned capBits = std::max(6u, bitsFor(int64_t(8 * live)));
        while (wBits_ + hBits > capBits) {
            if (wBits_ >= hBits) --wBits_;
            else --hBits;
        }
        // And room for twice as many cells again before the next remake.
        while ((size_t(1) << (wBits_ + hBits)) < std::max<size_t>(64, 4 * live)) {
            if (wBits_ <= hBits) ++wBits_;
            else ++hBits;
        }
        wMask_ = (1u << wBits_) - 1;
        hMask_ = (1u << hBits) - 1;
        heads_.assign(size_t(1) << (wBits_ + hBits), kEmpty);
        spare_.clear();
        chained_ = 0;
        for (uint32_t i = 0; i < cells_.size(); ++i) {
            if (cells_[i].items.empty()) {
                cells_[i].groupBits = 0;
                spare_.push_back(i);
                continue;
            }
            Link(i);
        }
        // A folded table chains for good; it is remade again only when the
        // chains grow well beyond what it started with.
        chainLimit_ = std::max(2 * chained_, live / 2 + 16);
        // Taken from the back: the lowest spare cells are reused first.
        std::reverse(spare_.begin(), spare_.end());
    }

    float cellSize_ = 1.f, inverse_ = 1.f;
    std::vector<Cell> cells_;
    std::vector<uint64_t> keys_;   // per cell, its coordinates, read by a lookup
    std::vector<uint32_t> next_;   // per cell, the next cell of its slot
    std::vector<uint32_t> spare_;  // cells_ not in the table
    std::vector<uint32_t> heads_;  // per slot, the first of its cells
    unsigned wBits_ = 0;
    uint32_t wMask_ = 0, hMask_ = 0;
    size_t chained_ = 0, chainLimit_ = 0;
    size_t listed_ = 0;
    size_t occupied_ = 0;
};

}  // namespace host::physics
