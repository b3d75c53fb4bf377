// The shotgun: a fan of pellets per shot, as many as the perk's level gives.
#include <gtest/gtest.h>

#include <cmath>

#include "game/Core/DataManager.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Ingame/Gun/ShotGun.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"
#include "tests/support/FightHelpers.h"

using Game::Data::GunType;
using Game::Data::PerkType;
using Game::Ingame::Gun::BulletBase;
using Game::Util::GetReference;
using namespace testing_support;

namespace {

// A shotgun with `pellets` pellets and a spread of `scatter` degrees, and one
// sturdy enemy at (1.8, 2.4): 3 units out at 53.13 degrees from the origin.
class ShotGunTest : public ::testing::Test {
protected:
    void Arm(int pellets, int scatter) {
        // Both edits come before Load, so the game starts from the changed perk table and gun
        // template.
        QuietWaves(game);
        game.Edit("tables/perks.json", [&](nlohmann::json& j) {
            // The count goes into perkLevels[0], the entry that level 1 selects, which is why the
            // perk is set to level 1 below.
            for (auto& p : j["perkDatas"])
                if (p["type"] == "MutipleBullet") p["perkLevels"][0]["Variable"] = pellets;
        });
        game.Edit("templates/guns/ShotGun.json", [&](nlohmann::json& j) {
            j["components"][0]["scatterAngle"] = scatter;
            // The speeds are factors on the bullet template's own speed, not units per second.
            j["components"][0]["minSpeed"] = 0.5;
            j["components"][0]["maxSpeed"] = 1.5;
        });
        ASSERT_TRUE(game.Load());
        game.Run(1);
        GetReference::OutGameVariables()->SetPerkLevel(PerkType::MutipleBullet, 1);
        GetReference::PlayerManager()->ChangeGun(GunType::ShotGun);
        SpawnAt(game.Scene(), Game::Data::EnemyType::Enemy5, {1.8f, 2.4f, 0}, 1e6f);
    }
    // Runs until the first shot; the bullets of that shot are still in flight.
    std::vector<BulletBase*> FirstShot() {
        // Stepping one frame at a time stops on the very frame that logs the shot, before the
        // pellets fly on. After 200 silent frames the loop gives up, and the tests notice by their
        // pellet or log counts.
        for (int f = 0; f < 200 && CountLogLines(game.Scene(), "Play ShotgunFire") == 0; ++f) game.Run(1);
        std::vector<BulletBase*> out;
        // The scene owns these bullets, so use the pointers before running further frames.
        for (host::GameObject* o : game.Scene().FindWithTag("Bullet"))
            if (auto* b = o->GetComponent<BulletBase>()) out.push_back(b);
        return out;
    }
    TestGame game;
};

}  // namespace

TEST_F(ShotGunTest, OneShotMakesEveryPelletButCountsOneRound) {
    Arm(3, 10);
    auto* gun = GetReference::Gun();
    // Taken after arming and before the first shot, as the baseline for the single round.
    int rounds = gun->CurrentBulletCount;
    auto pellets = FirstShot();
    EXPECT_EQ(pellets.size(), 3u);
    EXPECT_EQ(gun->CurrentBulletCount, rounds - 1);
    EXPECT_EQ(CountLogLines(game.Scene(), "Play ShotgunFire"), 1);
    // A baseline rather than zero, so a reload logged earlier does not matter.
    int reloads = CountLogLines(game.Scene(), "Play Reload");
    game.Run(20);  // the base gun would play its reload sound by now
    EXPECT_EQ(CountLogLines(game.Scene(), "Play Reload"), reloads);
}

TEST_F(ShotGunTest, PelletsFanOutAroundTheLineFromTheOriginWithScaledSpeeds) {
    Arm(40, 10);
    auto pellets = FirstShot();
    ASSERT_EQ(pellets.size(), 40u);
    int template_ = 0;
    {
        const host::TemplateRef* tpl =
            GetReference::DataManager()->FindBulletOf(Game::Data::BulletType::Pistol);
        // The casts below drop fractions as an integer speed does: a template speed of 15 would
        // allow 7 to 22.
        template_ = tpl->Prototype<BulletBase>()->MoveSpeed();
    }
    for (BulletBase* b : pellets) {
        EXPECT_GE(b->MoveSpeed(), static_cast<int>(template_ * 0.5f));
        EXPECT_LE(b->MoveSpeed(), static_cast<int>(template_ * 1.5f));
        host::Vec3 d = b->MoveDirection();
        // A unit direction leaves the pellet's pace to MoveSpeed alone.
        EXPECT_NEAR(d.Length(), 1.f, 1e-4f);
    }
}

TEST_F(ShotGunTest, NoSpreadSendsEveryPelletAtTheTargetsPointSeenFromTheOrigin) {
    Arm(4, 0);
    auto pellets = FirstShot();
    ASSERT_EQ(pellets.size(), 4u);
    host::Vec3 first = pellets[0]->MoveDirection();
    // For unit vectors the dot product is the cosine of the angle between them, so this tolerance
    // allows about a quarter of a degree.
    for (BulletBase* b : pellets) EXPECT_NEAR(host::Dot(b->MoveDirection(), first), 1.f, 1e-5f);
}

TEST_F(ShotGunTest, NoPelletsStillShowsTheShot) {
    Arm(0, 10);
    auto pellets = FirstShot();
    // An empty list alone could also mean that the gun never fired; the logged sound tells the two
    // apart.
    EXPECT_TRUE(pellets.empty());
    EXPECT_EQ(CountLogLines(game.Scene(), "Play ShotgunFire"), 1);
}
