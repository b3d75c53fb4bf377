// The perk panel's texts at the first, a middle and the last level of every
// perk, from the shipped content, and the checks on the authored texts.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/common/GameSession.h"
#include "game/Core/DataManager.h"
#include "game/Ingame/Perk/Effect/Electric.h"
#include "game/Util/GetReference.h"
#include "tests/perk/PerkGame.h"

namespace {

using Game::Data::PerkType;
using Game::Util::GetReference;

// The gap between the current value and what follows it. The texts are compared exactly, so the
// number of spaces is part of the expectation.
const std::string k16(16, ' ');

// The text below the last level: a heading, the current value, and the value of the next level in
// green.
std::string Next(const std::string& head, const std::string& a, const std::string& b) {
    return head + "\n" + a + k16 + "<color=green>" + b + "</color>";
}
// The text at the last level, which has no next value. The gap can be set because one perk's text
// uses another width.
std::string Max(const std::string& head, const std::string& a, int spaces = 16) {
    return head + "\n" + a + std::string(static_cast<size_t>(spaces), ' ') + "<color=yellow>MAX</color>";
}

struct TextCase {
    PerkType type;
    int level;
    std::string text;
};

class PerkText : public perk_test::PerkGame {
protected:
    void SetUp() override { Start(); }
};

}  // namespace

// The expected values follow the shipped variables, which some perks convert first: knock-back 5
// is shown as 50%, and a hop variable of 15 as 1.5. The last level of each perk must switch to the
// maximum text.
TEST_F(PerkText, EveryPerkAtItsFirstAMiddleAndItsLastLevel) {
    const std::vector<TextCase> cases = {
        {PerkType::Penetrate, 1, Next("Count Increase", "1", "2")},
        {PerkType::Penetrate, 3, Next("Count Increase", "3", "4")},
        {PerkType::Penetrate, 5, Max("Count Increase", "5")},
        {PerkType::Dobitan, 1, Next("Recoil Count", "1", "2")},
        {PerkType::Dobitan, 2, Next("Recoil Count", "2", "3")},
        {PerkType::Dobitan, 4, Max("Recoil Count", "4")},
        // Knock-back shows ten times its variable, as a percentage.
        {PerkType::KnockBack, 1, Next("Knockback Amount", "50%", "80%")},
        {PerkType::KnockBack, 3, Next("Knockback Amount", "110%", "140%")},
        {PerkType::KnockBack, 5, Max("Knockback Amount", "170%")},
        {PerkType::MutipleBullet, 1, Next("Number Of Bullets", "2", "3")},
        {PerkType::MutipleBullet, 2, Next("Number Of Bullets", "3", "4")},
        {PerkType::MutipleBullet, 4, Max("Number Of Bullets", "5")},
        {PerkType::Stun, 1, Next("Paralysis Probability", "5%", "10%")},
        {PerkType::Stun, 3, Next("Paralysis Probability", "15%", "20%")},
        {PerkType::Stun, 5, Max("Paralysis Probability", "25%")},
        {PerkType::DotDamage, 1, Next("Bleeding Damage", "1%", "2%")},
        {PerkType::DotDamage, 2, Next("Bleeding Damage", "2%", "3%")},
        {PerkType::DotDamage, 3, Max("Bleeding Damage", "3%")},
        // The hop distance in units, one decimal at most; the MAX has 17 spaces before it.
        {PerkType::Electric, 1, Next("Shock Range", "1.5", "2")},
        {PerkType::Electric, 2, Next("Shock Range", "2", "2.5")},
        {PerkType::Electric, 4, Max("Shock Range", "3", 17)},
        {PerkType::InstantDeath, 1, Next("Instant Kill Probability", "2%", "4%")},
        {PerkType::InstantDeath, 3, Next("Instant Kill Probability", "6%", "8%")},
        {PerkType::InstantDeath, 5, Max("Instant Kill Probability", "10%")},
    };
    // The level is passed in, so no perk has to be held to read its text.
    const Game::DataManager& data = *GetReference::DataManager();
    for (const TextCase& c : cases)
        EXPECT_EQ(data.FindPerkTextOf(c.type, c.level), c.text) << Game::Data::NameOf(c.type) << " " << c.level;
}

// Level 0 shows what a first purchase would bring, with the value of level 1 as the next one. Past
// the last level, as with Stun 6, and for None there is nothing to show, and the answer is an
// empty string.
TEST_F(PerkText, BeforeTheFirstLevelAndBeyondTheLast) {
    const Game::DataManager& data = *GetReference::DataManager();
    // Not taken yet: the current value is 0, which the hop distance writes as nothing.
    EXPECT_EQ(data.FindPerkTextOf(PerkType::Electric, 0), Next("Shock Range", "", "1.5"));
    EXPECT_EQ(data.FindPerkTextOf(PerkType::Stun, 0), Next("Paralysis Probability", "0%", "5%"));
    EXPECT_EQ(data.FindPerkTextOf(PerkType::Stun, 6), "");
    EXPECT_EQ(data.FindPerkTextOf(PerkType::None, 1), "");
}

