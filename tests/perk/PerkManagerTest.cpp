// Unlocking and the order of the two perk lists, level 0, and the perks a
// save holds put into force at the start of play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Gun/GunBase.h"
#include "game/Ingame/Gun/ShotGun.h"
#include "game/Ingame/Perk/PerkBase.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Core/EventManager.h"
#include "game/Util/GetReference.h"
#include "tests/perk/PerkGame.h"

namespace {

namespace fs = std::filesystem;
using Game::Data::PerkType;
using Game::Util::GetReference;
using Types = std::vector<PerkType>;

// Has no SetUp, because some tests must change the content or the save before the game loads; each
// one calls Start itself.
class PerkLists : public perk_test::PerkGame {};

}  // namespace

// The order matters as much as the members: both lists follow the perk table, and later unlocks
// are appended to the displayed one.
TEST_F(PerkLists, StartFromTheAuthoredFlagsInTableOrder) {
    Start();
    EXPECT_EQ(Perks().DisplayPerkList(), (Types{PerkType::Penetrate, PerkType::Dobitan, PerkType::KnockBack}));
    EXPECT_EQ(Perks().LockedPerkList(), (Types{PerkType::MutipleBullet, PerkType::Stun, PerkType::DotDamage,
                                               PerkType::Electric, PerkType::InstantDeath}));
    // Compares addresses: others are handed the manager's own list and not a copy, so they see
    // unlocks as they happen.
    EXPECT_EQ(GetReference::DisplayPerkTypes(), &Perks().DisplayPerkList());
}

// Holding level 3 directly must also unlock what level 2 names, as if the levels had been bought
// one by one. The displayed list grows in the order the unlocks happen, so DotDamage comes before
// Stun although the table has them the other way round; the locked list keeps its order and closes
// the gap.
TEST_F(PerkLists, ALevelUnlocksWhatItAndTheLevelsBelowItNameInTheOrderReached) {
    Start();
    Hold(PerkType::Dobitan, 3);  // level 2 names DotDamage
    Hold(PerkType::KnockBack, 1);  // names Stun
    EXPECT_EQ(Perks().DisplayPerkList(), (Types{PerkType::Penetrate, PerkType::Dobitan, PerkType::KnockBack,
                                                PerkType::DotDamage, PerkType::Stun}));
    EXPECT_EQ(Perks().LockedPerkList(), (Types{PerkType::MutipleBullet, PerkType::Electric, PerkType::InstantDeath}));

    // Lower levels again, or a second perk naming the same type: nothing moves.
    Hold(PerkType::Dobitan, 1);
    // Stun 2 moves Electric across, and DotDamage 2 then finds it unlocked already and must not
    // add it a second time.
    Hold(PerkType::Stun, 2);      // names Electric
    Hold(PerkType::DotDamage, 2); // names Electric too
    Hold(PerkType::Stun, 3);
    EXPECT_EQ(Perks().DisplayPerkList(), (Types{PerkType::Penetrate, PerkType::Dobitan, PerkType::KnockBack,
                                                PerkType::DotDamage, PerkType::Stun, PerkType::Electric}));
    EXPECT_EQ(Perks().LockedPerkList(), (Types{PerkType::MutipleBullet, PerkType::InstantDeath}));
}

// Level 1 of Penetrate is made to name one perk that is displayed from the start and one that is
// locked. KnockBack must stay where it is, and just Electric is appended.
TEST_F(PerkLists, ATypeUnlockedByItsFlagIsNotAddedAgainByALevel) {
    Start([](testing_support::TestGame& g) {
        g.Edit("tables/perks.json", [](nlohmann::json& j) {
            for (auto& p : j["perkDatas"])
                if (p["type"] == "Penetrate") p["perkLevels"][0]["UnlockPerks"] = {"KnockBack", "Electric"};
        });
    });
    Hold(PerkType::Penetrate, 1);
    EXPECT_EQ(Perks().DisplayPerkList(), (Types{PerkType::Penetrate, PerkType::Dobitan, PerkType::KnockBack,
                                                PerkType::Electric}));
}

