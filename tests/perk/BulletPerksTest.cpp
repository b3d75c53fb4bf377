// The perks that work through the gun: what each writes on the gun's options
// and when, the shotgun, and what survives a new gun.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/Core/EventManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Gun/BulletOption.h"
#include "game/Ingame/Gun/GunBase.h"
#include "game/Ingame/Gun/ShotGun.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"
#include "tests/perk/PerkGame.h"

namespace Game::Ingame::Gun {
// Every field, for a failure's message.
void PrintTo(const BulletOption& o, std::ostream* out) {
    *out << "{IsRicochet " << o.IsRicochet << ", AllowPenetrate " << o.AllowPenetrate << ", AllowRecochet "
         << o.AllowRecochet << ", AllowCriticalForFirstBullet " << o.AllowCriticalForFirstBullet << ", AllowStun "
         << o.AllowStun << ", KnockBackDistance " << o.KnockBackDistance << ", InstantKillChanceForRichochet "
         << o.InstantKillChanceForRichochet << ", RicochetCount " << o.RicochetCount << ", MaxRicochetCount "
         << o.MaxRicochetCount << ", PenetrateCount " << o.PenetrateCount << ", StunChance " << o.StunChance
         << ", BleedingDamageRatio " << o.BleedingDamageRatio << "}";
}
}  // namespace Game::Ingame::Gun

namespace {

using Game::Data::PerkType;
using Game::Ingame::Gun::BulletOption;
using Game::Util::GetReference;

// The options a perk should have written, from a cleared record.
struct OptionCase {
    PerkType type;
    int level;
    bool atOnce;  // written when applied, not at the next enemy hit
    // Applied to a copy of the options the gun already carries, so it sets just the fields this
    // perk is answerable for and leaves what other perks wrote.
    std::function<void(BulletOption&)> expect;
};

// Each helper takes the number expected at that level and returns a function that writes it. For
// example knock(11) sets KnockBackDistance to 11 and touches no other field, while ricochet,
// pierce and stun also switch on the flag that goes with their number.
std::vector<OptionCase> Cases() {
    auto ricochet = [](int v) { return [v](BulletOption& o) { o.AllowRecochet = true; o.RicochetCount = v; o.MaxRicochetCount = v; }; };
    auto kill = [](int v) { return [v](BulletOption& o) { o.InstantKillChanceForRichochet = static_cast<float>(v); }; };
    auto knock = [](int v) { return [v](BulletOption& o) { o.KnockBackDistance = static_cast<float>(v); }; };
    auto pierce = [](int v) { return [v](BulletOption& o) { o.AllowPenetrate = true; o.PenetrateCount = v; }; };
    auto stun = [](int v) { return [v](BulletOption& o) { o.AllowStun = true; o.StunChance = v; }; };
    auto bleed = [](int v) { return [v](BulletOption& o) { o.BleedingDamageRatio = v; }; };
    // The shipped variables: first, a middle and the last level of each.
    return {
        {PerkType::Dobitan, 1, false, ricochet(1)},       {PerkType::Dobitan, 2, false, ricochet(2)},
        {PerkType::Dobitan, 4, false, ricochet(4)},       {PerkType::InstantDeath, 1, false, kill(2)},
        {PerkType::InstantDeath, 3, false, kill(6)},      {PerkType::InstantDeath, 5, false, kill(10)},
        {PerkType::KnockBack, 1, false, knock(5)},        {PerkType::KnockBack, 3, false, knock(11)},
        {PerkType::KnockBack, 5, false, knock(17)},       {PerkType::Penetrate, 1, false, pierce(1)},
        {PerkType::Penetrate, 3, false, pierce(3)},       {PerkType::Penetrate, 5, false, pierce(5)},
        {PerkType::Stun, 1, true, stun(5)},               {PerkType::Stun, 3, true, stun(15)},
        {PerkType::Stun, 5, true, stun(25)},              {PerkType::DotDamage, 1, true, bleed(1)},
        {PerkType::DotDamage, 2, true, bleed(2)},         {PerkType::DotDamage, 3, true, bleed(3)},
    };
}

class BulletPerks : public perk_test::PerkGame {
protected:
    void SetUp() override { Start(); }
    // Raises the event by hand, with no bullet or enemy involved. The listeners have run by the
    // time it returns, so a test can read the gun's options on the next line.
    void EnemyHit() { GetReference::EventManager()->OnEnemyAttacked->Invoke(); }
};

}  // namespace

