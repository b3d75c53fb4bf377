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
using physics::CellRange;
using physics::HashGrid;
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
// come, go or are reshaped (or, slowly, as boxes turn): it is chosen again
// once this share of the colliders has changed shape, or after this many
// builds, instead of taking a median every step.
constexpr size_t kShapeChangesPerCellChoice = 8;  // one in eight
constexpr uint32_t kBuildsPerCellChoice = 64;

// A query rebuilds the grid first when more colliders changed since the last
// build than it is worth testing one by one.
constexpr size_t kDirtyBeforeRebuild = 64;

// Below this many pairs (or far fewer pairs than colliders) a comparison
// sort beats two counting passes over ranks.
constexpr size_t kRadixSortFrom = 256;
// Runs of one collider's partners longer than this (a giant among a crowd)
// are sorted by comparison rather than by insertion.
constexpr uint32_t kInsertionSortUpTo = 128;

// Places a query's scratch list of ranks keeps beyond one per collider.
constexpr size_t kRankSlack = 4;
// Query hits up to this many are put in order by counting (see
// SortRanksToHandles).
constexpr size_t kPlaceHitsUpTo = 48;
// Spare places after the home-ordered discs, read by a four-lane test.
constexpr size_t kHomePadding = 4;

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

// What the pair and query tests read first about a collider, packed small so
// that a crowd's worth stays in cache: circles are decided from this alone.
struct Disc {
    float cx, cy, r;  // r < 0: not a circle, see the full shape
    uint32_t layer, mask;
};

Disc DiscOf(const WorldShape& s) {
    return {s.cx, s.cy, s.type == ShapeType::Circle ? s.hx : -1.f, s.layer, s.mask};
}

}  // namespace

// Queries are const for callers but may rebuild the grid and use scratch
// space here, so one world is used from one thread at a time.
struct PhysicsWorld::Impl {
    struct Slot {
        ShapeDef def;
        Vec2 position;
        float angle = 0.f, cosA = 1.f, sinA = 0.f;
        WorldShape shape;
        uint64_t seq = 0;
        uint32_t generation = 1;
        bool alive = false;
        bool dirty = false;  // added, moved or reshaped since the grid was built
    };
    struct Id {
        uint32_t slot, generation;
    };

    std::vector<Slot> slots;
    // Per slot, apart from the rest so that resolving a handle and reading a
    // contact's user data touch little memory: the generation while the
    // collider lives (0 once removed; generations are never 0), and its user data.
    std::vector<uint32_t> liveGeneration;
    std::vector<uint64_t> userData;
    std::vector<uint32_t> freeSlots;
    // Creation order. Removed colliders linger until the next build so that
    // the ranks the grid refers to stay valid until then.
    std::vector<Id> order;
    uint64_t nextSeq = 1;
    size_t liveCount = 0;

    // The last build, indexed by rank (position in `order`).
    bool built = false;
    size_t removedSinceBuild = 0;
    std::vector<WorldShape> bodies;
    std::vector<Aabb> bounds;  // the bodies' bounds alone, as the grid takes them
    std::vector<Disc> discs;
    // The discs in the grid's home order, a field to an array so that a
    // query tests four at a time; kHomePadding spare places at the end.
    std::vector<float> homeX, homeY, homeR;
    std::vector<uint32_t> homeLayer, homeRank;
    std::vector<CellRange> ranges;
    std::vector<uint8_t> isOversize;
    std::vector<uint8_t> groups;  // per rank: the collider's layer bit, 31 for anything else
    std::vector<uint32_t> oversize;
    HashGrid grid;
    std::vector<uint32_t> dirty;  // slots whose grid entries are out of date
    std::vector<uint64_t> rankBits;  // one bit per rank, all clear between queries
    std::vector<uint32_t> queryRanks;  // a query's hits, one place per rank
    // The cell size in use, and what has changed since it was chosen.
    bool cellChosen = false;
    size_t shapeChanges = 0;
    uint32_t buildsSinceCellChoice = 0;

    // Step's working storage, kept so that a steady state allocates nothing.
    std::vector<float> extents;
    std::vector<uint64_t> keys;
    std::vector<uint32_t> partners;  // the sort's runs of higher ranks
    std::vector<uint32_t> radixCounts;
    std::vector<uint32_t> newRank;  // old rank to new while a build drops removed colliders
    // Last step's touching pairs as keys of ranks, kept valid across builds
    // by renumbering them when removed colliders leave the ranks.
    std::vector<uint64_t> previous;
    std::vector<ContactPair> began, stayed;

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

