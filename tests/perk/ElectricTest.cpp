// The electric chain: who is shocked, from whom, how hard, and how often.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/Ingame/Effect/ChainArc.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Ingame/Perk/Effect/Electric.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/Util/GetReference.h"
#include "host/physics/Collider.h"
#include "host/scene/Scene.h"
#include "tests/perk/PerkGame.h"

namespace {

using Game::Data::PerkType;
using Game::Ingame::Enemy::EnemyBase;
using Game::Util::GetReference;

// Builds the log line a shock writes. The tests count these lines to learn who was shocked and
// from whom; the enemy the bullet hit is logged with itself as the parent.
std::string Shock(const std::string& target, const std::string& parent) {
    return "Apply Electric Effect to " + target + " - from " + parent;
}

// The enemies stand far out to the right, beyond the gun's reach.
constexpr float kX = 30.f;

class ElectricChain : public perk_test::PerkGame {
protected:
    void SetUp() override { Start(); }
};

}  // namespace

// Electric does its work as a listener of the bullet-hit event, so raising that event without
// having applied the perk must leave no trace in the log.
TEST_F(ElectricChain, NothingIsShockedBeforeThePerkIsApplied) {
    EnemyBase& root = EnemyAt("Root", {kX, 0, 0});
    Settle();
    BulletHits(root);
    EXPECT_EQ(LinesStartingWith("Apply Electric Effect to "), 0);
}

// The root is shocked before any neighbour is looked for, so it gets its own line and tree node
// even when the chain ends there. Far is 5 away: the query circle has ten times the hop as its
// radius, 15 here, so the query finds it and the distance check has to turn it down.
TEST_F(ElectricChain, TheHitEnemyIsShockedEvenWithNobodyNear) {
    Hold(PerkType::Electric, 1);
    EnemyBase& root = EnemyAt("Root", {kX, 0, 0});
    EnemyAt("Far", {kX, 5.f, 0});  // inside the query circle, outside the hop
    Settle();
    BulletHits(root);
    EXPECT_EQ(Lines(Shock("Root", "Root")), 1);
    EXPECT_EQ(LinesStartingWith("Apply Electric Effect to "), 1);
    ASSERT_EQ(ElectricPerk().ChainTree().size(), 1u);
    EXPECT_TRUE(ElectricPerk().ChainTree()[0].isRoot);
}

// The reach is measured from the enemy shocked last and not from the root. Beyond is out of the
// root's reach (2.2 against 1.5) but within Near's (1.2), so it must name Near as its parent.
TEST_F(ElectricChain, AShockHopsOnFromTheEnemyItReachedLast) {
    Hold(PerkType::Electric, 1);  // variable 15: hops of 1.5
    EnemyBase& root = EnemyAt("Root", {kX, 0, 0});
    EnemyAt("Near", {kX + 1.f, 0, 0});
    EnemyAt("Beyond", {kX + 2.2f, 0, 0});  // 2.2 from the root, 1.2 from Near
    Settle();
    BulletHits(root);
    EXPECT_EQ(Lines(Shock("Root", "Root")), 1);
    EXPECT_EQ(Lines(Shock("Near", "Root")), 1);
    EXPECT_EQ(Lines(Shock("Beyond", "Near")), 1);
    // The tree holds its nodes in the order of the shocks, so index 2 is the third enemy reached.
    const auto& tree = ElectricPerk().ChainTree();
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[2].target->Object().Name(), "Beyond");
    EXPECT_EQ(tree[2].parent->Object().Name(), "Near");
    EXPECT_FALSE(tree[2].isRoot);
}

