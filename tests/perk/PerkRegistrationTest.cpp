// A perk added through its registration alone: its effect class, its row in
// the perk registry and its content (the perk table's row, the effect's texts,
// the perk manager's field). The component registry, the perk manager, the
// shop, the save and the state report need no edit of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/common/StateReport.h"
#include "game/Ingame/Perk/PerkBase.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/Ingame/Perk/PerkRegistry.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/SaveData.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/Util/GetReference.h"
#include "tests/support/TestGame.h"

namespace {

using Game::Data::PerkType;
using Game::Ingame::Perk::PerkBase;
using Game::Ingame::Perk::PerkKindOf;
using Game::Ingame::Perk::PerkRegistry;
using Game::OutGame::PurchaseResult;
using Game::OutGame::ShopPurchase;
using Game::OutGame::Save::SaveData;
using Game::Util::GetReference;
using nlohmann::json;

// Adds a ninth perk to the registry for the length of a test, writes matching content into the
// test game, and follows the perk through load, purchase, effect, state report and save. The
// registration is in place before the game exists, and WriteContent has to run before the load
// that reads it. A second test leaves out the manager's field and expects the load to refuse the
// content. The number 109 is also what the save test looks for among the saved types.
constexpr PerkType kShield = static_cast<PerkType>(109);

// The ninth perk: it counts the times it is put into force.
class Shield : public host::ComponentOf<Shield, PerkBase> {
public:
    static constexpr std::string_view kTypeName = "Shield";

    // Counts instead of changing the game, so a perk put into force twice shows up as 2.
    void PerkEffect() override { ++applied; }
    std::string PerkDescription(int level) const override { return DescribeLevel(level, ShowPlain); }
    PerkType Type() const override { return kShield; }

    int applied = 0;
};

// The first object of the scene file named `name`, at any depth.
json* ObjectNamed(json& node, const std::string& name) {
    // The object test comes first because value() throws on other kinds of node; an object without
    // a name compares as the empty string.
    if (node.is_object() && node.value("name", "") == name) return &node;
    // Depth first, through arrays and objects alike. The pointer returned leads into the caller's
    // own tree, so edits through it change the document.
    if (node.is_structured())
        for (auto& child : node)
            if (json* found = ObjectNamed(child, name)) return found;
    return nullptr;
}

class AddedPerk : public testing::Test {
protected:
    AddedPerk() : added(PerkKindOf<Shield>(kShield)) {}

    // The perk's content; `withField` false leaves the manager's field out.
    void WriteContent(bool withField) {
        game.Edit("tables/perks.json", [](json& t) {
            // A copy of the first row brings along each setting that isn't replaced below.
            json row = t["perkDatas"][0];
            row["perkName"] = "Shield Wall";
            row["type"] = "Shield";
            row["perkScript"] = "Shield";
            // Emptied so that buying Shield doesn't also unlock the perks that the copied row
            // unlocks.
            for (auto& level : row["perkLevels"]) level["UnlockPerks"] = json::array();
            // On sale from the start; a locked perk would be refused before its effect ran.
            row["isUnlocked"] = true;
            t["perkDatas"].push_back(row);
        });
        game.Edit("scene.json", [withField](json& scene) {
            json* perks = ObjectNamed(scene, "Perks");
            ASSERT_NE(perks, nullptr);
            // The loop edits the existing components only. The new one is appended after it, since
            // growing the array during the loop would invalidate its iterators.
            for (auto& c : (*perks)["components"])
                if (c["type"] == "PerkManager" && withField) c["Shield"] = ".";
            (*perks)["components"].push_back({{"type", "Shield"},
                                              {"upgradeText", "Shield\n{0}  <color=green>{1}</color>"},
                                              {"maxText", "Shield\n{0}  <color=yellow>MAX</color>"}});
        });
    }

    // Declared before the game, so it is constructed first and destroyed last: the registration
    // outlives the game that uses it.
    PerkRegistry::ScopedAddition added;
    testing_support::TestGame game;
};

TEST_F(AddedPerk, IsOfferedBoughtAppliedSavedAndReported) {
    WriteContent(true);
    ASSERT_TRUE(game.Load());
    game.Session().StartUp();
    // The cast gives null both for a missing script and for one of another class, so the one check
    // covers both.
    auto* shield = dynamic_cast<Shield*>(GetReference::PerkManager()->ScriptOf(kShield));
    ASSERT_NE(shield, nullptr) << "the manager's field reached the perk object";

    auto& vars = *GetReference::OutGameVariables();
    vars.Gem = 10;
    ASSERT_EQ(ShopPurchase::BuyPerk(kShield, nullptr), PurchaseResult::Bought);
    // Exactly 1 means that starting up at level 0 didn't apply the perk and the purchase applied
    // it once.
    EXPECT_EQ(shield->applied, 1);
    game.Run(2);

    const json report = json::parse(app::StateReportJson());
    EXPECT_EQ(report["PerkLevels"]["Shield"], 1);
    const json& offered = report["UnlockedPerks"];
    // Whole JSON objects are compared, so the entry must have these two keys and no others.
    EXPECT_NE(std::find(offered.begin(), offered.end(), json{{"Perk", "Shield"}, {"Level", 1}}), offered.end())
        << offered.dump();
    const json& shop = report["Interface"]["PerkShop"];
    EXPECT_TRUE(std::any_of(shop.begin(), shop.end(),
                            [](const json& row) { return row["Type"] == "Shield" && row["Name"] == "Shield Wall"; }))
        << shop.dump();

    SaveData saved;
    saved.Init(vars, {});
    const json file = json::parse(saved.ToJson());
    const json& types = file["Types"];
    // Types and Levels run in parallel: the place of 109 in the first is the place of its level in
    // the second.
    const auto at = std::find(types.begin(), types.end(), 109);
    ASSERT_NE(at, types.end()) << file.dump();
    EXPECT_EQ(file["Levels"][static_cast<std::size_t>(at - types.begin())], 1);
}

TEST_F(AddedPerk, WithoutTheManagersFieldTheContentIsRefusedNamingIt) {
    WriteContent(false);
    const auto errors = game.LoadErrors();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
        // One and the same message must name both the manager and the field.
        return e.find("PerkManager") != std::string::npos && e.find("Shield") != std::string::npos;
    })) << ::testing::PrintToString(errors);
}

}  // namespace