    void MarkDirty(uint32_t index) {
        Slot& s = slots[index];
        if (s.dirty) return;
        s.dirty = true;
        dirty.push_back(index);
    }

    void Reshape(Slot& s) { s.shape = physics::MakeWorldShape(s.def, s.position, s.cosA, s.sinA); }

    ColliderHandle HandleOfRank(uint32_t rank) const { return {order[rank].slot, order[rank].generation}; }

    bool RankCurrent(uint32_t rank) const {
        const Id id = order[rank];
        return liveGeneration[id.slot] == id.generation && !slots[id.slot].dirty;
    }

    float ChooseCellSize() {
        extents.clear();
        for (const WorldShape& b : bodies) extents.push_back(std::max(b.maxX - b.minX, b.maxY - b.minY));
        float median = 0.f;
        if (!extents.empty()) {
            auto mid = extents.begin() + extents.size() / 2;
            std::nth_element(extents.begin(), mid, extents.end());
            median = *mid;
        }
        float cell = median * kCellPerExtent;
        // Points, or absurd sizes: any finite cell is correct, one unit is typical.
        if (!(cell > 1e-4f) || !std::isfinite(cell)) cell = 1.f;
        return cell;
    }

    // Drops removed colliders from the creation order, renumbering the ranks
    // that last step's pairs refer to.
    void DropRemoved() {
        newRank.resize(order.size());
        uint32_t next = 0;
        for (size_t r = 0; r < order.size(); ++r) {
            const Id id = order[r];
            const bool live = liveGeneration[id.slot] == id.generation;
            newRank[r] = live ? next : kGoneRank;
            if (live) order[next++] = id;
        }
        order.resize(next);
        // Renumbering keeps the order of ranks, so the pairs stay sorted.
        size_t kept = 0;
        for (uint64_t key : previous) {
            const uint32_t a = newRank[uint32_t(key >> 32)], b = newRank[uint32_t(key)];
            if (a != kGoneRank && b != kGoneRank) previous[kept++] = PairKey(a, b);
        }
        previous.resize(kept);
    }

    void Build() {
        if (removedSinceBuild > 0) DropRemoved();
        const size_t n = order.size();
        bodies.resize(n);
        bounds.resize(n);
        discs.resize(n);
        ranges.resize(n);
        isOversize.assign(n, 0);
        rankBits.assign((n + 63) / 64, 0);
        queryRanks.resize(n + kRankSlack);
        oversize.clear();
        // Colliders are grouped by layer, so that a layer whose members never
        // report each other (enemies among enemies) costs no pair tests.
        groups.resize(n);
        uint32_t selfPairing = 1u << 31;
        for (size_t r = 0; r < n; ++r) {
            const WorldShape& shape = slots[order[r].slot].shape;
            bodies[r] = shape;
            discs[r] = DiscOf(shape);
            bounds[r] = {shape.minX, shape.minY, shape.maxX, shape.maxY};
            const uint32_t layer = shape.layer;
            const bool single = layer != 0 && (layer & (layer - 1)) == 0;
            const uint8_t g = single ? uint8_t(std::countr_zero(layer)) : uint8_t(31);
            groups[r] = g;
            if (single && (shape.mask & layer)) selfPairing |= 1u << g;
        }
        if (!cellChosen || shapeChanges * kShapeChangesPerCellChoice > n ||
            ++buildsSinceCellChoice >= kBuildsPerCellChoice) {
            grid.SetCellSize(ChooseCellSize());
            cellChosen = true;
            shapeChanges = 0;
            buildsSinceCellChoice = 0;
        }
        for (size_t r = 0; r < n; ++r) {
            CellRange range = grid.RangeOf(bounds[r]);
            if (range.Area() > kMaxCellsPerCollider) {
                isOversize[r] = 1;
                oversize.push_back(uint32_t(r));
                range = CellRange{};
            }
            ranges[r] = range;
        }
        grid.Build(ranges, bounds, groups, selfPairing);
        grid.BuildHomes(ranges);
        const std::span<const uint32_t> homes = grid.HomeOrder();
        const size_t padded = homes.size() + kHomePadding;
        homeX.resize(padded), homeY.resize(padded), homeR.resize(padded);
        homeLayer.resize(padded), homeRank.resize(padded);
        for (size_t k = 0; k < homes.size(); ++k) {
            const Disc& d = discs[homes[k]];
            homeX[k] = d.cx, homeY[k] = d.cy, homeR[k] = d.r, homeLayer[k] = d.layer, homeRank[k] = homes[k];
        }
        for (uint32_t index : dirty) slots[index].dirty = false;
        dirty.clear();
        removedSinceBuild = 0;
        built = true;
    }