// The variable counts tenths. A fraction of zero is dropped, so 20 gives 2, and so is a leading
// zero, so 5 gives .5; 0 therefore leaves no digit at all. The sign stays in front, so -5 gives
// -.5.
TEST(PerkHopDistance, IsWrittenInTenthsWithoutNeedlessDigits) {
    using Game::Ingame::Perk::Electric;
    EXPECT_EQ(Electric::ShowHopDistance(15), "1.5");
    EXPECT_EQ(Electric::ShowHopDistance(20), "2");
    EXPECT_EQ(Electric::ShowHopDistance(5), ".5");
    EXPECT_EQ(Electric::ShowHopDistance(0), "");
    EXPECT_EQ(Electric::ShowHopDistance(123), "12.3");
    EXPECT_EQ(Electric::ShowHopDistance(-5), "-.5");
}

namespace {

// The errors of loading the shipped content after `edit` changed its scene.
std::vector<std::string> LoadErrors(const std::function<void(nlohmann::json& perks)>& edit) {
    // Supplies the edited content, the directories and the clock, but is not loaded itself. It is
    // declared before the session and so outlives it.
    testing_support::TestGame game;
    // The edit receives the scene object named Perks, whose components are the perks and their
    // manager.
    game.Edit("scene.json", [&](nlohmann::json& scene) {
        for (auto& o : scene["objects"])
            if (o["name"] == "Perks") edit(o);
    });
    app::GameSession session;
    app::SessionOptions o;
    o.contentDir = game.ContentDir().string();
    o.dataDir = game.DataDir().string();
    o.clock = game.Clock();
    std::vector<std::string> errors;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_FALSE(session.Load(o, errors));
    return errors;
}

// Both parts must occur in the same error. Found in two different errors, they would not show that
// the message belongs to the place it names.
bool Mentions(const std::vector<std::string>& errors, const std::string& a, const std::string& b) {
    for (const auto& e : errors)
        if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) return true;
    return false;
}

// Returns a reference into the scene's JSON, so callers change the content in place. A missing
// component throws, because there is nothing a reference could refer to and the test's edit would
// be pointless.
nlohmann::json& FindComponent(nlohmann::json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no " + type);
}

}  // namespace

// The replacement text keeps {0} but lacks {1}, so the player could not see what the next level
// brings. The error has to name the file, the component and the field.
TEST(PerkTextContent, AnUpgradeTextWithoutTheNextValueIsRefused) {
    auto errors = LoadErrors([](nlohmann::json& perks) { FindComponent(perks, "Stun")["upgradeText"] = "Stun {0}"; });
    EXPECT_TRUE(Mentions(errors, "scene.json", "(Stun).upgradeText: must show the current value {0} and the next value {1}"));
}

// The two texts break opposite rules: one shows a next value that does not exist at the last
// level, the other leaves out the current value. Both errors are expected from a single load, so
// checking must go on after the first one.
TEST(PerkTextContent, AMaximumTextWithANextValueOrWithoutAnyIsRefused) {
    auto errors = LoadErrors([](nlohmann::json& perks) {
        FindComponent(perks, "Dobitan")["maxText"] = "{0} then {1}";
        FindComponent(perks, "Electric")["maxText"] = "MAX";
    });
    EXPECT_TRUE(Mentions(errors, "(Dobitan).maxText", "has no next value {1}"));
    EXPECT_TRUE(Mentions(errors, "(Electric).maxText", "must show the current value {0}"));
}

// Removes a field from one perk and another perk's whole component. The missing component cannot
// report itself, so that error is expected from the PerkManager, under the name of the perk it
// lacks.
TEST(PerkTextContent, AMissingTextOrPerkObjectIsNamed) {
    auto errors = LoadErrors([](nlohmann::json& perks) {
        FindComponent(perks, "KnockBack").erase("maxText");
        // Has to be a reference, or the erasing would change a copy and leave the scene complete.
        auto& list = perks["components"];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]["type"] == "InstantDeath") list.erase(i);
    });
    EXPECT_TRUE(Mentions(errors, "(KnockBack).maxText", "is missing"));
    EXPECT_TRUE(Mentions(errors, "(PerkManager).InstantDeath", "has no InstantDeath"));
}
