// The wave director's enemy list and the target searches on it: whatever is
// listed, moved, taken out or freed, the searches answer as one pass over the
// list in order does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyIndex.h"
#include "host/scene/Scene.h"

namespace {

using Game::Ingame::Enemy::EnemyBase;
using Game::Ingame::Enemy::EnemyIndex;
using host::Vec3;

// An enemy that only stands where it is put.
class StandingEnemy : public host::ComponentOf<StandingEnemy, EnemyBase> {
public:
    static constexpr std::string_view kTypeName = "StandingEnemy";

protected:
    void InitAction() override {}
    void TriggerEnterAction(host::Collider&) override {}
    void UpdateAction() override {}
};

// Some other follower of an object's moves, which the index must leave be.
class OtherWatcher : public host::TransformWatcher {
public:
    void TransformMoved(host::GameObject&, uint32_t) override { ++moves; }
    void TransformGone(host::GameObject&, uint32_t) override {}
    int moves = 0;
};

// The searches as one pass over the list.
EnemyBase* PassNearestWithin(const EnemyIndex& index, Vec3 point, float limit) {
    EnemyBase* best = nullptr;
    for (const auto& ref : index.List()) {
        EnemyBase* e = ref.Get();
        if (!e) continue;
        float d = host::Distance(e->Object().Position(), point);
        if (d < limit) {
            best = e;
            limit = d;
        }
    }
    return best;
}

EnemyBase* PassNearestOther(const EnemyIndex& index, const EnemyBase& current) {
    Vec3 from = current.Object().Position();
    float limit = std::numeric_limits<float>::infinity();
    EnemyBase* best = nullptr;
    for (const auto& ref : index.List()) {
        EnemyBase* e = ref.Get();
        if (!e || e == &current) continue;
        float d = host::Distance(from, e->Object().Position());
        if (d < limit) {
            best = e;
            limit = d;
        }
    }
    return best;
}

TEST(EnemyIndex, SearchesAnswerAsAPassOverTheListWhateverHappensToTheEnemies) {
    host::Scene scene;
    EnemyIndex index;
    OtherWatcher other;
    std::mt19937 rng(1225u);
    auto chance = [&](int in) { return std::uniform_int_distribution<int>(0, in - 1)(rng) == 0; };
    // Half steps now and then, so that several enemies often stand at the
    // same distance and the order of listing decides.
    auto coordinate = [&](float span) {
        return chance(2) ? 0.5f * static_cast<float>(std::uniform_int_distribution<int>(-int(span), int(span))(rng))
                         : std::uniform_real_distribution<float>(-span / 2, span / 2)(rng);
    };
    auto point = [&](float span) { return Vec3{coordinate(span), coordinate(span), 0.f}; };
    std::vector<host::GameObject*> holders;
    for (int i = 0; i < 4; ++i) {
        holders.push_back(&scene.CreateObject("Holder" + std::to_string(i)));
        holders.back()->SetLocalPosition(point(10));
    }
    std::vector<host::Ref<EnemyBase>> made;
    auto anyMade = [&]() -> EnemyBase* {
        if (made.empty()) return nullptr;
        return made[std::uniform_int_distribution<size_t>(0, made.size() - 1)(rng)].Get();
    };
    auto make = [&]() -> EnemyBase& {
        host::GameObject* parent = chance(2) ? holders[std::uniform_int_distribution<size_t>(0, 3)(rng)] : nullptr;
        host::GameObject& o = scene.CreateObject("Enemy", parent);
        o.SetPosition(point(40));
        auto& e = o.AddComponent<StandingEnemy>();
        made.emplace_back(&e);
        return e;
    };
    const float limits[] = {0.f,  1.f, 2.5f, 4.f, 7.f, 12.f, 60.f, 1e30f, std::numeric_limits<float>::infinity(),
                            -1.f, std::numeric_limits<float>::quiet_NaN()};

    for (int step = 0; step < 4000; ++step) {
        switch (std::uniform_int_distribution<int>(0, 11)(rng)) {
            case 0:
            case 1:
            case 2: index.Add(make()); break;
            case 3:  // listed again, or listed while someone else follows its object
                if (EnemyBase* e = anyMade()) {
                    if (chance(3) && !e->Object().Watcher()) e->Object().Watch(&other);
                    index.Add(*e);
                }
                break;
            case 4:
            case 5:
                if (EnemyBase* e = anyMade()) e->Object().SetPosition(point(40));
                break;
            case 6: holders[std::uniform_int_distribution<size_t>(0, 3)(rng)]->SetLocalPosition(point(10)); break;
            case 7:
                if (EnemyBase* e = anyMade()) e->Object().SetParent(chance(2) ? holders[0] : nullptr, chance(2));
                break;
            case 8:
                if (EnemyBase* e = anyMade()) index.Remove(*e);  // listed or not
                break;
            case 9:  // ended without a word: the entry stays and resolves to nothing
                if (EnemyBase* e = anyMade()) chance(2) ? e->Object().Destroy() : e->Destroy();
                scene.Step(0.f);
                break;
            case 10:
                if (chance(40)) index.Clear();
                break;
            default: break;
        }
        for (int q = 0; q < 3; ++q) {
            const Vec3 at = point(30);
            const float limit = limits[std::uniform_int_distribution<size_t>(0, std::size(limits) - 1)(rng)];
            ASSERT_EQ(index.NearestWithin(at, limit), PassNearestWithin(index, at, limit))
                << "step " << step << ", limit " << limit;
        }
        if (EnemyBase* e = anyMade()) {
            ASSERT_EQ(index.NearestOther(*e), PassNearestOther(index, *e)) << "step " << step;
        }
    }
    index.Clear();
    for (auto& r : made)
        if (EnemyBase* e = r.Get(); e && e->Object().Watcher() == &index) ADD_FAILURE() << "still followed";
    EXPECT_GT(other.moves, 0) << "the other follower kept hearing its object's moves";
}

}  // namespace