// All cases share one game, so listener perks from earlier rows stay held and write again at every
// hit. The expected record is therefore built on what the gun shows after a reset and one hit. At
// InstantDeath level 1, for instance, Dobitan is still held at level 4, so both records carry its
// ricochet count of 4 and differ only in the instant kill chance of 2.
TEST_F(BulletPerks, EachWritesItsVariableOnTheGunAtOnceOrAtTheNextEnemyHit) {
    for (const OptionCase& c : Cases()) {
        SCOPED_TRACE(Game::Data::NameOf(c.type) + " level " + std::to_string(c.level));
        // What the perks applied before this one write at a hit.
        Gun().Option() = BulletOption::New();
        EnemyHit();
        const BulletOption before = Gun().Option();
        BulletOption expected = before;
        c.expect(expected);
        // Without a difference between the two records, the checks below would pass even if the
        // perk wrote nothing.
        ASSERT_NE(before, expected);
        Hold(c.type, c.level);
        EXPECT_EQ(Gun().Option(), c.atOnce ? expected : before) << "right after it was applied";
        EnemyHit();
        // For a perk written at once this shows that a hit leaves its value standing; for a
        // listener perk it is the first moment the value may appear.
        EXPECT_EQ(Gun().Option(), expected) << "after an enemy hit";
    }
}

// Nine calls to Hold on two perks may add just two listeners, because applying a higher level must
// not subscribe again. Electric is counted apart since it listens to OnBulletHitByEnemy, where
// four levels add one.
TEST_F(BulletPerks, AListenerPerkListensOncePerPerkObject) {
    auto& attacked = *GetReference::EventManager()->OnEnemyAttacked;
    const size_t before = attacked.ListenerCount();
    for (int level = 1; level <= 5; ++level) Hold(PerkType::Penetrate, level);
    for (int level = 1; level <= 4; ++level) Hold(PerkType::Dobitan, level);
    EXPECT_EQ(attacked.ListenerCount(), before + 2);
    auto& hit = *GetReference::EventManager()->OnBulletHitByEnemy;
    const size_t hitBefore = hit.ListenerCount();
    for (int level = 1; level <= 4; ++level) Hold(PerkType::Electric, level);
    EXPECT_EQ(hit.ListenerCount(), hitBefore + 1);
}

TEST_F(BulletPerks, TheListenerKeepsTheOptionsUpToDateWithTheLevelHeldNow) {
    Hold(PerkType::KnockBack, 1);
    EnemyHit();
    EXPECT_EQ(Gun().Option().KnockBackDistance, 5.f);
    // A level raised without applying it again still shows at the next hit.
    Vars().SetPerkLevel(PerkType::KnockBack, 4);
    EnemyHit();
    // The shipped distances are 5, 11 and 17 at levels 1, 3 and 5, which is 3 more per level, so
    // level 4 gives 5 + 3 * 3 = 14.
    EXPECT_EQ(Gun().Option().KnockBackDistance, 14.f);
}

TEST_F(BulletPerks, TheShotgunPerkReplacesTheGunWithAFreshShotgunAtEveryLevel) {
    // Kept for comparing addresses; after the swap it is not read through again.
    auto* pistol = &Gun();
    EXPECT_EQ(dynamic_cast<Game::Ingame::Gun::ShotGun*>(pistol), nullptr);
    Hold(PerkType::MutipleBullet, 1);
    auto* first = dynamic_cast<Game::Ingame::Gun::ShotGun*>(&Gun());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, pistol);
    // No frame has run since the perk was applied, so the new gun must already be aiming when Hold
    // returns.
    EXPECT_EQ(Gun().CurrentAction(), Game::Ingame::Gun::GunActionType::Aim);
    Hold(PerkType::MutipleBullet, 2);
    EXPECT_NE(&Gun(), first);
    EXPECT_NE(dynamic_cast<Game::Ingame::Gun::ShotGun*>(&Gun()), nullptr);
}

TEST_F(BulletPerks, ANewShotgunKeepsTheHeldStunAndBleedingAtOnce) {
    Hold(PerkType::Stun, 2);
    Hold(PerkType::DotDamage, 3);
    Hold(PerkType::KnockBack, 1);
    // Puts the knock back distance on the old gun, so that finding 0 on the shotgun proves the
    // options were not simply copied across.
    EnemyHit();
    Hold(PerkType::MutipleBullet, 1);
    const BulletOption& o = Gun().Option();
    EXPECT_TRUE(o.AllowStun);
    // Stun adds 5 per level, so level 2 gives 10.
    EXPECT_EQ(o.StunChance, 10);
    EXPECT_EQ(o.BleedingDamageRatio, 3);
    // A listener perk comes back at the next hit, as before.
    EXPECT_EQ(o.KnockBackDistance, 0.f);
    EnemyHit();
    EXPECT_EQ(Gun().Option().KnockBackDistance, 5.f);
}

TEST_F(BulletPerks, ANewShotgunCarriesNothingOfPerksNotHeld) {
    Hold(PerkType::MutipleBullet, 1);
    // Compares the whole record, so the shotgun perk itself must not write any option either.
    EXPECT_EQ(Gun().Option(), BulletOption::New());
}
