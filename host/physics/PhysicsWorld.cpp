#include "host/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/physics/Grid.h"
#include "host/physics/Shapes.h"

namespace host {

using physics::Aabb;
using physics::CellGrid;
using physics::CellRange;
using physics::WorldShape;

namespace {

// A collider covering more cells than this is kept out of the grid and tested
// against every other collider directly: a few screen-sized shapes cost less
// that way than filling thousands of cells each.
constexpr int64_t kMaxCellsPerCollider = 256;

// Cell edge as a multiple of the median shape extent. Pair finding is
// cheapest near one (a typical shape in at most four cells, few unrelated
// shapes per cell); queries prefer larger cells, visiting fewer of them.
// Measured on crowds of circles, 1.25 to 2 do equally well.
constexpr float kCellPerExtent = 1.5f;

// The cell size follows the shapes' sizes, which change only when colliders
// come, go or are reshaped: it is chosen again, and every collider listed
// anew, once more colliders have come, gone or changed shape than there are,
// and not more often than every so many steps. The size decides only how
// fast pairs are found, never which.
constexpr uint32_t kStepsBetweenCellChoices = 64;

// The group of a collider with no layer or several: it may meet anyone.
constexpr uint8_t kMixedGroup = 31;

// Places a query's scratch list of ranks keeps beyond one per collider.
constexpr size_t kRankSlack = 4;
// Query hits up to this many are put in order by counting (see
// SortRanksToHandles).
constexpr size_t kPlaceHitsUpTo = 48;
// Spare places after the query listing's arrays, read by a four-lane test.
constexpr size_t kHomePadding = 4;
// The query listing is made anew once more colliders changed since it was
// made than it is worth testing one by one.
constexpr size_t kChangedBeforeNewHomes = 64;
// A cell's pairs are handed over this many at a time.
constexpr uint32_t kPairBatch = 256;

ShapeDef Sanitised(const ShapeDef& def) {
    assert(def.radius >= 0.f && def.halfExtents.x >= 0.f && def.halfExtents.y >= 0.f);
    ShapeDef d = def;
    d.radius = std::max(0.f, d.radius);  // also maps NaN to 0
    d.halfExtents = {std::max(0.f, d.halfExtents.x), std::max(0.f, d.halfExtents.y)};
    return d;
}

bool SameGeometry(const ShapeDef& a, const ShapeDef& b) {
    return a.type == b.type && a.radius == b.radius && a.halfExtents.x == b.halfExtents.x &&
           a.halfExtents.y == b.halfExtents.y && a.offset.x == b.offset.x && a.offset.y == b.offset.y &&
           a.layer == b.layer && a.mask == b.mask;
}

uint64_t PairKey(uint32_t lowRank, uint32_t highRank) { return uint64_t(lowRank) << 32 | highRank; }

constexpr uint32_t kGoneRank = ~0u;

uint8_t GroupOf(uint32_t layer) {
    const bool single = layer != 0 && (layer & (layer - 1)) == 0;
    return single ? uint8_t(std::countr_zero(layer)) : kMixedGroup;
}

Aabb BoundsOf(const WorldShape& s) { return {s.minX, s.minY, s.maxX, s.maxY}; }

}  // namespace

// Queries are const for callers but use scratch space here, so one world is
// used from one thread at a time.
struct PhysicsWorld::Impl {
    struct Slot {
        ShapeDef def;
        Vec2 position;
        float angle = 0.f, cosA = 1.f, sinA = 0.f;
        WorldShape shape;
        uint64_t seq = 0;
        uint32_t generation = 1;
        uint32_t rank = 0;  // its place in `order`
        uint64_t movedBefore = 0;  // the step it last came, moved or changed shape before
        bool alive = false;
        bool oversize = false;  // kept out of the grid, in `oversize`
        uint8_t group = 0;
        CellRange range;  // the cells it is listed in (empty when it is not)
    };
    struct Id {
        uint32_t slot, generation;
    };

    std::vector<Slot> slots;
    // What pair finding and queries read of a slot, one cache line each,
    // copied from the slot whenever any of it changes (Refresh).
    struct Brief {
        Aabb box;
        float cx, cy, r;  // r < 0: not a circle, see the full shape
        uint32_t layer, mask;
        int32_t x0, y0;  // the first cell of its range
        uint32_t rank;
        uint32_t movedBefore;  // the step's low bits; a stale match only costs a test
    };
    std::vector<Brief> briefs;
    // Per slot, apart from the rest so that resolving a handle and reading a
    // contact's user data touch little memory: the generation while the
    // collider lives (0 once removed; generations are never 0), and its user data.
    std::vector<uint32_t> liveGeneration;
    std::vector<uint64_t> userData;
    std::vector<uint32_t> freeSlots;
    // Creation order, a collider's rank its place in it. Removed colliders
    // linger until the next step so that the ranks last step's pairs refer
    // to stay valid until then.
    std::vector<Id> order;
    uint64_t nextSeq = 1;
    size_t liveCount = 0;
    size_t removedSinceStep = 0;
    uint64_t steps = 0;  // steps run so far

    // The grid, once its cell size is chosen; until then nothing is listed.
    CellGrid grid;
    bool gridReady = false;
    size_t shapeChanges = 0;
    uint32_t stepsSinceCellChoice = 0;
    std::vector<uint32_t> oversize;  // slots kept out of the grid
    // Per group, every layer and mask bit its colliders have had since the
    // grid was last made: two groups whose colliders cannot meet are never
    // compared.
    uint32_t groupLayers[CellGrid::kGroups] = {};
    uint32_t groupMasks[CellGrid::kGroups] = {};

