// The gunner: default stats, the range ring, facing, changing guns and Fire.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/Core/EventManager.h"
#include "game/Ingame/Gun/GunBase.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/Ingame/Player/PlayerObject.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"
#include "tests/support/FightHelpers.h"

using Game::Data::GunType;
using Game::Data::StatType;
using Game::Ingame::Gun::GunActionType;
using Game::Util::GetReference;
using namespace testing_support;

class PlayerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuietWaves(game);
        ASSERT_TRUE(game.Load());  // created, not yet started: no save applied
        player = GetReference::PlayerManager();
    }
    TestGame game;
    Game::Ingame::Player::PlayerManager* player = nullptr;
};

TEST_F(PlayerManagerTest, AFreshPlayerHasTheDefaultStatsAndNoRing) {
    const auto& s = player->Stat;
    EXPECT_EQ(s.AttackDamage, 1.f);
    EXPECT_EQ(s.AimDelay, 1.f);
    EXPECT_EQ(s.AttackRange, 5.f);
    EXPECT_EQ(s.FireDelay, 1.f);
    EXPECT_EQ(s.CriticalChance, 0.f);
    EXPECT_EQ(s.CriticalDamageMultiplier, 1.f);
    EXPECT_TRUE(player->RangeIndicators().empty());
    ASSERT_NE(player->CurrentGun(), nullptr);
    EXPECT_EQ(player->CurrentGun()->Object().Parent(), &player->PlayerObject()->Object());
}

TEST_F(PlayerManagerTest, TheRangeRingIsAlwaysFiftyDotsOnTheCircleAboutTheOrigin) {
    game.Run(1);  // the save is applied at the first frame and builds the first ring
    EXPECT_EQ(player->RangeIndicators().size(), 50u);
    for (float r : {4.f, 6.5f, 0.f}) {
        player->SetStat(StatType::RangeLevel, r);
        game.Run(1);  // the old ring goes at the end of the frame
        ASSERT_EQ(player->RangeIndicators().size(), 50u);
        EXPECT_EQ(player->RangeIndicators()[0]->Parent()->ChildCount(), 50u);  // no old dot is left
        int i = 0;
        for (const auto& dot : player->RangeIndicators()) {
            host::Vec3 p = dot->Position();
            float a = static_cast<float>(i) * 0.12566371f;
            EXPECT_NEAR(p.x, r * std::cos(a), 1e-4f);
            EXPECT_NEAR(p.y, r * std::sin(a), 1e-4f);
            EXPECT_TRUE(host::SameRotation(dot->Rotation(), host::Quat::AboutZ(static_cast<float>(i) * 7.2f)));
            ++i;
        }
    }
    auto before = player->RangeIndicators();
    player->SetStat(StatType::AttackLevel, 9.f);
    EXPECT_EQ(player->Stat.AttackDamage, 9.f);
    EXPECT_TRUE(player->RangeIndicators() == before);  // only the range rebuilds the ring
    player->SetStat(static_cast<StatType>(4), 3.f);    // names no stat: nothing changes
    EXPECT_EQ(player->Stat.AttackDamage, 9.f);
}

TEST_F(PlayerManagerTest, OnlyANegativeXFacesLeft) {
    host::GameObject& gunner = player->PlayerObject()->Object();
    player->SetDirection({-0.01f, 5.f, 0});
    EXPECT_TRUE(host::SameRotation(gunner.Rotation(), host::Quat::Euler(0, 180, 0)));
    player->SetDirection({0.f, -3.f, 0});
    EXPECT_TRUE(host::SameRotation(gunner.Rotation(), host::Quat::Identity()));
    player->SetDirection({2.f, 0.f, 0});
    EXPECT_TRUE(host::SameRotation(gunner.Rotation(), host::Quat::Identity()));
}

TEST_F(PlayerManagerTest, ChangingToTheSameGunStillGivesAFreshOne) {
    game.Run(90);  // the first gun has aimed and is firing by now
    Game::Ingame::Gun::GunBase* old = player->CurrentGun();
    ASSERT_EQ(old->CurrentAction(), GunActionType::Fire);
    host::ObjectRef oldObject(&old->Object());
    player->ChangeGun(GunType::Pistol);
    Game::Ingame::Gun::GunBase* fresh = player->CurrentGun();
    ASSERT_NE(fresh, old);
    EXPECT_EQ(fresh->CurrentAction(), GunActionType::Aim);
    EXPECT_EQ(fresh->CoolTime(GunActionType::Aim), player->Stat.AimDelay);
    EXPECT_EQ(fresh->CurrentBulletCount, fresh->Stat().MaxBulletCount);
    EXPECT_EQ(GetReference::Gun(), fresh);
    game.Run(1);
    EXPECT_FALSE(oldObject);  // the old gun is gone at the end of the frame
}

TEST_F(PlayerManagerTest, FireSendsTheGunBackToAimingDropsAShellAndTellsTheRoundsLeft) {
    game.Run(90);  // aimed and firing by now
    Game::Ingame::Gun::GunBase* gun = player->CurrentGun();
    ASSERT_EQ(gun->CurrentAction(), GunActionType::Fire);
    gun->CurrentBulletCount = 7;
    std::vector<int> told;
    GetReference::EventManager()->OnReloadEnd->AddListener([&](int rounds) { told.push_back(rounds); });
    host::GameObject* shells = game.Scene().FindRoot("Player")->Find("Gunner/ShellSpawn");
    ASSERT_NE(shells, nullptr);
    const size_t before = shells->ChildCount();
    // A shot's shell asks for its falling sound later; this one does not.
    size_t invokes = game.Scene().PendingInvokeCount();
    player->MakeShellEffect();
    const size_t shotShellCalls = game.Scene().PendingInvokeCount() - invokes;
    invokes = game.Scene().PendingInvokeCount();

    player->Fire();
    EXPECT_EQ(gun->CurrentAction(), GunActionType::Aim);
    EXPECT_EQ(gun->CoolTime(GunActionType::Aim), player->Stat.AimDelay);
    EXPECT_EQ(shells->ChildCount(), before + 2);
    EXPECT_EQ(told, std::vector<int>{7});
    EXPECT_EQ(game.Scene().PendingInvokeCount() - invokes, shotShellCalls - 1);
}
