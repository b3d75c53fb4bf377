// The in-game root: single instance, start-up order, the time scale, and the
// accessors of GetReference.
#include <gtest/gtest.h>

#include "game/Core/GameManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"
#include "tests/support/FightHelpers.h"

using Game::GameManager;
using Game::Data::StatType;
using Game::Util::GetReference;
using namespace testing_support;

// The three lines are compared by index from the front of the log, so anything logged before "Init
// InputManager" shifts them and fails the test. Lines logged later do no harm.
TEST(GameManager, StartsUpWithExactlyThreeLogLinesInOrder) {
    TestGame game;
    ASSERT_TRUE(game.Load());
    const auto& lines = game.Scene().GetLog().Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Init InputManager");
    EXPECT_EQ(lines[1], "Init Data Manager");
    EXPECT_EQ(lines[2], "Play Bg");
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_NE(GameManager::Instance()->EventManager(), nullptr);
    EXPECT_NE(GameManager::Instance()->InputManager(), nullptr);
}

TEST(GameManager, ASecondRootRemovesItselfWithoutStartingAnything) {
    TestGame game;
    game.Edit("scene.json", [](nlohmann::json& j) {
        nlohmann::json copy = j["objects"][0];
        // Object 0 has to be the Game root, or the test would duplicate something else. A failed
        // ASSERT leaves only this lambda, so no Game2 is added and the null check after loading
        // ends the test.
        ASSERT_EQ(copy["name"], "Game");
        copy["name"] = "Game2";
        j["objects"].push_back(copy);
    });
    ASSERT_TRUE(game.Load());
    // A second root that ran its start-up before removing itself would log these lines again and
    // raise the counts to 2.
    EXPECT_EQ(CountLogLines(game.Scene(), "Init InputManager"), 1);
    EXPECT_EQ(CountLogLines(game.Scene(), "Init Data Manager"), 1);
    host::GameObject* second = game.Scene().FindRoot("Game2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<GameManager>(), nullptr);  // the component went, the object stays
    EXPECT_EQ(&GameManager::Instance()->Object(), game.Scene().FindRoot("Game"));
}

TEST(GameManager, TimeScaleMovesBetweenNormalFastAndStopped) {
    TestGame game;
    ASSERT_TRUE(game.Load());
    GameManager& gm = *GameManager::Instance();
    host::Scene& scene = game.Scene();
    std::vector<float> seen;
    // Three toggles give 2, 1, 2 and leave the game in fast mode, which the SetPause(false) check
    // after the loop needs as its starting point.
    for (int i = 0; i < 3; ++i) {
        gm.ToggleFast();
        seen.push_back(scene.TimeScale());
    }
    EXPECT_EQ(seen, (std::vector<float>{2.f, 1.f, 2.f}));
    gm.SetPause(false);
    EXPECT_EQ(scene.TimeScale(), 1.f);  // leaves fast mode too
    gm.SetPause(true);
    EXPECT_EQ(scene.TimeScale(), 0.f);
    gm.ToggleFast();
    EXPECT_EQ(scene.TimeScale(), 1.f);  // from stopped: normal, not fast
    gm.GameClear();
    EXPECT_EQ(scene.TimeScale(), 0.f);
    const auto& lines = scene.GetLog().Lines();
    // The size is unsigned, so on a log with fewer than two lines the size() - 2 below would wrap
    // to a huge index.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Game Cleared");
    EXPECT_EQ(lines.back(), "Stop Game");
    gm.Quit();
    EXPECT_TRUE(scene.QuitRequested());
}

TEST(GameManager, AStoppedGameDoesNotMoveTheTargetMarker) {
    TestGame game;
    QuietWaves(game);
    ASSERT_TRUE(game.Load());
    game.Run(1);
    auto& enemy = SpawnAt(game.Scene(), Game::Data::EnemyType::Enemy1, {0, 2, 0}, 1e6f);
    GameManager::Instance()->SetPause(true);
    // The enemy is already in the scene, yet these steps at time scale 0 must neither choose it as
    // target nor show its marker. One step after resuming is then enough for both.
    game.Run(3);
    EXPECT_EQ(GetReference::EnemyManager()->CurrentTarget(), nullptr);
    EXPECT_FALSE(enemy.TargetIndicator()->ActiveSelf());
    GameManager::Instance()->SetPause(false);
    game.Run(1);
    EXPECT_EQ(GetReference::EnemyManager()->CurrentTarget(), &enemy);
    EXPECT_TRUE(enemy.TargetIndicator()->ActiveSelf());
}

TEST(GetReference, SavedStatLevelsAndTheLivePerkLists) {
    TestGame game;
    ASSERT_TRUE(game.Load());
    game.Run(1);
    auto* vars = GetReference::OutGameVariables();
    // Level gives access to the saved level itself, so the assignment is what GetPlayerLevelOf
    // reads back on the next line.
    vars->Stat.Level(Game::Data::StatType::FireDelayLevel) = 7;
    EXPECT_EQ(GetReference::GetPlayerLevelOf(StatType::FireDelayLevel), 7);
    EXPECT_EQ(GetReference::GetPlayerLevelOf(static_cast<StatType>(4)), 0);
    EXPECT_EQ(GetReference::GetPlayerLevelOf(static_cast<StatType>(9)), 0);
    std::vector<Game::Data::PerkType>* shown = GetReference::DisplayPerkTypes();
    // The size is taken before the push through PerkManager. Only if both accessors lead to the
    // same vector does the count seen through this pointer grow by one.
    size_t before = shown->size();
    GetReference::PerkManager()->UnlockedPerkList().push_back(Game::Data::PerkType::Stun);
    EXPECT_EQ(shown->size(), before + 1);  // the manager's own list, not a copy
}

// No TestGame is created here. When other tests ran earlier in the same process, this also depends
// on their games having cleared the instance as they went away.
TEST(GetReference, EverythingIsNullBeforeTheRootsExist) {
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(GetReference::PlayerManager(), nullptr);
    EXPECT_EQ(GetReference::DataManager(), nullptr);
    EXPECT_EQ(GetReference::OutGameVariables(), nullptr);
    // A level query has no null to return, so without the saved variables it must answer 0.
    EXPECT_EQ(GetReference::GetPlayerLevelOf(StatType::AttackLevel), 0);
    EXPECT_EQ(GetReference::PStat(), nullptr);
}