    // Step's working storage, kept so that a steady state allocates nothing.
    std::vector<float> extents;
    std::vector<uint64_t> keys;         // this step's touching pairs, as rank keys, in no set order
    std::vector<uint32_t> newRank;      // old rank to new while removed colliders leave the ranks
    // One cell's items, with what their pair test reads, gathered once for
    // the cell's pairs.
    struct CellItem {
        physics::PackedBox box, reach;
        float cx, cy, r;  // r < 0: not a circle, see the full shape
        uint32_t layer, mask;
        uint32_t slot, rank;
        uint32_t moved;  // 1 when it moved since the last step
    };
    std::vector<CellItem> cellItems;
    std::vector<uint8_t> movedRank;  // per rank, for this step
    // Last step's touching pairs as sorted rank keys, kept valid across
    // steps by renumbering them when removed colliders leave the ranks; the
    // partners of each rank start at previousFrom[rank].
    std::vector<uint64_t> previous;
    std::vector<uint32_t> previousFrom;
    std::vector<uint8_t> stillTouching;  // per previous pair, found again this step
    std::vector<uint32_t> foundFrom, foundAt, foundHigh;  // this step's pairs in runs by the lower rank
    // Per rank: the stamp of the lower collider whose last partners it was
    // among, and where in `previous`.
    std::vector<uint32_t> markedBy, markedAt;
    uint32_t markStamp = 0;
    std::vector<uint64_t> fresh;         // this step's pairs that were not touching before
    std::vector<uint64_t> merged;
    std::vector<ContactPair> began, stayed;
    std::vector<uint32_t> queryRanks;
    // Queries read a second listing of the colliders, each once, by the cell
    // its cells start in (its home), a row of cells one run of them, what a
    // query tests of them in arrays of their own, four read at a time. Made
    // at the first query after colliders came, went or moved; colliders that
    // changed after it was made, if few, are left out of it and tested one by
    // one, and it is made anew once there are many or ranks were renumbered.
    struct Homes {
        bool made = false;
        bool folded = false;  // the homes' span did not fit: rows would mix cells
        unsigned wBits = 0;
        uint32_t wMask = 0, hMask = 0;
        CellRange span;              // of the homes
        int32_t reachX = 0, reachY = 0;  // the most cells past its home an item covers
        std::vector<uint32_t> starts;  // bucket b is [starts[b], starts[b + 1])
        std::vector<float> x, y, r;    // kPadding spare places at the end
        std::vector<uint32_t> layer, rank;
    } homes;
    std::vector<uint32_t> changedSinceHomes;
    std::vector<uint8_t> changedFlag;  // per slot: in changedSinceHomes
    std::vector<uint64_t> rankBits;  // one bit per rank, all clear between queries

    Slot* Resolve(ColliderHandle h) {
        if (h.IsNull()) return nullptr;
        // A handle this world cannot have issued is a caller bug; a stale one
        // (removed, slot perhaps reused) is an expected, ignored case.
        assert(h.index < slots.size() && h.generation <= slots[h.index].generation &&
               "handle from another world");
        if (h.index >= slots.size()) return nullptr;
        return liveGeneration[h.index] == h.generation ? &slots[h.index] : nullptr;
    }
    bool Live(ColliderHandle h) const {
        if (h.IsNull()) return false;
        assert(h.index < slots.size() && h.generation <= slots[h.index].generation &&
               "handle from another world");
        return h.index < slots.size() && liveGeneration[h.index] == h.generation;
    }

    ColliderHandle HandleOfRank(uint32_t rank) const { return {order[rank].slot, order[rank].generation}; }

    void Reshape(Slot& s) { s.shape = physics::MakeWorldShape(s.def, s.position, s.cosA, s.sinA); }

    // A collider came, went, moved or changed shape: the query listing
    // leaves it out from now on, or is made anew once too many changed.
    void Changed(uint32_t index) {
        if (!homes.made) return;
        if (changedFlag.size() <= index) changedFlag.resize(slots.size(), 0);
        if (changedFlag[index]) return;
        changedFlag[index] = 1;
        changedSinceHomes.push_back(index);
        if (changedSinceHomes.size() > kChangedBeforeNewHomes + liveCount / 4) ForgetHomes();
    }

    void ForgetHomes() {
        homes.made = false;
        for (uint32_t i : changedSinceHomes) changedFlag[i] = 0;
        changedSinceHomes.clear();
    }

