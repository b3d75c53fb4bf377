// The gun's state machine: aiming once, the fire cool-down, turning towards
// the nearest enemy, what one shot makes and plays, and pausing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Ingame/Gun/GunBase.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/Ingame/Player/PlayerStat.h"
#include "host/draw/Animator.h"
#include "host/audio/AudioSource.h"
#include "tests/gun/GunWorld.h"

namespace {

using Game::Ingame::Gun::GunActionType;
using gun_test::GunWorld;
using host::Quat;
using host::Vec3;

constexpr float kFrame = 0.125f;

// Runs `frames` frames and returns the 1-based numbers of those with a shot,
// counted from `firstFrame`.
std::vector<int> ShotFrames(GunWorld& w, int frames, int firstFrame = 1) {
    std::vector<int> shots;
    host::AudioSource* shot = w.Gun().ShotAudio();
    for (int f = 0; f < frames; ++f) {
        int before = shot->PlayCount();
        w.Step(kFrame);
        if (shot->PlayCount() != before) shots.push_back(firstFrame + f);
    }
    return shots;
}

class GunBaseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(w.Errors().empty()) << w.Errors().front(); }
    GunWorld w;
};

struct Cadence {
    float fireDelay;
    std::vector<int> shotFrames;
};

class GunCadenceTest : public GunBaseTest, public ::testing::WithParamInterface<Cadence> {};

// Aim delay 1 s at 0.125 s a frame: frames 1-8 take the aim time to 0, frame
// 9 switches to firing, frame 10 shoots. Each wait of 1 / FireDelay then
// takes its frames to 0 and the frame after shoots.
TEST_P(GunCadenceTest, FirstShotTwoFramesAfterAimingThenOneShotPerCoolDown) {
    w.Stat().FireDelay = GetParam().fireDelay;
    w.SpawnEnemy({3.f, 0.f});
    EXPECT_EQ(ShotFrames(w, 30), GetParam().shotFrames);
    EXPECT_EQ(w.Gun().CurrentAction(), GunActionType::Fire);
}

INSTANTIATE_TEST_SUITE_P(FireRates, GunCadenceTest,
                         ::testing::Values(Cadence{1.f, {10, 19, 28}}, Cadence{2.f, {10, 15, 20, 25, 30}}));

TEST_F(GunBaseTest, WithNothingInRangeShootsOnTheFirstFrameAnEnemyComes) {
    EXPECT_TRUE(ShotFrames(w, 20).empty());
    EXPECT_EQ(w.Gun().CurrentAction(), GunActionType::Fire);
    EXPECT_EQ(w.Gun().CoolTime(GunActionType::Fire), 0.f);

    auto& enemy = w.SpawnEnemy({0.f, -4.f});
    EXPECT_EQ(ShotFrames(w, 1, 21), std::vector<int>{21});

    host::GameObject* bullet = w.Scene().FindRoot("Bullet");
    ASSERT_NE(bullet, nullptr);
    Vec3 toEnemy = (enemy.Object().Position() - bullet->Position()).Normalized();
    EXPECT_GT(host::Dot(bullet->GetComponent<Game::Ingame::Gun::BulletBase>()->MoveDirection(), toEnemy), 0.9999f);
}

struct Pose {
    Vec3 enemy;  // all between the attack range (5) and the range plus 2
    bool facesLeft;
    Quat sprite;
};

class GunPoseTest : public GunBaseTest, public ::testing::WithParamInterface<Pose> {};

TEST_P(GunPoseTest, TurnsTowardsAnEnemyJustOutOfRangeWithoutShooting) {
    w.SpawnEnemy(GetParam().enemy);
    EXPECT_TRUE(ShotFrames(w, 30).empty());

    Quat gunner = GetParam().facesLeft ? Quat::Euler(0.f, 180.f, 0.f) : Quat::Identity();
    EXPECT_TRUE(host::SameRotation(w.Gunner().Rotation(), gunner));
    ASSERT_FALSE(w.Gun().GunSprites().empty());
    for (auto& sprite : w.Gun().GunSprites()) {
        Quat got = sprite->Rotation();
        EXPECT_TRUE(host::SameRotation(got, GetParam().sprite))
            << "got euler " << got.EulerAngles().x << " " << got.EulerAngles().y << " " << got.EulerAngles().z;
    }
}

// Straight above (d.x = 0) counts as facing right and points at +90; facing
// left gives the mirrored pose of the same angle.
INSTANTIATE_TEST_SUITE_P(Directions, GunPoseTest,
                         ::testing::Values(Pose{{0.f, 6.f}, false, Quat::AboutZ(90.f)},
                                           Pose{{4.2f, 4.2f}, false, Quat::AboutZ(45.f)},
                                           Pose{{-4.8f, -3.6f}, true, Quat::Euler(0.f, 180.f, -36.869898f)},
                                           Pose{{-4.2f, 4.2f}, true, Quat::Euler(0.f, 180.f, 45.f)}));

