// The runner's action files: what each line means, and every way a line can be wrong.
#include <gtest/gtest.h>

#include <string>

#include "app/common/ActionScript.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/TestGame.h"

namespace {

using app::Action;
using app::ActionScript;
using Game::Data::PerkType;
using Game::Data::StatType;

// Nine lines give seven actions: the remark and the empty line give none, yet both count towards
// the line numbers. The expected order is by time, so the last line of the text, at time 0, comes
// out first and "20 quit", the third line, comes out last.
TEST(ActionScript, ReadsEveryActionInTimeOrderKeepingTheFileOrderOfTies) {
    // One sample holds the loose forms a line may take: a remark after the action, a carriage
    // return before the newline, spaces in front and a tab between the words.
    const std::string text =
        "# a designer's script\n"
        "\n"
        "20 quit\n"
        "2.5 buy-stat AttackLevel   # the first thing\n"
        "10 buy-perk Penetrate\r\n"
        "12 fast\n"
        "12 sound off\n"
        "  14\tsound on\n"
        "0 buy-stat CriticalChanceLevel\n";
    std::string error;
    auto actions = ActionScript::Parse(text, "a.txt", error);
    ASSERT_TRUE(actions) << error;
    // Fatal, unlike the checks below, because they index up to a[6].
    ASSERT_EQ(actions->size(), 7u);
    const auto& a = *actions;
    EXPECT_EQ(a[0].kind, Action::Kind::BuyStat);
    EXPECT_EQ(a[0].stat, StatType::CriticalChanceLevel);
    // The number of the line in the file, not the place in the sorted list: what a message about
    // this action has to quote.
    EXPECT_EQ(a[0].line, 9);
    EXPECT_EQ(a[1].time, 2.5);
    EXPECT_EQ(a[1].stat, StatType::AttackLevel);
    // The kept text ends with the action's last word, so neither the remark nor the spaces before
    // it are in it.
    EXPECT_EQ(a[1].text, "2.5 buy-stat AttackLevel");
    EXPECT_EQ(a[2].kind, Action::Kind::BuyPerk);
    // This line ends in "\r\n"; were the carriage return kept as part of the last word, the name
    // would match no perk.
    EXPECT_EQ(a[2].perk, PerkType::Penetrate);
    EXPECT_EQ(a[3].kind, Action::Kind::Fast);
    EXPECT_EQ(a[4].kind, Action::Kind::Sound);
    EXPECT_FALSE(a[4].on);
    EXPECT_TRUE(a[5].on);
    EXPECT_EQ(a[6].kind, Action::Kind::Quit);
    EXPECT_EQ(a[6].time, 20.0);
}

// A file saved with a byte-order mark reads as one without; a mark anywhere
// else is still a stray character.
TEST(ActionScript, AByteOrderMarkAtTheStartIsNoPartOfTheFirstLine) {
    std::string error;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows: "\xBF1" would be read as one escape, too large for a char.
    auto actions = ActionScript::Parse("\xEF\xBB\xBF" "1 fast\n2 quit\n", "bom.txt", error);
    ASSERT_TRUE(actions) << error;
    ASSERT_EQ(actions->size(), 2u);
    EXPECT_EQ((*actions)[0].kind, Action::Kind::Fast);
    EXPECT_EQ((*actions)[0].text, "1 fast");
    EXPECT_FALSE(ActionScript::Parse("1 fast\n\xEF\xBB\xBF" "2 quit\n", "bom.txt", error));
    EXPECT_NE(error.find("bom.txt:2:"), std::string::npos) << error;
}

// Among the bad times are ones a plain number reader could let through: 1e999 is beyond a double,
// nan is no moment at all, and 3s is a number with a letter left over.
TEST(ActionScript, AMalformedLineIsRefusedWithItsNumber) {
    struct Case {
        const char* line;
        // Only a part of the message, so a case may stop before a list of names ends.
        const char* says;
    } cases[] = {
        {"buy-stat AttackLevel", "starts with its time"},
        {"-1 fast", "starts with its time"},
        {"1e999 fast", "starts with its time"},
        {"nan fast", "starts with its time"},
        {"3s fast", "starts with its time"},
        {"3", "followed by nothing"},
        {"3 buy-stat", "buy-stat takes one stat: AttackLevel, RangeLevel"},
        {"3 buy-stat Attack", "buy-stat takes one stat"},
        {"3 buy-stat attacklevel", "buy-stat takes one stat"},
        {"3 buy-stat AttackLevel RangeLevel", "buy-stat takes one stat"},
        {"3 buy-perk None", "buy-perk takes one perk: MutipleBullet"},
        {"3 buy-perk Ricochet", "buy-perk takes one perk"},
        {"3 sound", "sound takes on or off"},
        {"3 sound loud", "sound takes on or off"},
        {"3 fast please", "fast takes nothing more"},
        {"3 quit now", "quit takes nothing more"},
        {"3 jump", "unknown action 'jump'"},
        {"3 press", "press takes one button"},
        {"3 tap UI/A UI/B", "tap takes one button"},
        {"3 release stat:Attack", "stat:TYPE takes one of AttackLevel"},
        {"3 tap perk:None", "perk:TYPE takes one of MutipleBullet"},
        {"3 press /UI/FastButton", "joined by '/', from a root"},
        {"3 press UI//FastButton", "joined by '/', from a root"},
        {"3 press UI/", "joined by '/', from a root"},
        {"3 buy-mode x5", "buy-mode takes x1, x10 or max"},
        {"3 buy-mode", "buy-mode takes x1, x10 or max"},
        {"3 setting MusicVolume", "setting takes a name and a value; the names are BuyMode, MusicVolume"},
        {"3 setting MusicVolume 101", "MusicVolume takes a whole number from 0 to 100, not '101'"},
        {"3 setting Volume 10", "there is no setting 'Volume'"},
        {"3 setting ReducedEffects maybe", "ReducedEffects takes on or off"},
        {"3 export now.json", "export takes nothing more"},
        {"3 reset-progress all", "reset-progress takes nothing more"},
        {"3 scroll UI/Statistics", "scroll takes a panel's object path and a number of rows"},
        {"3 scroll UI/Statistics down", "scroll takes a panel's object path and a number of rows"},
        {"3 scroll UI/Statistics 1001", "from -1000 to 1000"},
        {"3 scroll UI/Statistics nan", "a number of rows"},
        {"3 scroll UI//Statistics 2", "joined by '/', from a root"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        // The bad line is always the third, after a good action and a remark and before another
        // good action. One bad line must therefore refuse the whole file, and the remark must have
        // been counted.
        auto actions = ActionScript::Parse(std::string("1 fast\n# fine so far\n") + c.line + "\n4 quit\n", "s.txt", error);
        EXPECT_FALSE(actions);
        // Searching backwards from position 0 can match only at the very start, so this checks a
        // prefix.
        EXPECT_EQ(error.rfind("s.txt:3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// Parsing keeps a button's name as it is written, path or shop row alike; whether such a button
// exists is asked later, by CheckButtons.
TEST(ActionScript, ButtonsAreNamedByPathOrByShopRow) {
    std::string error;
    auto actions = ActionScript::Parse("1 press stat:RangeLevel\n2.5 release stat:RangeLevel\n3 tap UI/Settings/Close\n"
                                       "4 tap perk:Electric\n",
                                       "b.txt", error);
    ASSERT_TRUE(actions) << error;
    ASSERT_EQ(actions->size(), 4u);
    const auto& a = *actions;
    EXPECT_EQ(a[0].kind, Action::Kind::Press);
    EXPECT_EQ(a[0].button, "stat:RangeLevel");
    EXPECT_EQ(a[1].kind, Action::Kind::Release);
    EXPECT_EQ(a[1].time, 2.5);
    EXPECT_EQ(a[2].kind, Action::Kind::Tap);
    EXPECT_EQ(a[2].button, "UI/Settings/Close");
    EXPECT_EQ(a[3].button, "perk:Electric");
}

TEST(ActionScript, TheShopsSwitchTheSettingsAndTheProgressButtons) {
    std::string error;
    auto actions = ActionScript::Parse("1 buy-mode max\n2 setting Notation engineering\n3 export\n4 import\n"
                                       "5 reset-progress\n6 scroll UI/Statistics -2.5\n",
                                       "p.txt", error);
    ASSERT_TRUE(actions) << error;
    ASSERT_EQ(actions->size(), 6u);
    const auto& a = *actions;
    EXPECT_EQ(a[0].kind, Action::Kind::BuyMode);
    // The action buy-mode fills the same name and value as a setting line does, under the
    // setting's own name, BuyMode.
    EXPECT_EQ(a[0].name, "BuyMode");
    EXPECT_EQ(a[0].value, "max");
    EXPECT_EQ(a[1].kind, Action::Kind::Setting);
    EXPECT_EQ(a[1].name, "Notation");
    EXPECT_EQ(a[1].value, "engineering");
    EXPECT_EQ(a[2].kind, Action::Kind::Export);
    EXPECT_EQ(a[3].kind, Action::Kind::Import);
    EXPECT_EQ(a[4].kind, Action::Kind::ResetProgress);
    EXPECT_EQ(a[5].kind, Action::Kind::Scroll);
    // A scroll keeps its panel's path in the field that holds a button's name for press, release
    // and tap.
    EXPECT_EQ(a[5].button, "UI/Statistics");
    // Rows may be negative and need not be whole. Exact comparison works because -2.5 has an exact
    // binary form.
    EXPECT_EQ(a[5].rows, -2.5);
}

TEST(ActionScript, AMissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(ActionScript::Load("/nonexistent/actions.txt", error));
    EXPECT_NE(error.find("/nonexistent/actions.txt"), std::string::npos) << error;
}

// Opening a pipe that has no writer would block, and /dev/zero never ends, so a Load that simply
// opened and read either one would hang this test instead of failing it.
TEST(ActionScript, OnlyARegularFileIsReadAndAPipeOrADeviceIsRefusedAtOnce) {
    namespace fs = std::filesystem;
    // Not const, because mkdtemp writes the folder's real name over the six X's in place.
    std::string pattern = (fs::temp_directory_path() / "idle-actions-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string pipe = pattern + "/actions";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // The second path is spelt as a std::string so that both list entries have one type, which the
    // loop needs to deduce the list.
    for (const std::string& path : {pipe, std::string("/dev/zero")}) {
        std::string error;
        EXPECT_FALSE(ActionScript::Load(path, error)) << path;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    // The overload with an error code does not throw on a file system error, so a failed clean-up
    // cannot fail the test.
    std::error_code ec;
    fs::remove_all(pattern, ec);
}

TEST(ActionScript, AHugeLineIsQuotedShort) {
    // Two characters, the 1 and the space, plus ten million: the 10000002 the message must give,
    // with the newline not counted.
    const std::string line = "1 " + std::string(10'000'000, 'x');
    std::string error;
    EXPECT_FALSE(ActionScript::Parse(line + "\n", "big.actions", error));
    // The limit covers the whole message, file name and line number included. On failure only the
    // first 400 characters are printed, so the test's own output stays short too.
    EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
    EXPECT_NE(error.find("big.actions:1:"), std::string::npos) << error;
    EXPECT_NE(error.find("(10000002 characters)"), std::string::npos) << error;
}

// A path can be well formed and still name nothing, or name an object of the wrong sort. That
// shows only against a loaded scene, so the game is loaded first.
TEST(ActionScript, ButtonsOfTheFileAreCheckedAgainstTheScene) {
    testing_support::TestGame game;
    ASSERT_TRUE(game.Load());
    struct Case {
        const char* text;
        const char* message;  // null: accepted
    };
    // In the second case the first line is good and the second is not, so the error must carry the
    // number of the action at fault, not of the first one.
    const Case cases[] = {
        {"1 tap UI/StatShopButton\n2 press stat:AttackLevel\n3 release perk:Stun\n", nullptr},
        {"1 tap UI/FastButton\n2 tap UI/NoSuchButton\n", "a.actions:2: there is no button UI/NoSuchButton"},
        {"1 press UI/Wave\n", "a.actions:1: the object UI/Wave is not a button"},
        {"1 scroll UI/Statistics 3\n2 scroll UI/StatPanel -1\n", nullptr},
        {"1 scroll UI/Wave 3\n", "a.actions:1: the object UI/Wave is not a panel that scrolls"},
        {"1 scroll UI/Nothing 3\n", "a.actions:1: there is no panel UI/Nothing in the scene"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto actions = ActionScript::Parse(c.text, "a.actions", error);
        // Every text here must parse, so that a refusal can come only from CheckButtons.
        ASSERT_TRUE(actions) << error;
        // True is expected exactly where the case has no message.
        EXPECT_EQ(ActionScript::CheckButtons(*actions, game.Scene(), "a.actions", error), c.message == nullptr)
            << c.text;
        // The guard is needed: a null message must not reach rfind, which reads it as a C string.
        if (c.message) {
            EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        }
    }
}

}  // namespace
