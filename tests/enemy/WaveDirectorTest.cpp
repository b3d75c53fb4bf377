// The wave director on the shipped content, with the spawn lines and time
// limits a test needs.
#include <gtest/gtest.h>

#include <cmath>

#include "game/Core/DataManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"
#include "tests/support/FightHelpers.h"

using Game::Data::EnemyType;
using Game::Ingame::Enemy::EnemyBase;
using Game::Util::GetReference;
using namespace testing_support;

namespace {

// Runs the wave director on the shipped tables, after each test has edited the spawn lines, time
// limits or enemy bound it depends on. Edits have to come before Load, which reads the content;
// after that, frames or PlayWave move the game on. Results are read from the managers, the saved
// variables and the log. Wave numbers count from 0 throughout, so wave 9 is the tenth. CountOf
// passes over list entries that no longer resolve, since an enemy can be gone while its entry
// remains.
size_t CountOf(EnemyType type) {
    size_t n = 0;
    for (auto& e : GetReference::EnemyManager()->EnemyList())
        if (e && e->Type() == type) ++n;
    return n;
}

}  // namespace

TEST(WaveDirector, ATenthWaveRunsTheBossLinesBesideItsOwnWithItsMultiplier) {
    TestGame game;
    QuietWaves(game);
    game.Edit("tables/waves.json", [](nlohmann::json& j) {
        auto& w = j["waveDatas"][9];
        // The outer braces make a list holding a single spawn line, the inner pairs that line's
        // fields.
        w["enemyWave"] = {{{"Type", "Enemy3"}, {"cycle", 1.0}, {"Number", 1}}};
        w["hpMultiplier"] = 2.0;
    });
    game.Edit("tables/bosses.json", [](nlohmann::json& j) {
        // Record 0 of the boss table belongs to the first tenth wave, index 9 in the other table.
        j["waveDatas"][0]["enemyWave"] = {{{"Type", "Boss1"}, {"cycle", 1.0}, {"Number", 1}}};
    });
    ASSERT_TRUE(game.Load());
    game.Run(1);
    GetReference::EnemyManager()->PlayWave(9);
    // Just past one cycle of 1 s, so each line has spawned exactly once.
    game.Run(61);
    EXPECT_EQ(CountOf(EnemyType::Enemy3), 1u);
    ASSERT_EQ(CountOf(EnemyType::Boss1), 1u);
    // The boss is included: the factor of 2 is set on the wave's record alone, so a doubled boss
    // shows that boss lines take over the wave's multiplier.
    for (auto& e : GetReference::EnemyManager()->EnemyList())
        EXPECT_EQ(e->CurrentMaxHealth, e->MaxHealthBase() * 2);
}

TEST(WaveDirector, AClockExactlyAtTheLimitDoesNotClear) {
    TestGame game;
    QuietWaves(game);
    SetTimeLimits(game, 1.f);
    ASSERT_TRUE(game.Load());
    auto vars = [] { return GetReference::OutGameVariables(); };
    // Quarter seconds add up in binary without rounding, so four of them put the clock at exactly
    // 1, the limit itself.
    game.Run(4, 0.25f);  // the first frame starts wave 0 and counts it
    EXPECT_EQ(vars()->WaveNum, 0);
    EXPECT_FLOAT_EQ(GetReference::EnemyManager()->CurrTime(), 1.f);
    // The clock would reach 1.25, which is over the limit; the wave clears and the next one starts
    // from 0.
    game.Run(1, 0.25f);
    EXPECT_EQ(vars()->WaveNum, 1);
    EXPECT_EQ(vars()->ClearedWave, 0);
    EXPECT_FLOAT_EQ(GetReference::EnemyManager()->CurrTime(), 0.f);
}

