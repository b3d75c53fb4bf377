// The defence line: counting, the limit of 50, and counting each enemy once.
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "app/common/AutoBuyer.h"
#include "game/Core/GameTrace.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Player/EnemyChecker.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"
#include "host/draw/EffectLevel.h"
#include "host/physics/Collider.h"
#include "host/scene/Scene.h"
#include "tests/support/FightHelpers.h"

using Game::Data::EnemyType;
using Game::Ingame::Enemy::EnemyBase;
using Game::Ingame::Player::EnemyChecker;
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

// Those past the fiftieth touch the line already dead from the loss: they
// must not stay counted, or the next wave starts half lost.
TEST_F(DefenceLineTest, ARushPastTheLimitLosesOneWaveAndLeavesTheLineEmpty) {
    for (int rush : {60, 120}) {
        SCOPED_TRACE(rush);
        losses = 0;
        GetReference::EnemyManager()->PlayWave(5);
        for (int i = 0; i < rush; ++i) SpawnAt(game.Scene(), EnemyType::Enemy5, {0.5f, 0.5f, 0}, 1e6f);
        game.Run(1);
        EXPECT_EQ(losses, 1);
        EXPECT_EQ(GetReference::OutGameVariables()->WaveNum, 4);
        EXPECT_EQ(Count(), 0);
        game.Run(40);  // the bodies are gone
        // The following wave holds until its own fiftieth.
        for (int i = 0; i < EnemyChecker::kLimit - 1; ++i)
            SpawnAt(game.Scene(), EnemyType::Enemy5, {0.5f, 0.5f, 0}, 1e6f);
        game.Run(1);
        EXPECT_EQ(Count(), EnemyChecker::kLimit - 1);
        EXPECT_EQ(losses, 1);
        EXPECT_EQ(GetReference::OutGameVariables()->WaveNum, 4);
        GetReference::EnemyManager()->GoBackWave();
        game.Run(40);
        ASSERT_EQ(Count(), 0);
    }
}

// A shot that kills an enemy in the frame it reaches the line, before the
// line's own contact is handled, must not leave it counted.
TEST_F(DefenceLineTest, AnEnemyDeadBeforeItsContactIsNotCounted) {
    EnemyBase& e = SpawnAt(game.Scene(), EnemyType::Enemy5, {0, 30, 0}, 1e6f);
    game.Run(31);  // past its arrival
    e.GetDamaged(std::numeric_limits<int>::max(), Game::Data::DamageType::None);
    ASSERT_TRUE(e.IsDead());
    e.Object().SetPosition({0.5f, 0.5f, 0});
    game.Run(1);
    EXPECT_EQ(Count(), 0);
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

namespace {

// Notes each wave's start, to be looked at once its frame is over.
struct WaveStarts : Game::GameTrace::Observer {
    int pending = 0, seen = 0, lost = 0;
    void OnWaveStarted(int) override { ++pending; }
    void OnWaveLost(int) override { ++lost; }
};

// The living enemies whose collider touches the line's circle, counted from
// where they stand rather than from the line's own tally.
int LiveEnemiesAtTheLine(host::Scene& scene) {
    const host::GameObject& line = GetReference::PlayerManager()->Checker()->Object();
    const host::Collider* lineCollider = line.GetComponent<host::Collider>();
    const host::Vec3 p = line.Position();
    const host::Vec2 centre{p.x, p.y};
    const float radius = lineCollider->Radius() * line.LossyScale().x;
    int n = 0;
    for (host::GameObject* o : scene.FindWithTag("Enemy")) {
        const auto* enemy = o->GetComponent<EnemyBase>();
        const auto* body = o->GetComponent<host::Collider>();
        if (!enemy || enemy->IsDead() || !body || !body->InWorld()) continue;
        const host::Vec2 q = body->ClosestPoint(centre);
        const float dx = q.x - centre.x, dy = q.y - centre.y;
        if (dx * dx + dy * dy <= radius * radius) ++n;
    }
    return n;
}

}  // namespace

// A player who buys the cheapest stat, over long enough to lose waves again
// and again: each loss ends with the line counting exactly who is there.
TEST(DefenceLineInLongPlay, EveryWaveStartsWithTheCountOfTheLiveEnemiesAtTheLine) {
    TestGame game;
    ASSERT_TRUE(game.Load(1));
    WaveStarts starts;
    game.Scene().Service<Game::GameTrace>().AddObserver(starts);
    app::AutoBuyer buyer;
    for (int frame = 0; frame < 90 * 60 * 60; ++frame) {
        buyer.Step();
        game.Run(1);
        if (starts.pending == 0) continue;
        starts.seen += std::exchange(starts.pending, 0);
        const int count = GetReference::PlayerManager()->Checker()->EnemyCount();
        ASSERT_EQ(count, LiveEnemiesAtTheLine(game.Scene()))
            << "at the start of wave " << GetReference::OutGameVariables()->WaveNum + 1 << ", frame " << frame;
    }
    game.Scene().Service<Game::GameTrace>().RemoveObserver(starts);
    EXPECT_GT(starts.lost, 5) << "the run must lose waves to show anything";
    EXPECT_GT(starts.seen, 60);
}
