// What the effect manager creates on request, where, and when: numbered
// carriers, the finale with its delayed smoke field, the boss banner and
// damage numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "game/Data/Enums.h"
#include "game/Ingame/Effect/DamageEffect.h"
#include "game/Ingame/Effect/EffectManager.h"
#include "game/Ingame/Effect/EffectSpawner.h"
#include "host/draw/ParticleEmitter.h"
#include "tests/effect/FxTestScene.h"

namespace {

using Game::Data::DamageType;
using Game::Ingame::Effect::DamageEffect;
using Game::Ingame::Effect::EffectManager;
using Game::Ingame::Effect::EffectSpawner;
using fxtest::Near;

// Exercises the effect manager in a loaded scene and judges it by what then stands there: objects
// are looked up by tag after a request, and their parent, position and particle playback are
// compared with what was asked for. Requests are checked before a frame is stepped, because the
// objects appear at once. The finale's smoke is the exception and needs frames to pass. Frames are
// also stepped after a Destroy, so that the removal is carried out before the next look.
constexpr float kFrame = 0.125f;

class EffectManagerTest : public ::testing::Test {
protected:
    // The load check comes first because the next lines dereference what the scene holds. A fatal
    // failure here makes gtest skip the test body, so the tests can use both pointers unchecked.
    void SetUp() override {
        ASSERT_TRUE(fx.loaded) << fxtest::Joined(fx.errors);
        manager = fx.scene.FindRoot("Effects")->GetComponent<EffectManager>();
        anchor = fx.scene.FindRoot("Anchor");
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(anchor, nullptr);
    }
    size_t Tagged(const char* tag) { return fx.scene.FindWithTag(tag).size(); }
    // A carrier with no effect counts as not playing. The carrier must have an EffectSpawner and
    // its effect an emitter, as neither is checked.
    static bool Playing(host::GameObject& carrier) {
        host::GameObject* e = carrier.GetComponent<EffectSpawner>()->Effect();
        return e && e->GetComponent<host::ParticleEmitter>()->IsPlaying();
    }

