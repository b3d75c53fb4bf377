#pragma once
// The wave director's list of living enemies, in the order they were listed,
// with what the target searches need of them kept beside it: where each one
// stands, in one dense array and in a grid of cells. Every listed enemy's
// object tells the index when it moves, so a search neither visits every
// enemy nor asks any of them where it is: the gun's search in its range
// looks at the few cells around the gunner.
//
// The searches answer exactly as one pass over the list would: the nearest
// enemy strictly inside the limit, the one listed first of several at the
// same distance, an entry whose enemy no longer exists skipped.
#include <cstdint>
#include <vector>

#include "host/scene/Math.h"
#include "host/scene/Ref.h"
#include "host/scene/TransformWatcher.h"

namespace Game::Ingame::Enemy {

class EnemyBase;

class EnemyIndex : public host::TransformWatcher {
public:
    // World units a side. The searches reach a few units; an enemy walks
    // across a cell in seconds.
    static constexpr float kCellSize = 2.f;

    EnemyIndex() = default;
    // A copy of its component starts with no enemies: they are the original's.
    EnemyIndex(const EnemyIndex&) {}
    EnemyIndex& operator=(const EnemyIndex&) = delete;
    ~EnemyIndex() = default;

    const std::vector<host::Ref<EnemyBase>>& List() const { return list_; }
    void Add(EnemyBase& enemy);
    // Takes out the first entry that is `enemy`'s (the same handle), if any.
    void Remove(const EnemyBase& enemy);
    // Lets go of every enemy; the owner calls it before it is freed, while
    // the enemies' objects still exist.
    void Clear();

    // The nearest listed enemy strictly nearer than `limit` to `point`.
    EnemyBase* NearestWithin(host::Vec3 point, float limit) const;
    // The nearest listed enemy to `current`'s position other than `current`,
    // however far.
    EnemyBase* NearestOther(const EnemyBase& current) const;

    void TransformMoved(host::GameObject& object, uint32_t tag) override;
    void TransformGone(host::GameObject& object, uint32_t tag) override;

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    // A list entry's enemy, as the searches see it. Entries the index cannot
    // follow (an enemy listed twice, one whose object another watcher
    // follows, one freed while listed) are "loose": the searches ask them
    // as a pass over the list would.
    struct Tracked {
        host::GameObject* object = nullptr;  // null: a free slot
        EnemyBase* enemy = nullptr;
        host::Ref<EnemyBase> ref;  // whether it still exists
        host::Vec3 position{};
        uint64_t ordinal = 0;  // the order of listing
        int32_t cellX = 0, cellY = 0;
        uint32_t bucket = kNone;
        uint32_t prev = kNone, next = kNone;  // in its bucket
    };
    struct Entry {
        uint64_t ordinal;
        uint32_t tracked;  // kNone: loose
    };

    void Track(Entry& entry, EnemyBase& enemy);
    void Untrack(uint32_t slot);
    void Place(uint32_t slot);
    void Link(uint32_t slot);
    void Unlink(uint32_t slot);
    void Rehash(size_t buckets);
    static int32_t CellOf(float v);
    uint32_t BucketOf(int32_t x, int32_t y) const;
    // The best of a search so far: an enemy at `distance`, listed `ordinal`th.
    struct Best {
        EnemyBase* enemy = nullptr;
        float distance;
        uint64_t ordinal = 0;
        // An enemy `d` away and listed `ordinal`th takes the place of the
        // best when strictly nearer, or as near and listed earlier; only
        // then is its existence asked (`ref`).
        void Offer(float d, uint64_t at, const host::Ref<EnemyBase>& ref);
    };
    // Offers every loose entry, asked where it stands now.
    void OfferLoose(Best& best, host::Vec3 point) const;

    std::vector<host::Ref<EnemyBase>> list_;
    std::vector<Entry> entries_;  // one per list entry, in list order
    std::vector<Tracked> tracked_;
    std::vector<uint32_t> freeTracked_;
    std::vector<uint32_t> heads_;  // the first slot of each bucket, a power of two of them
    size_t trackedCount_ = 0;  // slots in use
    size_t looseCount_ = 0;
    uint64_t nextOrdinal_ = 0;
};

}  // namespace Game::Ingame::Enemy