    void MakeHomes() {
        ForgetHomes();
        Homes& h = homes;
        // The span of the homes, and how far past its home an item reaches.
        bool any = false;
        h.reachX = h.reachY = 0;
        for (const Id& id : order) {
            if (liveGeneration[id.slot] != id.generation) continue;
            const Slot& s = slots[id.slot];
            if (s.oversize || s.range.Empty()) continue;
            const CellRange& r = s.range;
            h.span = any ? CellRange{std::min(h.span.x0, r.x0), std::min(h.span.y0, r.y0), std::max(h.span.x1, r.x0),
                                     std::max(h.span.y1, r.y0)}
                         : CellRange{r.x0, r.y0, r.x0, r.y0};
            h.reachX = std::max(h.reachX, r.x1 - r.x0);
            h.reachY = std::max(h.reachY, r.y1 - r.y0);
            any = true;
        }
        if (!any) h.span = CellRange{};
        auto bitsFor = [](int64_t n) {
            unsigned bits = 0;
            while (bits < 30 && (int64_t(1) << bits) < n) ++bits;
            return bits;
        };
        const int64_t spanX = any ? int64_t(h.span.x1) - h.span.x0 + 1 : 1, spanY = any ? int64_t(h.span.y1) - h.span.y0 + 1 : 1;
        h.wBits = bitsFor(spanX);
        unsigned hBits = bitsFor(spanY);
        const unsigned capBits = std::max(4u, bitsFor(int64_t(2 * liveCount)));
        while (h.wBits + hBits > capBits) {
            if (h.wBits >= hBits) --h.wBits;
            else --hBits;
        }
        h.folded = spanX > (int64_t(1) << h.wBits) || spanY > (int64_t(1) << hBits);
        h.wMask = (1u << h.wBits) - 1;
        h.hMask = (1u << hBits) - 1;
        const size_t buckets = size_t(1) << (h.wBits + hBits);
        h.starts.assign(buckets + 1, 0u);
        auto bucket = [&h](int32_t x, int32_t y) { return ((uint32_t(y) & h.hMask) << h.wBits) | (uint32_t(x) & h.wMask); };
        size_t count = 0;
        for (const Id& id : order) {
            if (liveGeneration[id.slot] != id.generation) continue;
            const Slot& s = slots[id.slot];
            if (s.oversize || s.range.Empty()) continue;
            ++h.starts[bucket(s.range.x0, s.range.y0) + 1];
            ++count;
        }
        for (size_t b = 1; b <= buckets; ++b) h.starts[b] += h.starts[b - 1];
        const size_t padded = count + kHomePadding;
        h.x.assign(padded, 0.f), h.y.assign(padded, 0.f), h.r.assign(padded, 0.f);
        h.layer.assign(padded, 0u), h.rank.assign(padded, 0u);
        // In creation order inside a bucket; each start advances while
        // filling, then is set back from the one before.
        for (const Id& id : order) {
            if (liveGeneration[id.slot] != id.generation) continue;
            const Slot& s = slots[id.slot];
            if (s.oversize || s.range.Empty()) continue;
            const Brief& b = briefs[id.slot];
            const uint32_t at = h.starts[bucket(s.range.x0, s.range.y0)]++;
            h.x[at] = b.cx, h.y[at] = b.cy, h.r[at] = b.r, h.layer[at] = b.layer, h.rank[at] = b.rank;
        }
        for (size_t b = buckets; b > 0; --b) h.starts[b] = h.starts[b - 1];
        h.starts[0] = 0;
        h.made = true;
        changedFlag.assign(slots.size(), 0);
    }

    void Refresh(uint32_t index) {
        const Slot& s = slots[index];
        const WorldShape& w = s.shape;
        briefs[index] = {BoundsOf(w), w.cx, w.cy, w.type == ShapeType::Circle ? w.hx : -1.f, w.layer, w.mask,
                         s.range.x0, s.range.y0, s.rank, uint32_t(s.movedBefore)};
    }

    // ---------------------------------------------------------------- grid

    void Unlist(uint32_t index) {
        Slot& s = slots[index];
        if (s.oversize) {
            auto it = std::find(oversize.begin(), oversize.end(), index);
            if (it != oversize.end()) oversize.erase(it);
            s.oversize = false;
        } else if (!s.range.Empty()) {
            grid.Erase(index, s.group, s.range);
        }
        s.range = CellRange{};
    }

    // Lists the collider where its shape now lies, or leaves it where it is
    // when its cells did not change.
    void Relist(uint32_t index) {
        if (!gridReady) return;
        Slot& s = slots[index];
        const CellRange range = grid.RangeOf(BoundsOf(s.shape));
        const bool big = range.Area() > kMaxCellsPerCollider;
        if (!big && !s.oversize && range == s.range) return;
        if (big && s.oversize) return;
        Unlist(index);
        if (big) {
            // Kept in creation order, which is the order pairs and hits come in.
            auto at = std::lower_bound(oversize.begin(), oversize.end(), index,
                                       [this](uint32_t a, uint32_t b) { return slots[a].seq < slots[b].seq; });
            oversize.insert(at, index);
            s.oversize = true;
        } else {
            grid.Insert(index, s.group, range);
            s.range = range;
        }
        Refresh(index);
    }

    void NoteGroup(const Slot& s) {
        groupLayers[s.group] |= s.def.layer;
        groupMasks[s.group] |= s.def.mask;
    }

    float ChooseCellSize() {
        extents.clear();
        for (const Id& id : order)
            if (liveGeneration[id.slot] == id.generation) {
                const WorldShape& b = slots[id.slot].shape;
                extents.push_back(std::max(b.maxX - b.minX, b.maxY - b.minY));
            }
        float median = 0.f;
        if (!extents.empty()) {
            auto mid = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
            std::nth_element(extents.begin(), mid, extents.end());
            median = *mid;
        }
        float cell = median * kCellPerExtent;
        // Points, or absurd sizes: any finite cell is correct, one unit is typical.
        if (!(cell > 1e-4f) || !std::isfinite(cell)) cell = 1.f;
        return cell;
    }

