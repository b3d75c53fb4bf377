// Every way an enemy ends takes its health bar off the screen, in the whole
// game; and a spawn line of a hundred thousand enemies runs through a wave.
#include <gtest/gtest.h>

#include <functional>

#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/UI/HPInidicator.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"
#include "tests/support/FightHelpers.h"

using Game::Data::DamageType;
using Game::Data::EnemyType;
using Game::Ingame::Enemy::EnemyBase;
using Game::Util::GetReference;
using namespace testing_support;

namespace {

constexpr float kLimit = 2.f;
constexpr int kPastArrival = 40;   // the enemy can be hurt after half a second
constexpr int kPastRemoval = 40;   // a dead enemy is freed half a second after its death
const host::Vec3 kOutOfRange{0.f, 40.f, 0.f};

host::GameObject* BarHolder(TestGame& game) { return game.Scene().FindRoot("UI")->Find("HPBars"); }

struct Ending {
    const char* name;
    std::function<void(TestGame&, EnemyBase&)> end;
    int framesToEnd;  // frames the ending needs before the enemy's removal runs
};

}  // namespace

TEST(EnemyBarEndings, EveryWayAnEnemyEndsTakesItsBarAlong) {
    const Ending endings[] = {
        {"killed by a hit", [](TestGame&, EnemyBase& e) { e.GetDamaged(e.CurrentHealth, DamageType::None); }, 0},
        {"bled to death", [](TestGame&, EnemyBase& e) { e.GetDotDamaged(e.CurrentHealth); }, 0},
        {"told to die with health left", [](TestGame&, EnemyBase& e) { e.Dead(); }, 0},
        {"removed at the wave clear", [](TestGame&, EnemyBase&) {}, 2 * 60},
        {"removed when the wave is lost",
         [](TestGame&, EnemyBase&) { GetReference::PlayerManager()->OnDead().Invoke(); }, 0},
        {"destroyed without a word", [](TestGame&, EnemyBase& e) { e.Object().Destroy(); }, 0},
        {"its enemy part removed", [](TestGame&, EnemyBase& e) { e.Destroy(); }, 0},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        TestGame game;
        QuietWaves(game);
        SetTimeLimits(game, kLimit);
        ASSERT_TRUE(game.Load());
        game.Run(1);
        auto* ui = GetReference::UIManager();
        EnemyBase& enemy = SpawnAt(game.Scene(), EnemyType::Enemy3, kOutOfRange);
        EnemyBase& bystander = SpawnAt(game.Scene(), EnemyType::Enemy1, kOutOfRange, 1.f, false);
        ASSERT_NE(ui->EnemyHPIndicator(enemy), nullptr);
        host::ObjectRef bar(&ui->EnemyHPIndicator(enemy)->Object());
        host::ObjectRef otherBar(&ui->EnemyHPIndicator(bystander)->Object());
        host::Ref<EnemyBase> alive(&enemy);
        game.Run(kPastArrival);

        ending.end(game, enemy);
        game.Run(ending.framesToEnd + kPastRemoval);
        EXPECT_FALSE(alive) << "the enemy is gone";
        EXPECT_FALSE(bar) << "so is its bar";
        EXPECT_TRUE(otherBar) << "another enemy's bar stays";
        EXPECT_EQ(ui->EnemyHPIndicatorCount(), otherBar ? 1u : 0u);
        EXPECT_EQ(BarHolder(game)->ChildCount(), otherBar ? 1u : 0u);
    }
}

TEST(EnemyBarEndings, TheSceneEndingWithEnemiesAliveTakesEveryBar) {
    TestGame game;
    QuietWaves(game);
    ASSERT_TRUE(game.Load());
    game.Run(1);
    auto* ui = GetReference::UIManager();
    EnemyBase& a = SpawnAt(game.Scene(), EnemyType::Enemy1, kOutOfRange);
    EnemyBase& b = SpawnAt(game.Scene(), EnemyType::Enemy2, kOutOfRange);
    host::ObjectRef barA(&ui->EnemyHPIndicator(a)->Object()), barB(&ui->EnemyHPIndicator(b)->Object());
    b.Object().Destroy();  // one of them on its way out as the scene ends
    game.Scene().Clear();
    EXPECT_FALSE(barA);
    EXPECT_FALSE(barB);
    EXPECT_EQ(game.Scene().LiveObjectCount(), 0u);
}

