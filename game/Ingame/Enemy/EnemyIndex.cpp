#include "game/Ingame/Enemy/EnemyIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/Ingame/Enemy/EnemyBase.h"
#include "host/scene/GameObject.h"

namespace Game::Ingame::Enemy {

namespace {

// Cells beyond this are where a far or broken position lands: any place is
// correct for them, since no search within reach of the battlefield meets them.
constexpr float kCellLimit = float(1 << 30);
constexpr size_t kFewestBuckets = 64;
// A ring is passed over only when it lies clearly beyond the best distance.
constexpr float kRingMargin = 0.999f;
static_assert(EnemyIndex::kCellSize == 2.f, "a power of two, so that cells are worked out exactly");

}  // namespace

int32_t EnemyIndex::CellOf(float v) {
    float c = std::floor(v / kCellSize);
    if (!(c > -kCellLimit)) c = -kCellLimit;  // also NaN
    if (c > kCellLimit) c = kCellLimit;
    return static_cast<int32_t>(c);
}

uint32_t EnemyIndex::BucketOf(int32_t x, int32_t y) const {
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u + static_cast<uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    return h & static_cast<uint32_t>(heads_.size() - 1);
}

void EnemyIndex::Link(uint32_t slot) {
    Tracked& t = tracked_[slot];
    t.bucket = BucketOf(t.cellX, t.cellY);
    t.prev = kNone;
    t.next = heads_[t.bucket];
    if (t.next != kNone) tracked_[t.next].prev = slot;
    heads_[t.bucket] = slot;
}

void EnemyIndex::Unlink(uint32_t slot) {
    Tracked& t = tracked_[slot];
    if (t.bucket == kNone) return;
    if (t.prev != kNone) tracked_[t.prev].next = t.next;
    else heads_[t.bucket] = t.next;
    if (t.next != kNone) tracked_[t.next].prev = t.prev;
    t.bucket = t.prev = t.next = kNone;
}

void EnemyIndex::Rehash(size_t buckets) {
    heads_.assign(buckets, kNone);
    for (uint32_t slot = 0; slot < tracked_.size(); ++slot)
        if (tracked_[slot].object) {
            tracked_[slot].bucket = kNone;
            Link(slot);
        }
}

void EnemyIndex::Place(uint32_t slot) {
    Tracked& t = tracked_[slot];
    const int32_t x = CellOf(t.position.x), y = CellOf(t.position.y);
    if (t.bucket != kNone && x == t.cellX && y == t.cellY) return;
    Unlink(slot);
    t.cellX = x;
    t.cellY = y;
    Link(slot);
}

void EnemyIndex::Track(Entry& entry, EnemyBase& enemy) {
    host::GameObject& object = enemy.Object();
    // Listed twice, or followed by another: asked as the list would be.
    if (object.Watcher()) {
        ++looseCount_;
        return;
    }
    uint32_t slot;
    if (!freeTracked_.empty()) {
        slot = freeTracked_.back();
        freeTracked_.pop_back();
    } else {
        slot = static_cast<uint32_t>(tracked_.size());
        tracked_.emplace_back();
    }
    ++trackedCount_;
    if (heads_.size() < std::max(kFewestBuckets, trackedCount_)) Rehash(std::max(kFewestBuckets, 2 * trackedCount_));
    Tracked& t = tracked_[slot];
    t = Tracked{};
    t.object = &object;
    t.enemy = &enemy;
    t.ref = &enemy;
    t.ordinal = entry.ordinal;
    t.position = object.Position();
    object.Watch(this, slot);
    Place(slot);
    entry.tracked = slot;
}

void EnemyIndex::Untrack(uint32_t slot) {
    Tracked& t = tracked_[slot];
    Unlink(slot);
    if (t.object) t.object->Watch(nullptr);
    t = Tracked{};
    freeTracked_.push_back(slot);
    --trackedCount_;
}

void EnemyIndex::Add(EnemyBase& enemy) {
    list_.emplace_back(&enemy);
    entries_.push_back({nextOrdinal_++, kNone});
    Track(entries_.back(), enemy);
}

void EnemyIndex::Remove(const EnemyBase& enemy) {
    // Compared as handles: resolving every entry would visit every enemy's
    // memory. A living enemy's handle matches only its own entries.
    const host::Ref<EnemyBase> gone(const_cast<EnemyBase*>(&enemy));
    auto it = std::find_if(list_.begin(), list_.end(), [&](const host::Ref<EnemyBase>& r) { return r == gone; });
    if (it == list_.end()) return;
    const auto at = it - list_.begin();
    const uint32_t slot = entries_[static_cast<size_t>(at)].tracked;
    if (slot != kNone) Untrack(slot);
    else --looseCount_;
    list_.erase(it);
    entries_.erase(entries_.begin() + at);
}

void EnemyIndex::Clear() {
    for (uint32_t slot = 0; slot < tracked_.size(); ++slot)
        if (tracked_[slot].object) tracked_[slot].object->Watch(nullptr);
    list_.clear();
    entries_.clear();
    tracked_.clear();
    freeTracked_.clear();
    heads_.clear();
    trackedCount_ = looseCount_ = 0;
}

void EnemyIndex::TransformMoved(host::GameObject& object, uint32_t slot) {
    if (slot >= tracked_.size() || tracked_[slot].object != &object) return;
    tracked_[slot].position = object.Position();
    Place(slot);
}

void EnemyIndex::TransformGone(host::GameObject& object, uint32_t slot) {
    // Freed while listed (destroyed without a word): its entry stays, and
    // resolves to nothing, as a list entry would.
    if (slot >= tracked_.size() || tracked_[slot].object != &object) return;
    for (Entry& e : entries_)
        if (e.tracked == slot) {
            e.tracked = kNone;
            ++looseCount_;
        }
    Untrack(slot);
}

void EnemyIndex::Best::Offer(float d, uint64_t at, const host::Ref<EnemyBase>& ref) {
    if (!(d < distance || (enemy && d == distance && at < ordinal))) return;
    EnemyBase* e = ref.Get();
    if (!e) return;
    enemy = e;
    distance = d;
    ordinal = at;
}

void EnemyIndex::OfferLoose(Best& best, host::Vec3 point) const {
    if (looseCount_ == 0) return;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].tracked != kNone) continue;
        if (EnemyBase* e = list_[i].Get()) best.Offer(host::Distance(e->Object().Position(), point), entries_[i].ordinal, list_[i]);
    }
}

