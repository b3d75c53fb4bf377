// The trace of a real game: waves, spawns, hits with the bullet option behind
// them, kills with their cause and pay, and purchases, as the game runs them.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/Core/GameTrace.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "host/scene/Scene.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/Util/GetReference.h"
#include "tests/support/FightHelpers.h"
#include "tests/support/TestGame.h"

namespace {

using Game::Data::PerkType;
using Game::Data::StatType;
using Game::OutGame::PurchaseResult;
using Game::OutGame::ShopPurchase;
using Game::Util::GetReference;
using nlohmann::json;

class TracedGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.Load());
        game_.Scene().Service<Game::GameTrace>().SetSink([this](const std::string& l) { events_.push_back(json::parse(l)); });
        game_.Session().StartUp();
    }
    std::vector<json> Events(const std::string& name) const {
        std::vector<json> out;
        for (const auto& e : events_)
            if (e["event"] == name) out.push_back(e);
        return out;
    }

    testing_support::TestGame game_;
    std::vector<json> events_;
};

TEST(GameTraceOff, NoSinkNoTrace) {
    {
        // Neither a sink nor an observer: the hooks find no trace at all.
        host::Scene bare;
        EXPECT_EQ(Game::GameTrace::Of(bare), nullptr);
    }
    testing_support::TestGame game;
    ASSERT_TRUE(game.Load());
    // The game's statistics observe the hooks; lines are written only with a sink.
    auto& trace = game.Scene().Service<Game::GameTrace>();
    EXPECT_EQ(Game::GameTrace::Of(game.Scene()), &trace);
    EXPECT_FALSE(trace.On());
    int lines = 0;
    trace.SetSink([&](const std::string&) { ++lines; });
    EXPECT_TRUE(trace.On());
    trace.WaveStarted(3);
    trace.SetSink({});
    trace.WaveStarted(4);
    EXPECT_EQ(lines, 1);
}

TEST_F(TracedGame, AWaveOfFightingIsToldEventByEvent) {
    auto& vars = *GetReference::OutGameVariables();
    const double coinsAtStart = vars.Coin;
    // Every bullet option at once: two ricochets, bleeding, the shock and instant kills.
    for (PerkType p : {PerkType::Dobitan, PerkType::Dobitan, PerkType::DotDamage, PerkType::Electric,
                       PerkType::InstantDeath})
        vars.ApplyPerk(p);
    EXPECT_EQ(ShopPurchase::BuyStat(StatType::AttackLevel, nullptr), PurchaseResult::Bought);
    game_.Run(61 * 60);  // the first wave to its end and a moment of the next

    const auto started = Events("wave-started");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0]["wave"], 0);
    EXPECT_EQ(started[1]["wave"], 1);
    EXPECT_EQ(started[1]["shown"], 2);
    ASSERT_EQ(Events("wave-cleared").size(), 1u);
    EXPECT_EQ(Events("wave-cleared")[0]["wave"], 0);
    EXPECT_EQ(Events("enemy-spawned").size(),
              static_cast<size_t>(std::count_if(game_.Scene().GetLog().Lines().begin(),
                                                game_.Scene().GetLog().Lines().end(),
                                                [](const std::string& l) { return l.rfind("Init enemy : ", 0) == 0; })));

    std::set<std::string> options;
    for (const auto& h : Events("hit")) options.insert(h["option"].get<std::string>());
    for (const char* o : {"bullet", "ricochet", "bleeding", "electric", "instant-kill"})
        EXPECT_TRUE(options.count(o)) << o << " hits are told";

    // Every kill pays what the trace says, and the coin total adds up.
    double paid = 0;
    std::map<std::string, int> how;
    for (const auto& k : Events("enemy-killed")) {
        paid += k["reward"].get<double>();
        ++how[k["how"].get<std::string>()];
    }
    const auto& enemies = *GetReference::EnemyManager();
    EXPECT_EQ(static_cast<uint64_t>(Events("enemy-killed").size()), enemies.Kills() + enemies.ClearedOnWaveEnd());
    EXPECT_EQ(static_cast<uint64_t>(how["wave-clear"]), enemies.ClearedOnWaveEnd());
    EXPECT_GT(how["instant-kill"], 0);
    const auto purchases = Events("purchase-made");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["what"], "AttackLevel");
    EXPECT_EQ(purchases[0]["level"], 2);
    EXPECT_NEAR(vars.Coin, coinsAtStart + paid - purchases[0]["price"].get<double>(), 1e-6);
}

TEST_F(TracedGame, ARefusedPurchaseAndALostWaveAreToldToo) {
    EXPECT_EQ(ShopPurchase::BuyPerk(PerkType::Electric, nullptr), PurchaseResult::Locked);
    GetReference::OutGameVariables()->Coin = 0;
    EXPECT_EQ(ShopPurchase::BuyStat(StatType::RangeLevel, nullptr), PurchaseResult::TooFewCoins);
    const auto refused = Events("purchase-refused");
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0]["what"], "Electric");
    EXPECT_EQ(refused[0]["reason"], "locked");
    EXPECT_EQ(refused[1]["kind"], "stat");
    EXPECT_EQ(refused[1]["reason"], "too few coins");
    EXPECT_EQ(refused[1]["level"], 1);

    GetReference::OutGameVariables()->WaveNum = 3;
    GetReference::PlayerManager()->OnDead().Invoke();  // fifty at the defence line
    const auto lost = Events("wave-lost");
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0]["wave"], 3);
    EXPECT_EQ(Events("wave-started").back()["wave"], 2);
}

}  // namespace