    // The scene owns the manager and the anchor, so the two pointers below are good for as long as
    // this member lives. Each test gets its own fixture and so starts its tag counts afresh.
    fxtest::FxScene fx{"effects-scene.json"};
    EffectManager* manager = nullptr;
    host::GameObject* anchor = nullptr;
};

TEST_F(EffectManagerTest, NumberedEffectOnAnObjectFollowsIt) {
    manager->SpawnEffect(2, *anchor);
    auto carriers = fx.scene.FindWithTag("Carrier");
    ASSERT_EQ(carriers.size(), 1u);
    host::GameObject& c = *carriers[0];
    EXPECT_EQ(c.Parent(), anchor);
    // The template's own placement, (0.5, 0), is taken relative to the parent.
    EXPECT_TRUE(Near(c.Position(), {3.5f, 4.f, 0.f}));
    EXPECT_TRUE(Playing(c));

    // No frame is stepped between the move and the check: the carrier's world position comes from
    // its parent at once, -1 + 0.5 = -0.5 in x.
    anchor->SetPosition({-1.f, -1.f, 0.f});
    EXPECT_TRUE(Near(c.Position(), {-0.5f, -1.f, 0.f}));
    // An effect on an enemy goes with the enemy.
    host::ObjectRef ref(&c);
    // The removal shows after a frame, and only through the reference, since `c` must not be
    // touched once its object is gone.
    anchor->Destroy();
    fx.Frames(1, kFrame);
    EXPECT_FALSE(ref);
}

TEST_F(EffectManagerTest, NumberedEffectAtAPointIsPlacedThere) {
    manager->SpawnEffect(0, host::Vec3{-2.f, 7.f, 0.f});
    // The point is a world position even though the carrier hangs on the anchor: it ends at (9,
    // 9), not at the anchor's place plus (9, 9).
    manager->SpawnEffect(1, *anchor, host::Vec3{9.f, 9.f, 0.f});
    auto carriers = fx.scene.FindWithTag("Carrier");
    ASSERT_EQ(carriers.size(), 2u);
    // The two carriers are told apart by parent, so the order in which the tag search returns them
    // does not matter.
    auto atPoint = std::find_if(carriers.begin(), carriers.end(), [&](auto* c) { return c->Parent() != anchor; });
    auto onAnchor = std::find_if(carriers.begin(), carriers.end(), [&](auto* c) { return c->Parent() == anchor; });
    ASSERT_NE(atPoint, carriers.end());
    ASSERT_NE(onAnchor, carriers.end());
    EXPECT_EQ((*atPoint)->Parent(), &manager->Object()) << "kept under the effect manager";
    EXPECT_TRUE(Near((*atPoint)->Position(), {-2.f, 7.f, 0.f}));
    EXPECT_TRUE(Near((*onAnchor)->Position(), {9.f, 9.f, 0.f}));
    EXPECT_TRUE(Playing(**atPoint));
    EXPECT_TRUE(Playing(**onAnchor));
}

TEST_F(EffectManagerTest, NumberOutsideTheListMakesNothing) {
    // Counting every live object also catches a stray one that lacks the carrier tag.
    size_t before = fx.scene.LiveObjectCount();
    // One number lies below the list and two beyond its end. Each goes through all three
    // overloads, as each has to turn it down.
    for (int n : {-1, 4, 1000}) {
        manager->SpawnEffect(n, *anchor);
        manager->SpawnEffect(n, *anchor, host::Vec3{1.f, 1.f, 0.f});
        manager->SpawnEffect(n, host::Vec3{1.f, 1.f, 0.f});
    }
    EXPECT_EQ(fx.scene.LiveObjectCount(), before);
}

TEST_F(EffectManagerTest, FinaleAtOnceThenSmokeFieldAfterPointThreeScaledSeconds) {
    manager->SpawnEffectFinale();
    auto finale = fx.scene.FindWithTag("Finale");
    ASSERT_EQ(finale.size(), 1u);
    EXPECT_EQ(finale[0]->Parent(), nullptr);
    EXPECT_TRUE(Near(finale[0]->Position(), {}));
    EXPECT_EQ(Tagged("Smoke"), 0u);

    // At double speed each 0.1 s frame counts as 0.2 s, so the 0.3 s delay ends in the second
    // frame. In unscaled time only 0.2 s would have passed by then and no smoke would be there.
    fx.scene.SetTimeScale(2.f);
    fx.Frames(1, 0.1f);  // 0.2 s
    EXPECT_EQ(Tagged("Smoke"), 0u);
    fx.Frames(1, 0.1f);  // 0.4 s
    auto smoke = fx.scene.FindWithTag("Smoke");
    // 121 is 11 x 11: a puff on each whole-number point from -5 to 5 in x and y.
    ASSERT_EQ(smoke.size(), 121u);
    // The set drops duplicates, so a size of 121 means no two puffs share a point. It sorts by x
    // and then y, which makes its first and last entries the corners (-5, -5) and (5, 5).
    std::set<std::pair<int, int>> points;
    for (host::GameObject* s : smoke) {
        host::Vec3 p = s->Position();
        // Whole coordinates are required first, because the cast to int below would cut off a
        // fraction unnoticed.
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        points.insert({static_cast<int>(p.x), static_cast<int>(p.y)});
        EXPECT_TRUE(Playing(*s));
    }
    EXPECT_EQ(points.size(), 121u) << "one puff per point";
    EXPECT_EQ(points.begin()->first, -5);
    EXPECT_EQ(points.begin()->second, -5);
    EXPECT_EQ(points.rbegin()->first, 5);
    EXPECT_EQ(points.rbegin()->second, 5);
    EXPECT_EQ(Tagged("Finale"), 1u) << "one finale per wave end";
}

TEST_F(EffectManagerTest, SmokeIsNotCancelledByALaterFinale) {
    manager->SpawnEffectFinale();
    // The first smoke is due at 0.3 s and the second at 0.25 + 0.3 = 0.55 s. The checks fall at
    // 0.375 s and 0.625 s, one after each.
    fx.Frames(1, 0.25f);
    manager->SpawnEffectFinale();
    fx.Frames(1, 0.125f);  // the first smoke is due
    EXPECT_EQ(Tagged("Smoke"), 121u);
    fx.Frames(2, 0.125f);  // and the second
    // Two fields of 121: the first is still standing when the second arrives.
    EXPECT_EQ(Tagged("Smoke"), 242u);
}

TEST_F(EffectManagerTest, BossBannerAtTheOrigin) {
    manager->SpawnBossAppear();
    auto banner = fx.scene.FindWithTag("Boss");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0]->Parent(), nullptr);
    EXPECT_TRUE(Near(banner[0]->Position(), {}));
    EXPECT_TRUE(host::SameRotation(banner[0]->Rotation(), host::Quat::Identity()));
}

TEST_F(EffectManagerTest, DamageNumberForEveryHitButAnInstantKill) {
    const host::Vec3 at{2.f, -2.f, 0.f};  // within the view, which would hold it in
    for (DamageType type : {DamageType::None, DamageType::Critical, DamageType::Dot, DamageType::Electric}) {
        SCOPED_TRACE(Game::Data::NameOf(type));
        // Each pass removes its own number at the end, so the text search below cannot find one
        // left by an earlier type.
        size_t before = Tagged("Number");
        manager->SpawnDamage(at, 33, type);
        auto numbers = fx.scene.FindWithTag("Number");
        ASSERT_EQ(numbers.size(), before + 1);
        auto made = std::find_if(numbers.begin(), numbers.end(), [](host::GameObject* n) {
            return n->GetComponent<DamageEffect>()->DamageText()->Text() == "33";
        });
        ASSERT_NE(made, numbers.end()) << "the new number was initialised";
        EXPECT_TRUE(Near((*made)->Position(), at));
        (*made)->Destroy();
        // A frame of zero length carries out the Destroy without letting any time pass.
        fx.Frames(1, 0.f);
    }
    // The earlier numbers are all gone, so a count of zero means the instant kill made none.
    manager->SpawnDamage(at, 33, DamageType::InstantDeath);
    EXPECT_EQ(Tagged("Number"), 0u);
}

}  // namespace