EnemyBase* EnemyIndex::NearestWithin(host::Vec3 point, float limit) const {
    Best best;
    best.distance = limit;
    if (list_.empty()) return nullptr;
    // The cells the limit reaches, and one more each way for the roundings:
    // an enemy nearer than the limit lies well inside them.
    const float reach = limit;
    const bool finite = reach >= 0.f && reach < kCellLimit;
    const int64_t x0 = finite ? int64_t(CellOf(point.x - reach)) - 1 : 0, x1 = finite ? int64_t(CellOf(point.x + reach)) + 1 : 0;
    const int64_t y0 = finite ? int64_t(CellOf(point.y - reach)) - 1 : 0, y1 = finite ? int64_t(CellOf(point.y + reach)) + 1 : 0;
    const bool viaCells = finite && !heads_.empty() && (x1 - x0 + 1) * (y1 - y0 + 1) <= int64_t(heads_.size());
    if (viaCells) {
        auto visit = [&](int64_t x, int64_t y) {
            if (x < x0 || x > x1 || y < y0 || y > y1) return;
            const int32_t cx = int32_t(x), cy = int32_t(y);
            for (uint32_t s = heads_[BucketOf(cx, cy)]; s != kNone; s = tracked_[s].next) {
                const Tracked& t = tracked_[s];
                if (t.cellX != cx || t.cellY != cy) continue;
                best.Offer(host::Distance(t.position, point), t.ordinal, t.ref);
            }
        };
        // Ring by ring outwards from the point's cell, until no cell of the
        // next ring can hold anyone as near as the best so far: the point
        // lies in the middle cell, so a cell r rings out is more than r - 1
        // cells' width away (the cells are exact, kCellSize a power of two;
        // the margin covers the distance's roundings). A crowd at the gunner
        // is answered from the cells around it.
        const int64_t px = CellOf(point.x), py = CellOf(point.y);
        const int64_t rings = std::max({px - x0, x1 - px, py - y0, y1 - py});
        for (int64_t r = 0; r <= rings; ++r) {
            if (best.enemy && float(r - 1) * kCellSize * kRingMargin > best.distance) break;
            if (r == 0) {
                visit(px, py);
                continue;
            }
            for (int64_t x = px - r; x <= px + r; ++x) {
                visit(x, py - r);
                visit(x, py + r);
            }
            for (int64_t y = py - r + 1; y <= py + r - 1; ++y) {
                visit(px - r, y);
                visit(px + r, y);
            }
        }
    } else {
        for (const Tracked& t : tracked_)
            if (t.object) best.Offer(host::Distance(t.position, point), t.ordinal, t.ref);
    }
    OfferLoose(best, point);
    return best.enemy;
}

EnemyBase* EnemyIndex::NearestOther(const EnemyBase& current) const {
    Best best;
    best.distance = std::numeric_limits<float>::infinity();
    const host::Vec3 from = current.Object().Position();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const uint32_t slot = entries_[i].tracked;
        if (slot == kNone) {
            EnemyBase* e = list_[i].Get();
            if (e && e != &current) best.Offer(host::Distance(from, e->Object().Position()), entries_[i].ordinal, list_[i]);
            continue;
        }
        const Tracked& t = tracked_[slot];
        if (t.enemy != &current) best.Offer(host::Distance(from, t.position), t.ordinal, t.ref);
    }
    return best.enemy;
}

}  // namespace Game::Ingame::Enemy