TEST(EnemyBarEndings, ACopyOfAnEnemyGetsItsOwnBarAndLeavesTheOriginalsAlone) {
    TestGame game;
    QuietWaves(game);
    ASSERT_TRUE(game.Load());
    game.Run(1);
    auto* ui = GetReference::UIManager();
    EnemyBase& original = SpawnAt(game.Scene(), EnemyType::Enemy1, kOutOfRange);
    Game::OutGame::UI::HPInidicator* originalBar = ui->EnemyHPIndicator(original);
    ASSERT_NE(originalBar, nullptr);

    // The copy carries the original's record of where its bar is kept.
    host::GameObject* made = game.Scene().Instantiate(original.Object(), {0.f, -40.f, 0.f}, host::Quat::Identity());
    EnemyBase& copy = *made->GetComponent<EnemyBase>();
    EXPECT_EQ(ui->EnemyHPIndicator(copy), nullptr) << "the original's bar is not the copy's";
    ui->UpdateEnemyUI(copy);
    ASSERT_NE(ui->EnemyHPIndicator(copy), nullptr);
    EXPECT_NE(ui->EnemyHPIndicator(copy), originalBar);
    EXPECT_EQ(ui->EnemyHPIndicator(original), originalBar);

    // Either one ending leaves the other's bar where it is.
    host::ObjectRef copyBar(&ui->EnemyHPIndicator(copy)->Object());
    original.Object().Destroy();
    game.Run(1);
    EXPECT_TRUE(copyBar);
    EXPECT_EQ(ui->EnemyHPIndicator(copy), copyBar->GetComponent<Game::OutGame::UI::HPInidicator>());
    EXPECT_EQ(ui->EnemyHPIndicatorCount(), 1u);
}

// Spawning is as cheap with a hundred thousand bars on the screen as with
// none: this wave used to stall for hours on sweeping the bars at every spawn.
TEST(EnemyBarEndings, ASpawnLineOfAHundredThousandRunsThroughItsWave) {
    static constexpr int kNumber = 100000;
    TestGame game;
    QuietWaves(game);
    game.Edit("tables/waves.json", [](nlohmann::json& j) {
        auto& w = j["waveDatas"][0];
        w["enemyWave"] = {{{"Type", "Enemy1"}, {"cycle", 0.5}, {"Number", kNumber}}};
        w["timeLimit"] = 1.0;
    });
    // The whole line alive at once: the live-enemy bound raised to hold it.
    game.Edit("scene.json", [](nlohmann::json& j) {
        for (auto& o : j["objects"])
            for (auto& c : o["components"])
                if (c["type"] == "EnemyManager") c["maxLiveEnemies"] = kNumber;
    });
    ASSERT_TRUE(game.Load());
    auto* ui = GetReference::UIManager();
    auto* waves = GetReference::EnemyManager();
    // The line's wait starts in the first frame, at a clock of 0.25 s: it fires
    // in the third frame. The fifth passes the limit.
    game.Run(3, 0.25f);
    EXPECT_EQ(waves->EnemyList().size(), static_cast<size_t>(kNumber));
    EXPECT_EQ(ui->EnemyHPIndicatorCount(), static_cast<size_t>(kNumber));
    EXPECT_EQ(BarHolder(game)->ChildCount(), static_cast<size_t>(kNumber));
    game.Run(2, 0.25f);  // every one is cleared and paid
    EXPECT_EQ(GetReference::OutGameVariables()->WaveNum, 1);
    EXPECT_TRUE(waves->EnemyList().empty());
    EXPECT_EQ(ui->EnemyHPIndicatorCount(), 0u);
    game.Run(3, 0.25f);
    EXPECT_EQ(BarHolder(game)->ChildCount(), 0u);
    EXPECT_TRUE(game.Scene().FindWithTag("Enemy").empty());
}