TEST(WaveDirector, TenthWavesPayGemsOnlyBeyondTheWaveClearedLast) {
    // The tenth wave pays 2 gems and each further ten one more, up to 5: wave 99 pays no more than
    // 39. Wave 19 pays nothing once 19 or a later wave is the last cleared, and 18 pays nothing
    // because it does not complete a ten.
    struct Case {
        int wave, clearedBefore, gems;
    } cases[] = {{9, 8, 2}, {19, 18, 3}, {29, 28, 4}, {39, 38, 5}, {99, 98, 5}, {19, 19, 0}, {19, 25, 0}, {18, 17, 0}};
    for (const Case& c : cases) {
        TestGame game;
        QuietWaves(game);
        SetTimeLimits(game, 0.5f);
        ASSERT_TRUE(game.Load());
        game.Run(1);
        auto* vars = GetReference::OutGameVariables();
        GetReference::EnemyManager()->PlayWave(c.wave);
        // Set after the wave has started and before its time runs out, because the clear compares
        // against it.
        vars->ClearedWave = c.clearedBefore;
        int gemsBefore = vars->Gem;
        game.Run(31);  // just past 0.5 s
        EXPECT_EQ(vars->WaveNum, c.wave + 1) << "wave " << c.wave;
        EXPECT_EQ(vars->Gem - gemsBefore, c.gems) << "wave " << c.wave << " cleared before " << c.clearedBefore;
        // The clear overwrites the value even when it was higher: with 25 cleared before, wave 19
        // leaves 19.
        EXPECT_EQ(vars->ClearedWave, c.wave);
    }
}

TEST(WaveDirector, BeyondTheTableTheLastTenRecordsRepeatWithGrowingHealth) {
    TestGame game;
    QuietWaves(game);
    ASSERT_TRUE(game.Load());
    game.Run(1);
    auto* em = GetReference::EnemyManager();
    // Held by reference because the check below compares record addresses, which a copy of the
    // table would change.
    const auto& table = GetReference::DataManager()->GetWaveTable();
    const float e = GetReference::DataManager()->GetWaveEndHPMulti();
    const int size = static_cast<int>(table.size());
    // Past the end, the record is size - 10 + (wave - size) % 10 and the power is wave - size + 1.
    // Wave size + 7 thus uses record size - 3 with power 8, and size + 10 comes round to size - 10
    // with power 11. The last wave in the table has power 0 and keeps its own multiplier.
    struct Case {
        int wave, record, power;
    } cases[] = {{size, size - 10, 1}, {size + 7, size - 3, 8}, {size + 10, size - 10, 11}, {size - 1, size - 1, 0}};
    for (const Case& c : cases) {
        em->PlayWave(c.wave);
        EXPECT_EQ(em->CurrWave(), &table[static_cast<size_t>(c.record)]) << "wave " << c.wave;
        float want = table[static_cast<size_t>(c.record)].hpMultiplier *
                     (c.power ? std::pow(e, static_cast<float>(c.power)) : 1.f);
        EXPECT_FLOAT_EQ(em->HpMultiplier(), want) << "wave " << c.wave;
    }
}

TEST(WaveDirector, AClearPaysTheSurvivorsAndGoingBackPaysNothing) {
    TestGame game;
    QuietWaves(game);
    SetTimeLimits(game, 2.f);
    ASSERT_TRUE(game.Load());
    game.Run(1);
    auto* vars = GetReference::OutGameVariables();
    // Far from the gun, so only the clear can kill them.
    EnemyBase& a = SpawnAt(game.Scene(), EnemyType::Enemy1, {0, 40, 0});
    EnemyBase& b = SpawnAt(game.Scene(), EnemyType::Enemy5, {0, -40, 0});
    // Read while wave 0 is still running, because the clear pays at this wave's factor and then
    // moves on.
    double gold = GetReference::DataManager()->GetCurrentGoldMulti();
    double before = vars->Coin;
    int deadSounds = CountLogLines(game.Scene(), "Play Enemy1Dead") + CountLogLines(game.Scene(), "Play Enemy5Dead");
    // With the frame already run this makes 121, just over the limit of 2 s. The clear is then so
    // recent that both enemies can still be read below.
    game.Run(120);
    EXPECT_EQ(vars->WaveNum, 1);
    EXPECT_DOUBLE_EQ(vars->Coin - before, (a.CoinDead() + b.CoinDead()) * gold);
    EXPECT_EQ(CountLogLines(game.Scene(), "Play Enemy1Dead") + CountLogLines(game.Scene(), "Play Enemy5Dead"),
              deadSounds);  // removal at a clear plays no death sound
    EXPECT_TRUE(GetReference::EnemyManager()->EnemyList().empty());

    SpawnAt(game.Scene(), EnemyType::Enemy1, {0, 40, 0});
    before = vars->Coin;
    // Raising the event directly stands for a lost defence line without needing fifty enemies
    // there.
    GetReference::PlayerManager()->OnDead().Invoke();
    EXPECT_EQ(vars->WaveNum, 0);
    EXPECT_EQ(vars->ClearedWave, 0);
    EXPECT_DOUBLE_EQ(vars->Coin, before);
    EXPECT_TRUE(GetReference::EnemyManager()->EnemyList().empty());
    game.Run(40);  // removed objects are gone after their half second
    EXPECT_TRUE(game.Scene().FindWithTag("Enemy").empty());
}