// When the first frame with a given log line came, in scene seconds.
struct Timeline {
    GunWorld& w;
    std::vector<std::string> lines;
    std::vector<double> at;
    Timeline(GunWorld& world, std::vector<std::string> watched)
        : w(world), lines(std::move(watched)), at(lines.size(), -1.0) {}
    void Step(float dt) {
        w.Step(dt);
        for (size_t i = 0; i < lines.size(); ++i)
            if (at[i] < 0.0 && w.LogCount(lines[i]) > 0) at[i] = w.Scene().Time();
    }
};

TEST_F(GunBaseTest, AShotMakesItsBulletEffectsAndShellAndPlaysItsSoundsOnTime) {
    constexpr float dt = 0.01f;
    w.SpawnEnemy({3.f, 0.f});
    auto& gun = w.Gun();
    host::GameObject* muzzle = gun.BulletSpawn();
    host::GameObject* shellSpawn = w.Gunner().Find("ShellSpawn");
    ASSERT_NE(shellSpawn, nullptr);
    int magazine = gun.CurrentBulletCount;
    Timeline t(w, {"Play ShotgunFire", "Play Reload", "Play ShellFall"});
    for (int i = 0; i < 200 && t.at[0] < 0.0; ++i) t.Step(dt);
    ASSERT_GE(t.at[0], 0.0) << "no shot";

    // The frame of the shot.
    EXPECT_EQ(gun.ShotAudio()->PlayCount(), 1);
    EXPECT_EQ(gun.CurrentBulletCount, magazine - 1);
    host::GameObject* bullet = w.Scene().FindRoot("Bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->GetComponent<Game::Ingame::Gun::BulletBase>()->Range(), w.Stat().AttackRange);
    EXPECT_EQ(muzzle->ChildCount(), 1u) << "muzzle flash under the muzzle";
    host::GameObject* particle = w.Scene().FindRoot("MuzzleParticle");
    ASSERT_NE(particle, nullptr);
    EXPECT_TRUE(host::SameRotation(particle->Rotation(), Quat::AboutZ(180.f))) << "from the target back to the player";
    EXPECT_NEAR(host::Distance(particle->Position(), muzzle->Position()), 0.f, 1e-4f);
    EXPECT_EQ(shellSpawn->ChildCount(), 1u);
    const auto& triggers = gun.Object().GetComponent<host::Animator>()->TriggerHistory();
    EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "Fire"), 1);

    for (int i = 0; i < 50; ++i) t.Step(dt);
    ASSERT_GE(t.at[1], 0.0) << "no reload sound";
    ASSERT_GE(t.at[2], 0.0) << "no shell sound";
    EXPECT_NEAR(t.at[1] - t.at[0], 0.2, dt + 1e-4);
    EXPECT_GE(t.at[1] - t.at[0], 0.2 - 1e-4);
    EXPECT_NEAR(t.at[2] - t.at[0], 0.3, dt + 1e-4);
    EXPECT_GE(t.at[2] - t.at[0], 0.3 - 1e-4);
    EXPECT_EQ(gun.ReloadAudio()->PlayCount(), 1);
}

TEST_F(GunBaseTest, MagazineCountsBelowZeroAndTheGunKeepsShooting) {
    w.Stat().FireDelay = 2.f;
    w.SpawnEnemy({3.f, 0.f});
    w.Gun().CurrentBulletCount = 1;
    EXPECT_EQ(ShotFrames(w, 30).size(), 5u);
    EXPECT_EQ(w.Gun().CurrentBulletCount, -4);
    EXPECT_EQ(w.Gun().CurrentAction(), GunActionType::Fire);
}

// Three stopped frames after every running one: the count-downs must not test
// or switch while stopped, or the shots would come early; the running frames
// shoot exactly as without the stops (see the fire-rate table).
TEST_F(GunBaseTest, StoppedFramesNeitherLoseNorGainAShotNorTurnTheGun) {
    w.Stat().FireDelay = 2.f;
    auto& enemy = w.SpawnEnemy({3.f, 0.f});
    host::AudioSource* shot = w.Gun().ShotAudio();
    std::vector<int> shots;
    int shotsWhileStopped = 0;
    for (int frame = 1; frame <= 30; ++frame) {
        int before = shot->PlayCount();
        w.Step(kFrame);
        if (shot->PlayCount() != before) shots.push_back(frame);
        w.Scene().SetTimeScale(0.f);
        before = shot->PlayCount();
        w.Step(kFrame, 3);
        shotsWhileStopped += shot->PlayCount() - before;
        w.Scene().SetTimeScale(1.f);
    }
    EXPECT_EQ(shots, (std::vector<int>{10, 15, 20, 25, 30}));
    EXPECT_EQ(shotsWhileStopped, 0);

    // Nor does a stopped gun turn after an enemy that moves to the other side.
    w.Scene().SetTimeScale(0.f);
    enemy.Object().SetPosition({-3.f, 0.f});
    w.Step(kFrame, 3);
    EXPECT_TRUE(host::SameRotation(w.Gunner().Rotation(), Quat::Identity()));
    w.Scene().SetTimeScale(1.f);
    w.Step(kFrame);
    EXPECT_TRUE(host::SameRotation(w.Gunner().Rotation(), Quat::Euler(0.f, 180.f, 0.f)));
}

}  // namespace