    void FindPairs() {
        // Each candidate is written and kept by advancing the count, as
        // whether it touches is unpredictable. The keys are written in place
        // with room to spare, and cut to size after; what the buffer held
        // before is overwritten rather than cleared.
        keys.resize(std::max(keys.capacity(), size_t(4 * HashGrid::kBatch)));
        size_t used = 0;
        grid.ForEachOverlappingPair([this, &used](const uint32_t* pairs, uint32_t count) {
            if (used + HashGrid::kBatch > keys.size()) keys.resize(2 * keys.size());
            uint64_t* touching = keys.data();
            size_t n = used;
            for (uint32_t k = 0; k < count; ++k) {
                const uint32_t a = pairs[2 * k], b = pairs[2 * k + 1];
                const Disc& A = discs[a];
                const Disc& B = discs[b];
                // The same sums as the full test, so circles are decided alike.
                const float dx = A.cx - B.cx, dy = A.cy - B.cy, rr = A.r + B.r;
                bool touch = dx * dx + dy * dy <= rr * rr;
                if (A.r < 0.f || B.r < 0.f) touch = physics::ShapesTouch(bodies[a], bodies[b]);
                touching[n] = PairKey(std::min(a, b), std::max(a, b));
                n += size_t(touch & ((A.layer & B.mask) != 0) & ((B.layer & A.mask) != 0));
            }
            used = n;
        });
        keys.resize(used);
        const uint32_t n = uint32_t(bodies.size());
        for (uint32_t o : oversize) {
            const WorldShape& O = bodies[o];
            for (uint32_t r = 0; r < n; ++r) {
                // Two oversized shapes meet once: when the earlier one is scanned.
                if (r == o || (isOversize[r] && r < o)) continue;
                const WorldShape& B = bodies[r];
                if (physics::Overlap(bounds[o], bounds[r]) && physics::LayersMatch(O, B) && physics::ShapesTouch(O, B))
                    keys.push_back(o < r ? PairKey(o, r) : PairKey(r, o));
            }
        }
        SortKeys();
    }

    // Ranks are below n, so one counting pass by the lower rank puts each
    // collider's partners in a run of their own, in the order the grid found
    // them: a few ascending stretches, one per cell, which an insertion sort
    // in place finishes cheaply. That touches the keys far fewer times than
    // sorting them by both ranks.
    void SortKeys() {
        const size_t n = bodies.size();
        if (keys.size() < kRadixSortFrom || keys.size() * 16 < n) {
            std::sort(keys.begin(), keys.end());
            return;
        }
        radixCounts.assign(n + 1, 0u);
        for (uint64_t k : keys) ++radixCounts[uint32_t(k >> 32) + 1];
        for (size_t i = 1; i <= n; ++i) radixCounts[i] += radixCounts[i - 1];
        partners.resize(keys.size());
        for (uint64_t k : keys) partners[radixCounts[uint32_t(k >> 32)]++] = uint32_t(k);
        // Each count is now the end of its collider's run.
        uint32_t begin = 0;
        for (size_t a = 0; a < n; ++a) {
            const uint32_t end = radixCounts[a];
            uint32_t* run = partners.data() + begin;
            const uint32_t size = end - begin;
            if (size > kInsertionSortUpTo) {
                std::sort(run, run + size);
            } else {
                for (uint32_t i = 1; i < size; ++i) {
                    const uint32_t v = run[i];
                    uint32_t j = i;
                    for (; j > 0 && run[j - 1] > v; --j) run[j] = run[j - 1];
                    run[j] = v;
                }
            }
            const uint64_t high = uint64_t(a) << 32;
            for (uint32_t i = begin; i < end; ++i) keys[i] = high | partners[i];
            begin = end;
        }
    }