// Level 0 stands for a perk not taken. Each effect an application can have is checked for absence:
// no recorded level, no listener, no new gun and no unlock.
TEST_F(PerkLists, LevelZeroDoesNothingAtAll) {
    Start();
    const size_t listeners = GetReference::EventManager()->OnEnemyAttacked->ListenerCount();
    // Calls the manager directly and not through Hold, so that the level 0 reaches ApplyPerk
    // without the held levels being touched.
    Perks().ApplyPerk(PerkType::Penetrate, 0);
    Perks().ApplyPerk(PerkType::MutipleBullet, 0);
    EXPECT_EQ(Perks().AppliedLevelOf(PerkType::Penetrate), 0);
    EXPECT_EQ(GetReference::EventManager()->OnEnemyAttacked->ListenerCount(), listeners);
    EXPECT_EQ(dynamic_cast<Game::Ingame::Gun::ShotGun*>(&Gun()), nullptr);
    // Five perks are locked at the start, so the same number shows that nothing has been unlocked.
    EXPECT_EQ(Perks().LockedPerkList().size(), 5u);
}

TEST_F(PerkLists, EveryPerkTypeHasItsOwnPerkObject) {
    Start();
    // Walks the enum itself, so a perk type added later is covered without a change here. The
    // PerkType{} argument just tells the function which enum to list.
    for (const auto& entry : Game::Data::EnumEntries(PerkType{})) {
        auto* script = Perks().ScriptOf(entry.value);
        // None is the one entry that stands for no perk and must have no object.
        if (entry.value == PerkType::None) {
            EXPECT_EQ(script, nullptr);
            continue;
        }
        ASSERT_NE(script, nullptr) << entry.name;
        EXPECT_EQ(script->Type(), entry.value);
        // The object's own type name has to match the enum's spelling.
        EXPECT_EQ(script->TypeName(), entry.name);
    }
}

// The save is put in place inside the edit, which runs before the load, so the game meets it as it
// would meet a player's own file. No perk is applied by hand afterwards; whatever works has come
// from the save.
TEST_F(PerkLists, PerksHeldInTheSaveWorkInPlayFromTheStart) {
    Start([](testing_support::TestGame& g) {
        fs::copy(std::string(IDLE_TEST_FIXTURES) + "/saves/played", g.DataDir(), fs::copy_options::recursive);
        const fs::path file = g.DataDir() / "saves" / "saveData.json";
        nlohmann::json save = nlohmann::json::parse(std::ifstream(file));
        // Shotgun 1, piercing 2, knock-back 1, electric 1, stun 2.
        save["Types"] = {101, 102, 103, 105, 106};
        // Runs parallel to the types above: the level at each index belongs to the type at the
        // same index, so the last pair, 106 and 2, is stun at level 2.
        save["Levels"] = {1, 2, 1, 1, 2};
        // The temporary stream is closed at the end of this statement, so the file is completely
        // written before the game reads it.
        std::ofstream(file) << save.dump();
    });
    // Makes sure the save was really read, so that a failure below points at applying the perks
    // and not at loading them.
    ASSERT_EQ(Vars().FindLevelOfPerk(PerkType::Stun), 2);
    ASSERT_NE(dynamic_cast<Game::Ingame::Gun::ShotGun*>(&Gun()), nullptr);
    // The stun reached the shotgun, which was made first.
    EXPECT_TRUE(Gun().Option().AllowStun);
    EXPECT_EQ(Gun().Option().StunChance, 10);
    // The three perks unlocked by their flags come first, followed by those the saved levels
    // unlock; Stun is named by knock-back 1 and Electric by stun 2.
    EXPECT_EQ(Perks().DisplayPerkList(),
              (Types{PerkType::Penetrate, PerkType::Dobitan, PerkType::KnockBack, PerkType::MutipleBullet,
                     PerkType::Stun, PerkType::Electric}));

    auto& enemy = EnemyAt("Target", {30.f, 0, 0});
    // Waits out the invincible arrival, so that the shock can land as a real hit.
    PastArrival();
    BulletHits(enemy);
    EXPECT_EQ(Lines("Apply Electric Effect to Target - from Target"), 1);
    // The shock was an enemy hit: the listener perks wrote their options.
    EXPECT_TRUE(Gun().Option().AllowPenetrate);
    // The values are those of the saved levels: piercing 2 gives a count of 2, and knock-back 1 a
    // distance of 5.
    EXPECT_EQ(Gun().Option().PenetrateCount, 2);
    EXPECT_EQ(Gun().Option().KnockBackDistance, 5.f);
}