TEST(WaveDirector, GoingBackFromWaveZeroRestartsIt) {
    TestGame game;
    QuietWaves(game);
    ASSERT_TRUE(game.Load());
    // 1.5 s into the wave, so that a restarted clock can be told from one that simply ran on.
    game.Run(90);
    auto* em = GetReference::EnemyManager();
    ASSERT_GT(em->CurrTime(), 1.f);
    GetReference::PlayerManager()->OnDead().Invoke();
    EXPECT_EQ(GetReference::OutGameVariables()->WaveNum, 0);
    EXPECT_FLOAT_EQ(em->CurrTime(), 0.f);
    EXPECT_TRUE(em->WaveStarted());
}

TEST(WaveDirector, ALineSpawnsItsNumberInOneFrameAtEveryCycle) {
    TestGame game;
    QuietWaves(game);
    game.Edit("tables/waves.json", [](nlohmann::json& j) {
        j["waveDatas"][0]["enemyWave"] = {{{"Type", "Enemy2"}, {"cycle", 0.5}, {"Number", 3}}};
    });
    ASSERT_TRUE(game.Load());
    // The wave starts in the first frame, at a clock of 1/60 s.
    game.Run(30);
    EXPECT_EQ(CountOf(EnemyType::Enemy2), 0u);
    // The whole line arrives in this single frame, not one enemy per frame; the second three
    // follow 30 frames later.
    game.Run(1);
    EXPECT_EQ(CountOf(EnemyType::Enemy2), 3u);
    game.Run(30);
    EXPECT_EQ(CountOf(EnemyType::Enemy2), 6u);
    EXPECT_EQ(CountLogLines(game.Scene(), "Init enemy : Enemy2"), 6);
}

TEST(WaveDirector, TheWaveEndSoundPlaysOnceAtFiftyFourSeconds) {
    TestGame game;
    QuietWaves(game);
    SetTimeLimits(game, 60.f);
    ASSERT_TRUE(game.Load());
    // 212 quarter-second frames make 53 s, a second before the sound is due.
    game.Run(53 * 4, 0.25f);
    EXPECT_EQ(CountLogLines(game.Scene(), "Play StageClear"), 0);
    game.Run(4, 0.25f);  // 54 s
    EXPECT_EQ(CountLogLines(game.Scene(), "Play StageClear"), 1);
    // Five more seconds bring the clock to 59, still within the limit of 60, so a repeat would
    // have to come from the same wave.
    game.Run(20, 0.25f);
    EXPECT_EQ(CountLogLines(game.Scene(), "Play StageClear"), 1);
}

namespace {

// Searches every component by its type, so the edit does not depend on where the manager stands in
// the scene. Call it before Load.
void SetLiveEnemyBound(TestGame& game, int bound) {
    game.Edit("scene.json", [&](nlohmann::json& j) {
        for (auto& o : j["objects"])
            for (auto& c : o["components"])
                if (c["type"] == "EnemyManager") c["maxLiveEnemies"] = bound;
    });
}

// Replaces all spawn lines of wave 0 by one, so the spawn rate is exactly number per cycle. Call
// it before Load.
void FloodFirstWave(TestGame& game, int number, double cycle) {
    game.Edit("tables/waves.json", [&](nlohmann::json& j) {
        j["waveDatas"][0]["enemyWave"] = {{{"Type", "Enemy1"}, {"cycle", cycle}, {"Number", number}}};
    });
}

// A line counts once however often the text occurs in it.
int LinesWith(TestGame& game, const std::string& text) {
    int n = 0;
    for (const std::string& l : game.Scene().GetLog().Lines()) n += l.find(text) != std::string::npos;
    return n;
}

}  // namespace