    // Both lists are sorted by ranks, which follow creation, so one merge
    // splits the current pairs into those that began and those that stayed.
    void SplitContacts() {
        began.clear();
        stayed.clear();
        size_t p = 0;
        const size_t last = previous.size();
        for (uint64_t key : keys) {
            while (p < last && previous[p] < key) ++p;
            const ContactPair contact{HandleOfRank(uint32_t(key >> 32)), HandleOfRank(uint32_t(key))};
            if (p < last && previous[p] == key) {
                stayed.push_back(contact);
                ++p;
            } else {
                began.push_back(contact);
            }
        }
        previous.swap(keys);
    }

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
        if (!built || dirty.size() > kDirtyBeforeRebuild + bodies.size() / 4) Build();
        const float minX = centre.x - radius, minY = centre.y - radius;
        const float maxX = centre.x + radius, maxY = centre.y + radius;
        const Aabb box{minX, minY, maxX, maxY};
        auto hits = [&](const WorldShape& s) {
            return (s.layer & mask) != 0 && physics::Overlap({s.minX, s.minY, s.maxX, s.maxY}, box) &&
                   physics::ShapeTouchesCircle(s, centre.x, centre.y, radius);
        };

        const CellRange range = grid.RangeOf(box);
        if (range.Area() > int64_t(grid.EntryCount()) + 64) {
            // A query wider than the grid is filled: visiting every collider
            // in creation order is cheaper and already sorted.
            for (const Id& id : order) {
                if (liveGeneration[id.slot] == id.generation && hits(slots[id.slot].shape))
                    out.push_back({id.slot, id.generation});
            }
            return;
        }
        // Hits from the grid are collected as ranks, which sort into creation
        // order without looking up any slot. Each rank comes at most once,
        // so the scratch space holds them all. The grid's candidates are
        // tested in one loop without branches on the outcome: which of them
        // touch is unpredictable, and the loop writes every one and keeps a
        // hit by advancing the count.
        const bool allCurrent = dirty.empty() && removedSinceBuild == 0;
        uint32_t* found = queryRanks.data();
        size_t count = 0;
        const float cx = centre.x, cy = centre.y;
        // Pure, so that it inlines into the loops below and they keep their
        // count in a register rather than in the closure.
        auto touches = [this, cx, cy, radius, mask, allCurrent](const Disc& d, uint32_t r) -> size_t {
            // The same sums as CircleTouchesCircle, so circles are decided alike.
            const float dx = d.cx - cx, dy = d.cy - cy, rr = d.r + radius;
            bool touch = dx * dx + dy * dy <= rr * rr;
            if (d.r < 0.f) touch = physics::ShapeTouchesCircle(bodies[r], cx, cy, radius);
            if (!allCurrent) touch = touch && RankCurrent(r);
            return size_t(touch & ((d.layer & mask) != 0));
        };
        // Each collider once, from its home cell: no bounds test is needed
        // before the exact one, nor a check of which cell it was met in.
        const float *hx = homeX.data(), *hy = homeY.data(), *hr = homeR.data();
        const uint32_t *hl = homeLayer.data(), *homes = homeRank.data();
        auto homeDisc = [&](uint32_t k) { return Disc{hx[k], hy[k], hr[k], hl[k], 0u}; };
        bool viaHomes;
#if defined(__SSE2__)
        if (allCurrent) {
            // Four at a time, with the same sums in each lane as the scalar
            // test. Lanes past the run are read from the padding or the next
            // run and masked off; four with a box among them take the scalar test.
            const __m128 qx = _mm_set1_ps(cx), qy = _mm_set1_ps(cy), qr = _mm_set1_ps(radius);
            const __m128i qmask = _mm_set1_epi32(int32_t(mask));
            viaHomes = grid.ForEachHomeRun(box, [&](uint32_t from, uint32_t to) {
                // Locals, so that the stores below leave them in registers.
                const float *xs = homeX.data(), *ys = homeY.data(), *rs = homeR.data();
                const uint32_t *layers = homeLayer.data(), *ranks = homeRank.data();
                uint32_t* const out = found;
                size_t n = count;
                for (uint32_t k = from; k < to; k += 4) {
                    const uint32_t lanes = to - k >= 4 ? 0xFu : (1u << (to - k)) - 1u;
                    const __m128 r = _mm_loadu_ps(rs + k);
                    const __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs + k), qx);
                    const __m128 dy = _mm_sub_ps(_mm_loadu_ps(ys + k), qy);
                    const __m128 rr = _mm_add_ps(r, qr);
                    const __m128 touch = _mm_cmple_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)),
                                                      _mm_mul_ps(rr, rr));
                    const __m128i layer = _mm_and_si128(
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(layers + k)), qmask);
                    const uint32_t bits = uint32_t(_mm_movemask_ps(_mm_andnot_ps(
                        _mm_castsi128_ps(_mm_cmpeq_epi32(layer, _mm_setzero_si128())), touch)));
                    if (uint32_t(_mm_movemask_ps(_mm_cmplt_ps(r, _mm_setzero_ps()))) & lanes) {
                        for (uint32_t l = 0; l < 4 && k + l < to; ++l) {
                            out[n] = ranks[k + l];
                            n += touches(homeDisc(k + l), ranks[k + l]);
                        }
                        continue;
                    }
                    const uint32_t keep = bits & lanes;
                    out[n] = ranks[k];
                    n += keep & 1u;
                    out[n] = ranks[k + 1];
                    n += (keep >> 1) & 1u;
                    out[n] = ranks[k + 2];
                    n += (keep >> 2) & 1u;
                    out[n] = ranks[k + 3];
                    n += keep >> 3;
                }
                count = n;
            });
        } else