    // Lists every collider anew in cells of the size their shapes ask for.
    void MakeGrid() {
        ForgetHomes();
        grid.Reset(ChooseCellSize());
        oversize.clear();
        std::fill(std::begin(groupLayers), std::end(groupLayers), 0u);
        std::fill(std::begin(groupMasks), std::end(groupMasks), 0u);
        gridReady = true;
        for (const Id& id : order) {
            if (liveGeneration[id.slot] != id.generation) continue;
            Slot& s = slots[id.slot];
            s.range = CellRange{};
            s.oversize = false;
            NoteGroup(s);
            Relist(id.slot);
            Refresh(id.slot);
        }
        shapeChanges = 0;
        stepsSinceCellChoice = 0;
    }

    void EnsureGrid() {
        if (!gridReady) MakeGrid();
    }

    // --------------------------------------------------------------- ranks

    // Drops removed colliders from the creation order, renumbering the ranks
    // that last step's pairs refer to.
    void DropRemoved() {
        newRank.resize(order.size());
        uint32_t next = 0;
        for (size_t r = 0; r < order.size(); ++r) {
            const Id id = order[r];
            const bool live = liveGeneration[id.slot] == id.generation;
            newRank[r] = live ? next : kGoneRank;
            if (live) {
                slots[id.slot].rank = next;
                briefs[id.slot].rank = next;
                order[next++] = id;
            }
        }
        order.resize(next);
        ForgetHomes();  // its ranks are gone
        // Renumbering keeps the order of ranks, so the pairs stay sorted.
        size_t kept = 0;
        for (uint64_t key : previous) {
            const uint32_t a = newRank[uint32_t(key >> 32)], b = newRank[uint32_t(key)];
            if (a != kGoneRank && b != kGoneRank) previous[kept++] = PairKey(a, b);
        }
        previous.resize(kept);
        removedSinceStep = 0;
    }

    // --------------------------------------------------------------- pairs

    bool GroupsMeet(uint8_t g, uint8_t h) const {
        return (groupMasks[g] & groupLayers[h]) != 0 && (groupMasks[h] & groupLayers[g]) != 0;
    }

    void Report(uint32_t a, uint32_t b) {
        const uint32_t ra = slots[a].rank, rb = slots[b].rank;
        keys.push_back(ra < rb ? PairKey(ra, rb) : PairKey(rb, ra));
    }

    bool Moved(uint32_t index) const { return briefs[index].movedBefore == uint32_t(steps); }