TEST(WaveDirector, AFloodNeverPassesTheLiveEnemyBoundAndItsSpawnsWaitForRoom) {
    TestGame game;
    QuietWaves(game);
    SetTimeLimits(game, 5.f);
    FloodFirstWave(game, 100000, 0.01);
    SetLiveEnemyBound(game, 40);
    ASSERT_TRUE(game.Load());
    auto* waves = GetReference::EnemyManager();
    for (int frame = 0; frame < 60; ++frame) {
        game.Run(1);
        ASSERT_LE(waves->EnemyList().size(), 40u) << "frame " << frame;
    }
    EXPECT_EQ(waves->EnemyList().size(), 40u);
    // The first cycle leaves at most 99,960 waiting once 40 are alive, so more than 100,000 shows
    // that later cycles add to the queue.
    EXPECT_GT(waves->WaitingSpawns(), 100000) << "the line's spawns wait, counted";
    EXPECT_EQ(LinesWith(game, "Live enemies at the bound of 40"), 1) << "said once";

    // Room made by deaths is taken by the spawns that waited, the next frame.
    for (int i = 0; i < 10; ++i) waves->EnemyList()[static_cast<size_t>(i)]->InstantDeath();
    // No frame has run since the kills: the dead leave the list at once, while the waiting spawns
    // need the next frame.
    ASSERT_EQ(waves->EnemyList().size(), 30u);
    game.Run(1);
    EXPECT_EQ(waves->EnemyList().size(), 40u);

    // What waited belonged to its wave: the next starts with none.
    game.Run(5 * 60);
    // 361 frames are about 6 s against a limit of 5 s, enough for the flooded wave to end.
    EXPECT_GE(GetReference::OutGameVariables()->WaveNum, 1);
    EXPECT_EQ(waves->WaitingSpawns(), 0);
}

TEST(WaveDirector, ALineOfTheLargestNumberSpawnsUpToTheBound) {
    TestGame game;
    QuietWaves(game);
    FloodFirstWave(game, 2147483647, 0.5);
    ASSERT_TRUE(game.Load());
    // 40 frames are about 0.67 s, past the first cycle at 0.5 s and short of the second, so
    // exactly one line's number is in play.
    game.Run(40);
    auto* waves = GetReference::EnemyManager();
    EXPECT_EQ(waves->EnemyList().size(),
              static_cast<size_t>(Game::Ingame::Enemy::EnemyManager::kDefaultMaxLiveEnemies));
    // Everything above the bound is kept in the count, with no loss even at the largest int.
    EXPECT_EQ(waves->WaitingSpawns(), 2147483647 - waves->MaxLiveEnemies());
}

TEST(WaveDirector, ASpawnRateTheBoundCannotHoldIsWarnedOfAtLoad) {
    {
        TestGame shipped;
        ASSERT_TRUE(shipped.Load());
        // The message is built only when the check fails, so front() is called only on a list that
        // has an entry.
        EXPECT_TRUE(shipped.Session().Warnings().empty()) << shipped.Session().Warnings().front();
    }
    // 150 at once exceed a bound of 100 however long the cycle. 60 every 0.25 s come twice within
    // the half second an enemy lives at least, which makes 120. 100 every 0.5 s just reach the
    // bound, and that is not warned of.
    struct Case {
        int number;
        double cycle;
        bool warned;
    };
    // A bound of 100: enemies live half a second at least.
    for (const Case& c : {Case{150, 100.0, true}, Case{60, 0.25, true}, Case{100, 0.5, false}}) {
        TestGame game;
        FloodFirstWave(game, c.number, c.cycle);
        SetLiveEnemyBound(game, 100);
        ASSERT_TRUE(game.Load());
        const auto& warnings = game.Session().Warnings();
        // Has to be fatal, because the checks below index the first warning.
        ASSERT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.number << " every " << c.cycle;
        if (c.warned) {
            EXPECT_NE(warnings[0].find("tables/waves.json: waveDatas[0]"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("bound of 100"), std::string::npos) << warnings[0];
        }
    }
}