// Checks the chain by its rules and not by one exact order. Grid neighbours are 1.4 apart and in
// reach, but diagonal ones are about 1.98 apart and are not, so the chain has to wind through rows
// and columns. The grid's 36 enemies and the tail's 150 make 186 to reach.
TEST_F(ElectricChain, FloodsEveryEnemyInReachOnceAndNoneOutOfReach) {
    Hold(PerkType::Electric, 1);
    // A 6 x 6 grid 1.4 apart, a tail of 150 going off to the right (a deep
    // chain), and one enemy 1.6 beyond the grid's corner.
    std::set<std::string> reachable;
    // Kept while the grid is built; it becomes the enemy at column 2, row 3, so the chain starts
    // inside the grid and has to spread in several directions.
    EnemyBase* root = nullptr;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            std::string name = "G" + std::to_string(i) + "_" + std::to_string(j);
            EnemyBase& e = EnemyAt(name, {kX + 1.4f * i, 1.4f * j, 0});
            if (i == 2 && j == 3) root = &e;
            reachable.insert(name);
        }
    // The tail begins 1.4 to the right of the grid's corner G5_0 and goes on in single file, so
    // each of its enemies can be reached just through the one before it.
    for (int k = 1; k <= 150; ++k) {
        std::string name = "T" + std::to_string(k);
        EnemyAt(name, {kX + 1.4f * 5 + 1.4f * k, 0, 0});
        reachable.insert(name);
    }
    EnemyAt("Alone", {kX - 1.6f, -1.6f, 0});  // 2.26 from the nearest
    Settle();
    BulletHits(*root);

    const auto& tree = ElectricPerk().ChainTree();
    std::map<std::string, int> shocks;
    std::set<std::string> shockedSoFar;
    for (const auto& node : tree) {
        const std::string name = node.target->Object().Name();
        ++shocks[name];
        // The root is left out because its parent is itself, which would fail the check for an
        // enemy shocked earlier.
        if (!node.isRoot) {
            // Every shock comes from an enemy shocked before, within the hop.
            EXPECT_TRUE(shockedSoFar.count(node.parent->Object().Name())) << name;
            EXPECT_LE(host::Distance(node.target->Object().Position(), node.parent->Object().Position()), 1.5f);
        }
        // Added after the check above, so that a node naming itself as its parent would be caught.
        shockedSoFar.insert(name);
    }
    // Must come before the loop below: shocks[name] inserts a zero for a missing name and would
    // make the sizes agree.
    EXPECT_EQ(shocks.size(), reachable.size());
    for (const auto& name : reachable) EXPECT_EQ(shocks[name], 1) << name;
    EXPECT_EQ(shocks.count("Alone"), 0u);
    EXPECT_EQ(LinesStartingWith("Apply Electric Effect to "), static_cast<int>(reachable.size()));
    // The list of enemies already hit includes the root, so it matches the whole set and not one
    // less.
    EXPECT_EQ(ElectricPerk().AlreadyHitEnemyList().size(), reachable.size());
}

// The set of enemies already hit must be cleared between contacts, or the second chain would find
// B taken and stop. The log keeps both shocks of B, while the tree describes the latest chain
// alone: two nodes, not four.
TEST_F(ElectricChain, EachChainStartsAfresh) {
    Hold(PerkType::Electric, 1);
    EnemyBase& a = EnemyAt("A", {kX, 0, 0});
    EnemyAt("B", {kX + 1.f, 0, 0});
    Settle();
    BulletHits(a);
    BulletHits(a);
    EXPECT_EQ(Lines(Shock("B", "A")), 2);
    EXPECT_EQ(ElectricPerk().ChainTree().size(), 2u);
}

// Wide stands 2.4 away, beyond the 1.5 of level 1 but within the 2.5 of level 3, so reaching it
// proves that the chain uses the level held now.
TEST_F(ElectricChain, BuyingMoreLevelsListensOnceAndWidensTheHop) {
    Hold(PerkType::Electric, 1);
    Hold(PerkType::Electric, 2);
    Hold(PerkType::Electric, 3);  // variable 25: hops of 2.5
    EnemyBase& root = EnemyAt("Root", {kX, 0, 0});
    EnemyAt("Wide", {kX + 2.4f, 0, 0});
    Settle();
    BulletHits(root);
    // Three applications, still one shock per enemy per contact.
    EXPECT_EQ(Lines(Shock("Root", "Root")), 1);
    EXPECT_EQ(Lines(Shock("Wide", "Root")), 1);
}

struct ShockCase {
    const char* what;
    float attackDamage;
    bool ricocheted;
    // Health that both the root and its neighbour must lose: a shock does not weaken as it is
    // passed on.
    int expected;
};

class ElectricDamage : public ElectricChain, public ::testing::WithParamInterface<ShockCase> {};

// The shock is a tenth of the hit's damage with the fraction dropped: 50 gives 5, 79 gives 7.9 and
// so 7, and 9 gives 0.9 and so 0. Health is compared exactly, so a critical strike or rounding to
// the nearest number would show at once.
TEST_P(ElectricDamage, IsATenthOfANonCriticalHitCutTowardZero) {
    const ShockCase& c = GetParam();
    Hold(PerkType::Electric, 1);
    EnemyBase& root = EnemyAt("Root", {kX, 0, 0});
    EnemyBase& next = EnemyAt("Next", {kX + 1.f, 0, 0});
    // Enemies are invincible while they arrive, so without this wait no shock would take any
    // health.
    PastArrival();
    auto& stat = GetReference::PlayerManager()->Stat;
    stat.AttackDamage = c.attackDamage;
    stat.CriticalChance = 100.f;  // a shock never strikes critically
    stat.CriticalDamageMultiplier = 100.f;
    auto& bullet = SomeBullet();
    // With a count of 1 out of a maximum of 2 the hit is worth half: 50 becomes 25, a tenth of
    // that is 2.5, and the cut leaves 2.
    if (c.ricocheted) {
        bullet.Option().IsRicochet = true;
        bullet.Option().MaxRicochetCount = 2;
        bullet.Option().RicochetCount = 1;
    }
    const int rootBefore = root.CurrentHealth, nextBefore = next.CurrentHealth;
    // Raises the event alone, without the bullet's own contact, so the root loses health to the
    // shock and not to the bullet.
    BulletHits(root, bullet);
    EXPECT_EQ(rootBefore - root.CurrentHealth, c.expected);
    EXPECT_EQ(nextBefore - next.CurrentHealth, c.expected);
    EXPECT_EQ(Lines(Shock("Next", "Root")), 1) << "a shock of 0 still passes on";
}