    // The pairs of one cell that involve a collider that moved since the
    // last step (the others are as they were), whose bounds overlap and that
    // touch, each reported in one cell only: the one at the low corner of
    // the two cell ranges' overlap. So a pair is only tested where one of
    // them starts a column here and one of them starts a row: the cell keeps
    // its items by group and, inside a group, by where they start (here,
    // this column only, this row only, neither), and only the runs that can
    // report each other are compared.
    void PairsIn(const CellGrid::Cell& cell) {
        const size_t n = cell.items.size();
        if (n < 2) return;
        // One group that does not meet itself: a crowd alone, nothing to test.
        const uint32_t bits = cell.groupBits;
        const uint8_t firstGroup = CellGrid::GroupOfTag(cell.tags[0]);
        if ((bits & (bits - 1)) == 0 && !GroupsMeet(firstGroup, firstGroup)) return;
        // The runs: per group, where each of its four kinds starts.
        uint32_t runStart[CellGrid::kGroups][5];
        uint8_t runGroup[CellGrid::kGroups];
        size_t runs = 0;
        for (size_t i = 0; i < n;) {
            const uint8_t g = CellGrid::GroupOfTag(cell.tags[i]);
            uint32_t* start = runStart[runs];
            for (uint8_t k = 0; k < 4; ++k) {
                start[k] = uint32_t(i);
                while (i < n && cell.tags[i] == CellGrid::Tag(g, k)) ++i;
            }
            start[4] = uint32_t(i);
            runGroup[runs++] = g;
        }
        cellItems.resize(n);
        CellItem* items = cellItems.data();
        uint32_t anyMoved = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint32_t index = cell.items[i];
            const Brief& b = briefs[index];
            const uint32_t moved = b.movedBefore == uint32_t(steps) ? 1u : 0u;
            anyMoved |= moved;
            items[i] = {physics::Pack(b.box), physics::ReachOf(b.box), b.cx, b.cy, b.r, b.layer, b.mask, index, b.rank, moved};
        }
        if (!anyMoved) return;
        // First the bounds alone, all the pairs of the runs compared, the
        // overlapping ones kept by writing them and advancing the count (which
        // of them overlap is unpredictable); then the rest of the test on those.
        uint32_t cand[2 * kPairBatch];
        uint32_t found = 0;
        auto flush = [&] {
            // Room for every candidate, then cut to the pairs kept.
            size_t at = keys.size();
            keys.resize(at + found);
            uint64_t* out = keys.data();
            for (uint32_t k = 0; k < found; ++k) {
                const CellItem& A = items[cand[2 * k]];
                const CellItem& B = items[cand[2 * k + 1]];
                const float dx = A.cx - B.cx, dy = A.cy - B.cy, rr = A.r + B.r;
                // The same sums as CircleTouchesCircle, so circles are decided alike.
                bool touch = dx * dx + dy * dy <= rr * rr;
                if (A.r < 0.f || B.r < 0.f) touch = physics::ShapesTouch(slots[A.slot].shape, slots[B.slot].shape);
                const bool keep = touch & ((A.moved | B.moved) != 0) & ((A.layer & B.mask) != 0) &
                                  ((B.layer & A.mask) != 0);
                out[at] = A.rank < B.rank ? PairKey(A.rank, B.rank) : PairKey(B.rank, A.rank);
                at += size_t(keep);
            }
            keys.resize(at);
            found = 0;
        };
        auto test = [&](uint32_t i, uint32_t j) __attribute__((always_inline)) {
            cand[2 * found] = i;
            cand[2 * found + 1] = j;
            found += physics::Within(items[j].box, items[i].reach);
            if (found == kPairBatch) flush();
        };
        // [a, b) against [c, d), or within [a, b).
        auto across = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) __attribute__((always_inline)) {
            for (uint32_t i = a; i < b; ++i)
                for (uint32_t j = c; j < d; ++j) test(i, j);
        };
        auto within = [&](uint32_t a, uint32_t b) __attribute__((always_inline)) {
            for (uint32_t i = a; i + 1 < b; ++i)
                for (uint32_t j = i + 1; j < b; ++j) test(i, j);
        };
        for (size_t u = 0; u < runs; ++u) {
            const uint32_t* U = runStart[u];
            if (GroupsMeet(runGroup[u], runGroup[u])) {
                within(U[0], U[1]);              // here with here
                across(U[0], U[1], U[1], U[4]);  // here with the rest
                across(U[1], U[2], U[2], U[3]);  // this column only with this row only
            }
            for (size_t v = u + 1; v < runs; ++v) {
                if (!GroupsMeet(runGroup[u], runGroup[v])) continue;
                const uint32_t* V = runStart[v];
                across(U[0], U[1], V[0], V[4]);  // here with all of the other
                across(U[1], U[4], V[0], V[1]);  // the rest with the other's here
                across(U[1], U[2], V[2], V[3]);  // column only with row only
                across(U[2], U[3], V[1], V[2]);  // row only with column only
            }
        }
        flush();
    }

    void FindPairs() {
        keys.clear();
        grid.ForEachCell([this](const CellGrid::Cell& cell) { PairsIn(cell); });
        for (size_t k = 0; k < oversize.size(); ++k) {
            const uint32_t o = oversize[k];
            const WorldShape& O = slots[o].shape;
            const Aabb ob = BoundsOf(O);
            const bool movedO = Moved(o);
            for (const Id& id : order) {
                if (liveGeneration[id.slot] != id.generation || id.slot == o) continue;
                const Slot& other = slots[id.slot];
                // Two oversized shapes meet once: when the earlier one is scanned.
                if (other.oversize && other.seq < slots[o].seq) continue;
                if (!movedO && !Moved(id.slot)) continue;
                if (physics::Overlap(ob, BoundsOf(other.shape)) && physics::LayersMatch(O, other.shape) &&
                    physics::ShapesTouch(O, other.shape))
                    Report(o, id.slot);
            }
        }
    }

    // Last step's pairs are sorted by ranks, which follow creation. A pair of
    // two colliders that did not move is as it was; each pair found now (all
    // of them with a collider that moved) is looked up among its lower
    // collider's partners of then. Lower collider by lower collider, last
    // step's pairs kept are the pairs that stayed, already in order, and the
    // pairs found that were not among them began: only these are put in
    // order, a collider's few at a time, and both merge into next step's list.
    void SplitContacts() {
        const uint32_t n = uint32_t(order.size());
        movedRank.resize(n);
        for (uint32_t r = 0; r < n; ++r) movedRank[r] = briefs[order[r].slot].movedBefore == uint32_t(steps) ? 1 : 0;
        auto runs = [n](const std::vector<uint64_t>& pairs, std::vector<uint32_t>& from) {
            from.assign(size_t(n) + 1, 0u);
            for (uint64_t key : pairs) ++from[uint32_t(key >> 32) + 1];
            for (uint32_t r = 1; r <= n; ++r) from[r] += from[r - 1];
        };
        runs(previous, previousFrom);
        runs(keys, foundFrom);
        // The partners found, in runs by the lower collider.
        foundHigh.resize(keys.size());
        foundAt.assign(foundFrom.begin(), foundFrom.end() - 1);
        for (uint64_t key : keys) foundHigh[foundAt[uint32_t(key >> 32)]++] = uint32_t(key);
        stillTouching.resize(previous.size());
        markedBy.resize(n, 0u);
        markedAt.resize(n);
        began.clear();
        // At most every pair of then and of now: filled by index, then cut.
        stayed.resize(previous.size());
        merged.resize(previous.size() + keys.size());
        size_t stays = 0, kept = 0;
        for (uint32_t a = 0; a < n; ++a) {
            const uint32_t p0 = previousFrom[a], p1 = previousFrom[a + 1];
            const uint32_t f0 = foundFrom[a], f1 = foundFrom[a + 1];
            if (p0 == p1 && f0 == f1) continue;
            for (uint32_t p = p0; p < p1; ++p)
                stillTouching[p] = (movedRank[a] | movedRank[uint32_t(previous[p])]) ^ 1;
            // Last step's partners marked by their rank, then each partner
            // found asked for its mark: stayed, or began.
            const uint32_t* found = foundHigh.data();
            fresh.clear();
            if (p0 < p1 && f0 < f1) {
                if (++markStamp == 0) {
                    std::fill(markedBy.begin(), markedBy.end(), 0u);
                    markStamp = 1;
                }
                for (uint32_t p = p0; p < p1; ++p) {
                    const uint32_t b = uint32_t(previous[p]);
                    markedBy[b] = markStamp;
                    markedAt[b] = p;
                }
                for (uint32_t f = f0; f < f1; ++f) {
                    const uint32_t b = found[f];
                    if (markedBy[b] == markStamp) stillTouching[markedAt[b]] = 1;
                    else fresh.push_back(PairKey(a, b));
                }
            } else {
                for (uint32_t f = f0; f < f1; ++f) fresh.push_back(PairKey(a, found[f]));
            }
            // Those that began, in order: few at a time, by insertion.
            for (size_t i = 1; i < fresh.size(); ++i) {
                const uint64_t v = fresh[i];
                size_t j = i;
                for (; j > 0 && fresh[j - 1] > v; --j) fresh[j] = fresh[j - 1];
                fresh[j] = v;
            }
            size_t k = 0;
            for (uint32_t p = p0; p < p1; ++p) {
                if (!stillTouching[p]) continue;
                const uint64_t key = previous[p];
                while (k < fresh.size() && fresh[k] < key) merged[kept++] = fresh[k++];
                merged[kept++] = key;
                stayed[stays++] = {HandleOfRank(a), HandleOfRank(uint32_t(key))};
            }
            while (k < fresh.size()) merged[kept++] = fresh[k++];
            for (uint64_t key : fresh) began.push_back({HandleOfRank(a), HandleOfRank(uint32_t(key))});
        }
        merged.resize(kept);
        stayed.resize(stays);
        previous.swap(merged);
    }

    void Step() {
        if (removedSinceStep > 0) DropRemoved();
        ++stepsSinceCellChoice;
        if (!gridReady || (stepsSinceCellChoice >= kStepsBetweenCellChoices && shapeChanges > liveCount)) MakeGrid();
        FindPairs();
        SplitContacts();
        ++steps;
    }

    // ------------------------------------------------------------- queries

    // `ranks` are distinct; they become handles in rank order. A bitmap over
    // all ranks is read in one pass when the hits are many for its size,
    // which is far cheaper than comparing them. `ranks` has kRankSlack
    // places to spare past `count`.
    void SortRanksToHandles(uint32_t* ranks, size_t count, std::vector<ColliderHandle>& out) {
        out.resize(count);
#if defined(__SSE2__)
        if (count <= kPlaceHitsUpTo) {
            // Few hits: each goes straight to its place, the number of hits
            // below it, counted four at a time (ranks stay below 2^30, so
            // the signed comparison is exact).
            ColliderHandle* to = out.data();
            const size_t wide = count & ~size_t(3);
            for (size_t i = 0; i < count; ++i) {
                const uint32_t v = ranks[i];
                const __m128i value = _mm_set1_epi32(int32_t(v));
                __m128i below = _mm_setzero_si128();
                size_t j = 0;
                for (; j < wide; j += 4)
                    below = _mm_sub_epi32(
                        below, _mm_cmplt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(ranks + j)), value));
                below = _mm_add_epi32(below, _mm_shuffle_epi32(below, _MM_SHUFFLE(1, 0, 3, 2)));
                below = _mm_add_epi32(below, _mm_shuffle_epi32(below, _MM_SHUFFLE(2, 3, 0, 1)));
                size_t place = size_t(uint32_t(_mm_cvtsi128_si32(below)));
                for (; j < count; ++j) place += ranks[j] < v;
                to[place] = HandleOfRank(v);
            }
            return;
        }