#endif
        {
            viaHomes = grid.ForEachHomeRun(box, [&](uint32_t from, uint32_t to) {
                size_t n = count;
                for (uint32_t k = from; k < to; ++k) {
                    found[n] = homes[k];
                    n += touches(homeDisc(k), homes[k]);
                }
                count = n;
            });
        }
        if (!viaHomes) {
            grid.ForEachOverlapping(box, [&](const uint32_t* items, uint32_t size) {
                size_t n = count;
                for (uint32_t k = 0; k < size; ++k) {
                    found[n] = items[k];
                    n += touches(discs[items[k]], items[k]);
                }
                count = n;
            });
        }
        for (uint32_t r : oversize)
            if (RankCurrent(r) && hits(bodies[r])) found[count++] = r;
        SortRanksToHandles(found, count, out);

        const size_t fromGrid = out.size();
        for (uint32_t index : dirty) {
            const Slot& s = slots[index];
            if (s.alive && hits(s.shape)) out.push_back({index, s.generation});
        }
        if (out.size() > fromGrid) {
            std::sort(out.begin(), out.end(),
                      [this](ColliderHandle a, ColliderHandle b) { return slots[a.index].seq < slots[b.index].seq; });
        }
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
    w.liveGeneration[index] = s.generation;
    w.userData[index] = s.def.userData;
    ++w.shapeChanges;
    w.Reshape(s);
    w.MarkDirty(index);
    w.order.push_back({index, s.generation});
    ++w.liveCount;
    return {index, s.generation};
}

void PhysicsWorld::Remove(ColliderHandle h) {
    Impl& w = *impl_;
    Impl::Slot* s = w.Resolve(h);
    if (!s) return;
    s->alive = false;
    w.liveGeneration[h.index] = 0;
    ++w.shapeChanges;
    // Skipping 0 keeps a wrapped generation from looking like a null handle.
    if (++s->generation == 0) s->generation = 1;
    w.freeSlots.push_back(h.index);
    --w.liveCount;
    ++w.removedSinceBuild;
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
    impl_->Reshape(*s);
    impl_->MarkDirty(h.index);
}

void PhysicsWorld::SetShape(ColliderHandle h, const ShapeDef& def) {
    Impl::Slot* s = impl_->Resolve(h);
    if (!s) return;
    s->def.userData = def.userData;
    impl_->userData[h.index] = def.userData;
    if (SameGeometry(s->def, def)) return;
    s->def = Sanitised(def);
    ++impl_->shapeChanges;
    impl_->Reshape(*s);
    impl_->MarkDirty(h.index);
}

uint64_t PhysicsWorld::UserData(ColliderHandle h) const {
    return impl_->Live(h) ? impl_->userData[h.index] : 0;
}

void PhysicsWorld::Step() {
    impl_->Build();
    impl_->FindPairs();
    impl_->SplitContacts();
}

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