INSTANTIATE_TEST_SUITE_P(Shocks, ElectricDamage,
                         ::testing::Values(ShockCase{"a plain hit", 50.f, false, 5},
                                           ShockCase{"a fraction is cut", 79.f, false, 7},
                                           ShockCase{"below ten deals nothing", 9.f, false, 0},
                                           ShockCase{"once ricocheted, half", 50.f, true, 2}));

// Last stands 2 from the root, out of a hop of 1.5, so it can be reached just by way of Dying. An
// enemy that has died but is still in the scene must therefore serve as a link.
TEST_F(ElectricChain, ADyingEnemyStillPassesTheShockOnButTakesNothing) {
    Hold(PerkType::Electric, 1);
    EnemyBase& root = EnemyAt("Root", {kX, 0, 0});
    EnemyBase& dying = EnemyAt("Dying", {kX + 1.f, 0, 0});
    EnemyAt("Last", {kX + 2.f, 0, 0});
    PastArrival();
    // Damage equal to the whole remaining health kills it. No frame runs between here and the hit,
    // so the enemy is still standing there with its collider.
    dying.GetDamaged(dying.CurrentHealth, Game::Data::DamageType::None);
    ASSERT_TRUE(dying.IsDead());
    const int left = dying.CurrentHealth;
    // Makes a shock worth 10, so that health wrongly taken from the dead enemy could not be lost
    // in the cut toward zero.
    GetReference::PlayerManager()->Stat.AttackDamage = 100.f;
    BulletHits(root);
    EXPECT_EQ(Lines(Shock("Dying", "Root")), 1);
    EXPECT_EQ(Lines(Shock("Last", "Dying")), 1);
    EXPECT_EQ(dying.CurrentHealth, left);
}

namespace {

// The chain as the rules state it, one overlap query per shocked enemy, for
// comparison: (target, parent) names in shock order.
void Reference(host::Scene& scene, EnemyBase& target, float hop, std::set<EnemyBase*>& hit,
               std::vector<std::pair<std::string, std::string>>& out) {
    std::vector<host::ColliderHandle> found;
    // The query works on x and y alone, while the distance check further down also counts z. An
    // enemy close in the plane but set apart in depth can be found here and still be refused.
    const host::Vec3 at = target.Object().Position();
    scene.Physics().OverlapCircle({at.x, at.y}, hop * 10.f, found);
    // The candidates are collected before any of them is followed, so each level of the recursion
    // walks its own finished list in the order the query returned it.
    std::vector<EnemyBase*> entries;
    for (auto h : found) {
        auto* c = reinterpret_cast<host::Collider*>(scene.Physics().UserData(h));
        if (c && c->Object().CompareTag("Enemy")) entries.push_back(c->Object().GetComponent<EnemyBase>());
    }
    for (EnemyBase* e : entries) {
        // Checked when the entry's turn comes and not while collecting, because the recursion for
        // an earlier entry may have shocked this one meanwhile.
        if (!e || hit.count(e)) continue;
        if (host::Distance(at, e->Object().Position()) <= hop) {
            hit.insert(e);
            out.emplace_back(e->Object().Name(), target.Object().Name());
            // Goes depth first: everything reachable from this enemy is shocked before the next
            // candidate is looked at, and this decides who counts as whose parent.
            Reference(scene, *e, hop, hit, out);
        }
    }
}

}  // namespace