#endif
        rankBits.resize((order.size() + 63) / 64);
        if (count * 4 < rankBits.size()) {
            std::sort(ranks, ranks + count);
        } else {
            size_t lo = rankBits.size(), hi = 0;
            for (size_t i = 0; i < count; ++i) {
                const size_t word = ranks[i] / 64;
                rankBits[word] |= uint64_t(1) << (ranks[i] % 64);
                lo = std::min(lo, word);
                hi = std::max(hi, word);
            }
            // A word holds a few hits at most, as many as anyone's guess: the
            // first kRankSlack are taken without asking whether they are
            // there (an absent one is written and not counted), the rest by
            // a loop that rarely runs.
            size_t n = 0;
            for (size_t word = lo; word <= hi; ++word) {
                uint64_t bits = rankBits[word];
                rankBits[word] = 0;
                const uint32_t base = uint32_t(word * 64);
                for (size_t k = 0; k < kRankSlack; ++k) {
                    ranks[n] = base + uint32_t(std::countr_zero(bits));
                    n += bits != 0;
                    bits &= bits - 1;
                }
                for (; bits != 0; bits &= bits - 1) ranks[n++] = base + uint32_t(std::countr_zero(bits));
            }
        }
        ColliderHandle* to = out.data();
        for (size_t i = 0; i < count; ++i) to[i] = HandleOfRank(ranks[i]);
    }

    void Query(Vec2 centre, float radius, std::vector<ColliderHandle>& out, uint32_t mask) {
        EnsureGrid();
        const float cx = centre.x, cy = centre.y;
        const Aabb box{cx - radius, cy - radius, cx + radius, cy + radius};
        auto hits = [&](const WorldShape& s) {
            return (s.layer & mask) != 0 && physics::Overlap(BoundsOf(s), box) &&
                   physics::ShapeTouchesCircle(s, cx, cy, radius);
        };
        const CellRange q = grid.RangeOf(box);
        if (q.Area() > int64_t(grid.OccupiedCells()) + 64) {
            // A query wider than the grid is filled: visiting every collider
            // in creation order is cheaper and already sorted.
            for (const Id& id : order)
                if (liveGeneration[id.slot] == id.generation && hits(slots[id.slot].shape))
                    out.push_back({id.slot, id.generation});
            return;
        }
        // Hits are collected as ranks, which sort into creation order without
        // looking up any slot; each collider is met once, so each rank comes
        // once and the scratch space holds them all.
        queryRanks.resize(order.size() + kRankSlack);
        uint32_t* found = queryRanks.data();
        size_t count = 0;
        if (!homes.made) MakeHomes();
        const Homes& h = homes;
        if (!h.folded) {
            // The homes up to the widest item's reach before the box's cells.
            CellRange v = q;
            v.x0 = std::max(q.x0 - h.reachX, h.span.x0), v.y0 = std::max(q.y0 - h.reachY, h.span.y0);
            v.x1 = std::min(q.x1, h.span.x1), v.y1 = std::min(q.y1, h.span.y1);
            auto run = [&](uint32_t from, uint32_t to) {
                size_t n = count;
                for (uint32_t k = from; k < to; k += 4) {
                    const uint32_t lanes = to - k >= 4 ? 0xFu : (1u << (to - k)) - 1u;
#if defined(__SSE2__)
                    // Four lanes, with the same sums in each as the scalar
                    // test; lanes past the run are read from the padding or
                    // the next run and masked off.
                    const __m128 r = _mm_loadu_ps(h.r.data() + k);
                    if ((uint32_t(_mm_movemask_ps(_mm_cmplt_ps(r, _mm_setzero_ps()))) & lanes) == 0) {
                        const __m128 dx = _mm_sub_ps(_mm_loadu_ps(h.x.data() + k), _mm_set1_ps(cx));
                        const __m128 dy = _mm_sub_ps(_mm_loadu_ps(h.y.data() + k), _mm_set1_ps(cy));
                        const __m128 rr = _mm_add_ps(r, _mm_set1_ps(radius));
                        const __m128 touch =
                            _mm_cmple_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(rr, rr));
                        const __m128i layer = _mm_and_si128(
                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(h.layer.data() + k)), _mm_set1_epi32(int32_t(mask)));
                        const uint32_t keep = uint32_t(_mm_movemask_ps(_mm_andnot_ps(
                                                  _mm_castsi128_ps(_mm_cmpeq_epi32(layer, _mm_setzero_si128())), touch))) &
                                              lanes;
                        const uint32_t* ranks = h.rank.data() + k;
                        found[n] = ranks[0];
                        n += keep & 1u;
                        found[n] = ranks[1];
                        n += (keep >> 1) & 1u;
                        found[n] = ranks[2];
                        n += (keep >> 2) & 1u;
                        found[n] = ranks[3];
                        n += keep >> 3;
                        continue;
                    }
#endif
                    for (uint32_t l = k; l < to && l < k + 4; ++l) {
                        const float dx = h.x[l] - cx, dy = h.y[l] - cy, rr = h.r[l] + radius;
                        // The same sums as CircleTouchesCircle, so circles are decided alike.
                        bool touch = dx * dx + dy * dy <= rr * rr;
                        if (h.r[l] < 0.f)
                            touch = physics::ShapeTouchesCircle(slots[order[h.rank[l]].slot].shape, cx, cy, radius);
                        found[n] = h.rank[l];
                        n += size_t(touch & ((h.layer[l] & mask) != 0));
                    }
                }
                count = n;
            };
            if (v.x0 <= v.x1 && v.y0 <= v.y1) {
                // A row of the box is one run of buckets, or two where it
                // wraps round the width.
                const uint32_t a = uint32_t(v.x0) & h.wMask, b = uint32_t(v.x1) & h.wMask;
                const uint32_t* starts = h.starts.data();
                for (int32_t y = v.y0; y <= v.y1; ++y) {
                    const uint32_t row = (uint32_t(y) & h.hMask) << h.wBits;
                    if (a <= b) {
                        run(starts[row + a], starts[row + b + 1]);
                    } else {
                        run(starts[row + a], starts[row + h.wMask + 1]);
                        run(starts[row], starts[row + b + 1]);
                    }
                }
            }
        } else {
            // A far outlier folded the homes: the grid's own cells, where
            // an item is met in the cell at which its cells and the query's start.
            for (int32_t y = q.y0; y <= q.y1; ++y)
                for (int32_t x = q.x0; x <= q.x1; ++x) {
                    const CellGrid::Cell* cell = grid.Find(x, y);
                    if (!cell) continue;
                    for (uint32_t index : cell->items) {
                        const Brief& b = briefs[index];
                        if (std::max(q.x0, b.x0) != x || std::max(q.y0, b.y0) != y) continue;
                        const float dx = b.cx - cx, dy = b.cy - cy, rr = b.r + radius;
                        bool touch = dx * dx + dy * dy <= rr * rr;
                        if (b.r < 0.f) touch = physics::ShapeTouchesCircle(slots[index].shape, cx, cy, radius);
                        found[count] = b.rank;
                        count += size_t(touch & ((b.layer & mask) != 0));
                    }
                }
        }
        // Colliders changed since the listing was made: what it says of them
        // is dropped, and they are asked as they are now.
        if (!changedSinceHomes.empty() && !h.folded) {
            size_t kept = 0;
            for (size_t i = 0; i < count; ++i) {
                const Id id = order[found[i]];
                if (liveGeneration[id.slot] == id.generation && !changedFlag[id.slot]) found[kept++] = found[i];
            }
            count = kept;
            for (uint32_t index : changedSinceHomes) {
                const Slot& s = slots[index];
                if (liveGeneration[index] == s.generation && !s.oversize && hits(s.shape)) found[count++] = s.rank;
            }
        }
        for (uint32_t o : oversize)
            if (hits(slots[o].shape)) found[count++] = slots[o].rank;
        SortRanksToHandles(found, count, out);
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

