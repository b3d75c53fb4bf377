// The defence line: counting, the limit of 50, and counting each enemy once.
#include <gtest/gtest.h>

#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Player/EnemyChecker.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"
#include "host/draw/EffectLevel.h"
#include "host/scene/Scene.h"
#include "tests/support/FightHelpers.h"

using Game::Data::EnemyType;
using Game::Ingame::Enemy::EnemyBase;
using Game::Util::GetReference;
using namespace testing_support;

// Puts enemies on the defence line and follows the count kept by the player manager's checker,
// from contact through leaving and returning to death. SetUp adds a listener that counts lost
// waves. Contacts need a frame before Count shows them, whereas a death lowers the count at once.
// The health multiplier of 1e6 keeps hits during the short runs from thinning out the crowd.
class DefenceLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        QuietWaves(game);
        ASSERT_TRUE(game.Load());
        game.Run(1);
        GetReference::PlayerManager()->OnDead().AddListener([this] { ++losses; });
    }
    int Count() { return GetReference::PlayerManager()->Checker()->EnemyCount(); }
    TestGame game;
    int losses = 0;
};

TEST_F(DefenceLineTest, TheFiftiethEnemyAtTheLineLosesTheWaveOnce) {
    // Starting at wave 3 makes the step back visible as wave 2.
    GetReference::EnemyManager()->PlayWave(3);
    // One short of the limit, so the next enemy alone decides the loss.
    for (int i = 0; i < 49; ++i) SpawnAt(game.Scene(), EnemyType::Enemy5, {0.5f, 0.5f, 0}, 1e6f);
    game.Run(1);
    EXPECT_EQ(Count(), 49);
    EXPECT_EQ(losses, 0);
    SpawnAt(game.Scene(), EnemyType::Enemy5, {0.5f, 0.5f, 0}, 1e6f);
    game.Run(1);
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(GetReference::OutGameVariables()->WaveNum, 2);  // one wave back
    EXPECT_EQ(Count(), 0);  // every counted enemy died going back
}

TEST_F(DefenceLineTest, AnEnemyLeavingAndComingBackIsCountedOnce) {
    EnemyBase& e = SpawnAt(game.Scene(), EnemyType::Enemy5, {0.5f, 0.5f, 0}, 1e6f);
    game.Run(1);
    EXPECT_EQ(Count(), 1);
    // Well away from the line for one frame, so that the return is a new contact of an enemy
    // already counted.
    e.Object().SetPosition({0, 30, 0});
    game.Run(1);
    e.Object().SetPosition({0.5f, 0.5f, 0});
    game.Run(1);
    EXPECT_EQ(Count(), 1);
    e.DestroyEnemy();
    EXPECT_EQ(Count(), 0);
}

TEST_F(DefenceLineTest, EveryDeathPathTakesACountedEnemyOff) {
    EnemyBase& a = SpawnAt(game.Scene(), EnemyType::Enemy1, {0.5f, 0.5f, 0}, 1e6f);
    EnemyBase& b = SpawnAt(game.Scene(), EnemyType::Enemy1, {-0.5f, 0.5f, 0}, 1e6f);
    EnemyBase& c = SpawnAt(game.Scene(), EnemyType::Enemy1, {0.5f, -0.5f, 0}, 1e6f);
    // 31 frames are just past the half second in which an arriving enemy ignores hits; GetDamaged
    // would do nothing sooner.
    game.Run(31);
    ASSERT_EQ(Count(), 3);
    // Ten base health times 1e6 makes 10,000,000, which the largest int still exceeds in one hit.
    a.GetDamaged(std::numeric_limits<int>::max(), Game::Data::DamageType::None);
    EXPECT_EQ(Count(), 2);
    b.DestoryEnemyOnClear();
    EXPECT_EQ(Count(), 1);
    c.DestroyEnemy();
    EXPECT_EQ(Count(), 0);
}

TEST_F(DefenceLineTest, ALostWaveFlashesTheScreenRedUnlessEffectsAreReduced) {
    host::GameObject* overlay = GetReference::PlayerManager()->Checker()->Object().Find("Overlay");
    ASSERT_NE(overlay, nullptr);
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "full");
        game.Scene().Service<host::EffectLevel>().SetReduced(reduced);
        // Needed in both rounds, because the loss in the first round has moved the game back a
        // wave.
        GetReference::EnemyManager()->PlayWave(3);
        for (int i = 0; i < 50; ++i) SpawnAt(game.Scene(), EnemyType::Enemy5, {0.5f, 0.5f, 0}, 1e6f);
        game.Run(2);
        bool shown = false;
        // 150 frames are 2.5 s, so the overlay has to be hidden again by the end; it is sampled
        // before each frame because it shows only for a while.
        for (int f = 0; f < 150; ++f) {  // the flash lasts two seconds
            shown = shown || overlay->ActiveInHierarchy();
            game.Run(1);
        }
        EXPECT_EQ(shown, !reduced);
        EXPECT_FALSE(overlay->ActiveInHierarchy());
    }
    EXPECT_EQ(losses, 2) << "the wave is lost all the same";
}