// Compares the perk's chains with the plain recursion above, order and parents included. A faster
// search inside the perk is free to differ in how it finds neighbours, but it has to give the same
// sequence of shocks.
TEST_F(ElectricChain, ShocksInTheOrderOfOneQueryPerShockedEnemy) {
    Hold(PerkType::Electric, 1);
    // Clusters and strands over a field much wider than the query circle, so
    // chains run far from where they began.
    std::mt19937 rng(7);
    // Every seventh enemy gets a z of up to half a unit either way, so that the flat query and the
    // distance in space disagree for some pairs.
    std::uniform_real_distribution<float> x(0.f, 70.f), y(-9.f, 9.f), z(-0.5f, 0.5f);
    std::vector<EnemyBase*> all;
    // The coordinates stand in braces, which are evaluated from left to right, so the random
    // numbers are drawn in a fixed order.
    for (int i = 0; i < 900; ++i)
        all.push_back(&EnemyAt("E" + std::to_string(i), {kX + x(rng), y(rng), i % 7 == 0 ? z(rng) : 0.f}));
    Settle();
    int tested = 0;
    float farthest = 0.f;
    for (size_t root = 0; root < all.size() && tested < 4; ++root) {
        // The root counts as hit from the start and heads the expected list as its own parent,
        // just as the perk records it.
        std::set<EnemyBase*> hit{all[root]};
        std::vector<std::pair<std::string, std::string>> expected{{all[root]->Object().Name(), all[root]->Object().Name()}};
        Reference(Scene(), *all[root], 1.5f, hit, expected);
        if (expected.size() < 30) continue;  // only long chains
        SCOPED_TRACE("root E" + std::to_string(root));
        ++tested;
        for (EnemyBase* e : hit)
            farthest = std::max(farthest, host::Distance(e->Object().Position(), all[root]->Object().Position()));
        BulletHits(*all[root]);
        std::vector<std::pair<std::string, std::string>> actual;
        for (const auto& node : ElectricPerk().ChainTree())
            actual.emplace_back(node.target->Object().Name(), node.parent->Object().Name());
        // Compares the pairs in sequence, so the right enemies in another order also fail.
        EXPECT_EQ(actual, expected);
    }
    // Without this the test would pass even if no root gave a chain of 30 or more and nothing had
    // been compared.
    EXPECT_EQ(tested, 4);
    // A hop of 1.5 gives a first query circle of radius 15. A chain that stays inside could be
    // built from that one query, so at least one has to go beyond it.
    EXPECT_GT(farthest, 15.f) << "some chain must leave the first query circle";
}

namespace {

// Leaves out arcs already marked as destroyed, since such an object may still be among the scene's
// roots when it is visited.
std::vector<Game::Ingame::Effect::ChainArc*> Arcs(host::Scene& scene) {
    std::vector<Game::Ingame::Effect::ChainArc*> arcs;
    scene.ForEachRoot([&](host::GameObject& o) {
        if (auto* arc = o.GetComponent<Game::Ingame::Effect::ChainArc>(); arc && !o.IsDestroyed()) arcs.push_back(arc);
    });
    return arcs;
}

}  // namespace

// Beyond is about 2.26 from the root and 1.3 from Near, so the chain takes two hops and the arc
// needs two segments. The root's own shock has no source elsewhere and gets none.
TEST_F(ElectricChain, TheArcRunsFromEachShockedEnemysSourceToItAndFadesAway) {
    Hold(PerkType::Electric, 1);
    EnemyBase& root = EnemyAt("Root", {kX, 0, 0});
    EnemyBase& near = EnemyAt("Near", {kX + 1.f, 0, 0});
    EnemyBase& beyond = EnemyAt("Beyond", {kX + 2.2f, 0.5f, 0});
    EnemyAt("Far", {kX, 5.f, 0});
    Settle();
    EXPECT_TRUE(Arcs(Scene()).empty());
    BulletHits(root);
    BulletHits(root);  // the same chain again this frame: drawn once
    auto arcs = Arcs(Scene());
    ASSERT_EQ(arcs.size(), 1u);
    const host::LineRenderer* line = arcs[0]->Line();
    ASSERT_NE(line, nullptr);
    const auto& segments = line->Segments();
    ASSERT_EQ(segments.size(), 2u) << "a segment per hop, none to the enemy out of reach";
    EXPECT_EQ(segments[0].from, root.Object().Position());
    EXPECT_EQ(segments[0].to, near.Object().Position());
    EXPECT_EQ(segments[1].from, near.Object().Position());
    EXPECT_EQ(segments[1].to, beyond.Object().Position());
    // Read before time moves on, as the value the fade is measured against.
    const float authoredAlpha = line->GetColour().a;
    EXPECT_GT(authoredAlpha, 0.f);

    // Short-lived: fading at once, gone within its life.
    const float life = arcs[0]->LifeTime();
    EXPECT_LT(life, 0.5f);
    // A reference that turns false once the object is gone. The plain pointers in arcs could not
    // tell, and must not be used after the arc has disappeared.
    host::ObjectRef arc(&arcs[0]->Object());
    // Half the life gone should leave about half the alpha, with a tolerance of 0.05.
    Scene().Step(life / 2.f);
    ASSERT_TRUE(arc);
    EXPECT_NEAR(line->GetColour().a, authoredAlpha / 2.f, 0.05f);
    Scene().Step(life);
    EXPECT_FALSE(arc);
    // A hit with nobody near draws no arc at all.
    EnemyBase& alone = EnemyAt("Alone", {kX + 40.f, 0, 0});
    Settle();
    BulletHits(alone);
    EXPECT_TRUE(Arcs(Scene()).empty());
}