ColliderHandle PhysicsWorld::Add(const ShapeDef& def, Vec2 position, float angleRad) {
    Impl& w = *impl_;
    uint32_t index;
    if (!w.freeSlots.empty()) {
        index = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        index = uint32_t(w.slots.size());
        w.slots.emplace_back();
        w.briefs.emplace_back();
        w.liveGeneration.push_back(0);
        w.userData.push_back(0);
    }
    Impl::Slot& s = w.slots[index];
    s.def = Sanitised(def);
    s.position = position;
    s.angle = angleRad;
    s.cosA = std::cos(angleRad);
    s.sinA = std::sin(angleRad);
    s.seq = w.nextSeq++;
    s.alive = true;
    s.group = GroupOf(s.def.layer);
    s.range = CellRange{};
    s.oversize = false;
    s.rank = uint32_t(w.order.size());
    s.movedBefore = w.steps;
    w.liveGeneration[index] = s.generation;
    w.userData[index] = s.def.userData;
    ++w.shapeChanges;
    w.Reshape(s);
    w.order.push_back({index, s.generation});
    ++w.liveCount;
    w.Changed(index);
    if (w.gridReady) {
        w.NoteGroup(s);
        w.Relist(index);
    }
    w.Refresh(index);
    return {index, s.generation};
}

