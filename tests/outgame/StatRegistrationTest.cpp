// A stat added through its registration alone: its table file is loaded, the
// shop sells it, the save keeps it and the state report tells it, with no
// other edit anywhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/common/StateReport.h"
#include "game/Core/DataManager.h"
#include "game/Data/StatRegistry.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/SaveData.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/Util/GetReference.h"
#include "tests/support/TestGame.h"

namespace {

using Game::Data::StatKind;
using Game::Data::StatRegistry;
using Game::Data::StatType;
using Game::OutGame::PurchaseResult;
using Game::OutGame::ShopPurchase;
using Game::OutGame::Save::SaveData;
using Game::Util::GetReference;
using nlohmann::json;

// A value no shipped stat uses (4 is the hole in the shipped numbering).
constexpr StatType kShield = static_cast<StatType>(9);

class AddedStat : public testing::Test {
protected:
    AddedStat()
        : added({kShield, "ShieldLevel", "tables/stats/shield.json", 1, 2, " hp", StatKind::Range::NotNegative,
                 true}) {}

    // The new stat's table: the attack table's prices under its own name and values.
    void WriteTable() {
        namespace fs = std::filesystem;
        fs::copy_file(game.ContentDir() / "tables/stats/attack.json", game.ContentDir() / "tables/stats/shield.json");
        game.Edit("tables/stats/shield.json", [](json& t) {
            t["statName"] = "Shield";
            t["type"] = "ShieldLevel";
            for (std::size_t i = 0; i < t["statDatas"].size(); ++i)
                t["statDatas"][i]["Stat"] = 0.25 * static_cast<double>(i);
        });
    }

    StatRegistry::ScopedAddition added;
    testing_support::TestGame game;
};

TEST_F(AddedStat, IsSoldSavedAndReportedLikeTheShippedFive) {
    WriteTable();
    ASSERT_TRUE(game.Load());
    game.Session().StartUp();
    auto& vars = *GetReference::OutGameVariables();
    vars.Coin = 10000;
    ASSERT_EQ(ShopPurchase::BuyStat(kShield, nullptr), PurchaseResult::Bought);
    game.Run(2);

    const json report = json::parse(app::StateReportJson());
    EXPECT_EQ(report["StatLevels"]["ShieldLevel"], 2);
    ASSERT_EQ(report["StatLevels"].size(), 6u);
    const json& shop = report["Interface"]["StatShop"];
    ASSERT_EQ(shop.size(), 6u) << shop.dump();
    EXPECT_EQ(shop[5]["Type"], "ShieldLevel") << "rows follow the registration order";
    EXPECT_EQ(shop[5]["Name"], "Shield");
    // Level 3 reads the third row, 0.5, shown with the registered decimals and suffix.
    EXPECT_EQ(GetReference::DataManager()->GetStatTextOf(kShield, 3), "0.50 hp");

    // The level is a field of the save's "Stat" record, after the shipped five.
    SaveData saved;
    saved.Init(vars, {});
    const std::string text = saved.ToJson();
    EXPECT_NE(text.find(R"("CriticalDamageLevel":1,"ShieldLevel":2,"PerkTypes")"), std::string::npos) << text;
    SaveData read;
    std::string error;
    ASSERT_TRUE(SaveData::FromJson(text, read, error)) << error;
    EXPECT_EQ(read.Stat.Level(kShield), 2);
}

TEST_F(AddedStat, HasItsTableCheckedAtLoadByItsRegisteredRange) {
    WriteTable();
    game.Edit("tables/stats/shield.json", [](json& t) { t["statDatas"][3]["Stat"] = -1.0; });
    const auto errors = game.LoadErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("statDatas[3].Stat"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("must not be negative for ShieldLevel"), std::string::npos) << errors[0];
}

TEST(StatRegistration, ASaveFromBeforeAStatExistedLoadsItAtItsFirstLevel) {
    const std::string before =
        R"({"SoundOn":true,"Coin":5,"Gem":1,"WaveNum":0,"ClearedWave":0,)"
        R"("Stat":{"MaxHealthLevel":1,"AttackLevel":3,"RangeLevel":1,"FireDelayLevel":1,)"
        R"("CriticalChanceLevel":1,"CriticalDamageLevel":1,"PerkTypes":[]},"Types":[],"Levels":[]})";
    StatRegistry::ScopedAddition optional({kShield, "ShieldLevel", "tables/stats/shield.json", 0, 0, "",
                                           StatKind::Range::Any, true});
    SaveData read;
    std::string error;
    ASSERT_TRUE(SaveData::FromJson(before, read, error)) << error;
    EXPECT_EQ(read.Stat.Level(StatType::AttackLevel), 3);
    EXPECT_EQ(read.Stat.Level(kShield), 1);

    // A shipped stat's level is never optional: without it the file is not a save.
    std::string noAttack = before;
    noAttack.erase(noAttack.find(R"("AttackLevel":3,)"), std::string(R"("AttackLevel":3,)").size());
    EXPECT_FALSE(SaveData::FromJson(noAttack, read, error));
    EXPECT_NE(error.find("\"AttackLevel\" is missing"), std::string::npos) << error;
}

}  // namespace