void PhysicsWorld::Remove(ColliderHandle h) {
    Impl& w = *impl_;
    Impl::Slot* s = w.Resolve(h);
    if (!s) return;
    w.Changed(h.index);
    w.Unlist(h.index);
    s->alive = false;
    w.liveGeneration[h.index] = 0;
    ++w.shapeChanges;
    // Skipping 0 keeps a wrapped generation from looking like a null handle.
    if (++s->generation == 0) s->generation = 1;
    w.freeSlots.push_back(h.index);
    --w.liveCount;
    ++w.removedSinceStep;
}

bool PhysicsWorld::IsValid(ColliderHandle h) const { return impl_->Live(h); }

void PhysicsWorld::SetPose(ColliderHandle h, Vec2 position, float angleRad) {
    Impl::Slot* s = impl_->Resolve(h);
    if (!s) return;
    // Colliders are synced every frame whether they moved or not; a still
    // one keeps its place in the grid.
    if (position.x == s->position.x && position.y == s->position.y && angleRad == s->angle) return;
    if (angleRad != s->angle) {
        s->angle = angleRad;
        s->cosA = std::cos(angleRad);
        s->sinA = std::sin(angleRad);
    }
    s->position = position;
    s->movedBefore = impl_->steps;
    impl_->Changed(h.index);
    impl_->Reshape(*s);
    impl_->Relist(h.index);
    impl_->Refresh(h.index);
}

void PhysicsWorld::SetShape(ColliderHandle h, const ShapeDef& def) {
    Impl& w = *impl_;
    Impl::Slot* s = w.Resolve(h);
    if (!s) return;
    s->def.userData = def.userData;
    w.userData[h.index] = def.userData;
    if (SameGeometry(s->def, def)) return;
    // Taken out under its old group, listed under its new one.
    w.Changed(h.index);
    w.Unlist(h.index);
    s->def = Sanitised(def);
    s->group = GroupOf(s->def.layer);
    s->movedBefore = w.steps;
    ++w.shapeChanges;
    w.Reshape(*s);
    if (w.gridReady) {
        w.NoteGroup(*s);
        w.Relist(h.index);
    }
    w.Refresh(h.index);
}

uint64_t PhysicsWorld::UserData(ColliderHandle h) const {
    return impl_->Live(h) ? impl_->userData[h.index] : 0;
}

void PhysicsWorld::Step() { impl_->Step(); }

std::span<const ContactPair> PhysicsWorld::Began() const { return impl_->began; }
std::span<const ContactPair> PhysicsWorld::Stayed() const { return impl_->stayed; }

void PhysicsWorld::OverlapCircle(Vec2 centre, float radius, std::vector<ColliderHandle>& out, uint32_t mask) const {
    out.clear();
    if (!(radius >= 0.f)) return;
    impl_->Query(centre, radius, out, mask);
}

Bounds PhysicsWorld::GetBounds(ColliderHandle h) const {
    const Impl::Slot* s = impl_->Resolve(h);
    if (!s) return {};
    return {{s->shape.minX, s->shape.minY}, {s->shape.maxX, s->shape.maxY}};
}

Vec2 PhysicsWorld::ClosestPoint(ColliderHandle h, Vec2 point) const {
    const Impl::Slot* s = impl_->Resolve(h);
    if (!s) return {};
    return physics::ClosestPointOn(s->shape, point);
}

size_t PhysicsWorld::Count() const { return impl_->liveCount; }

}  // namespace host
