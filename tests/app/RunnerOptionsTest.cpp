/*
 * Checks how the runner's command line becomes options, and what is refused before a run begins.
 * ParseRunnerOptions gives the options, or nothing and an error that names the flag.
 * CheckRunnerTargets and CheckOutputs take such options further and look at the file system: the
 * first asks whether the targets can be written, the second whether an output would fall on an
 * input, on the game's own files or on another output. The tests of these two build a scratch
 * folder each and remove it at the end, while the parsing tests need no files.
 */
#include "app/common/RunnerOptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using app::ParseRunnerOptions;

// The seconds are divided by the frame time and rounded to the nearest whole frame, and --frames
// gives the number directly.
TEST(RunnerOptions, TheRunLengthComesFromFramesOrSecondsOverTheFrameTime) {
    struct Case {
        std::vector<std::string> args;
        uint64_t frames;
    };
    // At the default frame time 62 s are 62 x 60 = 3'720 frames. Zero is a good value for
    // --frames, though not for --seconds, and the tiny frame time passes because the frames are
    // given and nothing is divided by it.
    const Case cases[] = {
        {{}, 36'000},  // the default 600 s at 1/60
        {{"--frames", "0"}, 0},
        {{"--frames", "7"}, 7},
        {{"--frames", std::to_string(app::kMaxRunFrames)}, app::kMaxRunFrames},
        {{"--seconds", "62"}, 3'720},
        {{"--seconds", "1", "--dt", "0.3"}, 3},     // 3.33 rounds down
        {{"--dt", "0.3", "--seconds", "1"}, 3},     // in either order
        {{"--seconds", "0.6", "--dt", "1"}, 1},     // rounds up to one frame
        {{"--dt", "1e-30", "--frames", "5"}, 5},
    };
    for (const Case& c : cases) {
        std::string error;
        auto o = ParseRunnerOptions(c.args, error);
        ASSERT_TRUE(o) << error;
        // The message reads two arguments, so a case here needs either none or at least two.
        EXPECT_EQ(o->runFrames, c.frames) << (c.args.empty() ? "(no flags)" : c.args[0] + " " + c.args[1]);
    }
    // Without --frames the run is measured in game seconds.
    for (const auto& [args, seconds] : {std::pair<std::vector<std::string>, double>{{}, 600.0},
                                        {{"--seconds", "62", "--dt", "0.5"}, 62.0}}) {
        std::string error;
        auto o = ParseRunnerOptions(args, error);
        ASSERT_TRUE(o) << error;
        // The seconds stay as they were given: 62 at a frame time of 0.5 is still 62.0 here, not
        // the 124 frames it comes to.
        EXPECT_EQ(o->runSeconds, seconds);
    }
}

TEST(RunnerOptions, BadValuesAreRefusedNamingTheFlag) {
    struct Case {
        std::vector<std::string> args;
        // Looked for anywhere in the error. Where the flag alone would not show which rule spoke,
        // the row asks for its value or for the other flag too.
        const char* flag;
    };
    // The limits are tried from both sides: kMaxRunFrames passes in the test above and one more is
    // refused here. 18446744073709551615 still fits 64 bits and is over the limit, while the
    // longer row of nines does not fit at all. With --dt 1, 0.4 s rounds to 0 frames and is
    // refused, where 0.6 s above made one.
    const Case cases[] = {
        {{"--seconds", "1e300", "--dt", "1"}, "--seconds 1e300"},  // would have run no frame at all
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "-5"}, "--seconds"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "0x10"}, "--seconds"},  // hexadecimal: decimal numbers only
        {{"--seconds", " 5"}, "--seconds"},
        {{"--dt", "0x0.1p0"}, "--dt"},
        {{"--seconds", "0.4", "--dt", "1"}, "--seconds 0.4"},  // not even one frame
        {{"--frames", "18446744073709551615"}, "--frames"},
        {{"--frames", "99999999999999999999999"}, "--frames"},
        {{"--frames", std::to_string(app::kMaxRunFrames + 1)}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", " 5"}, "--frames"},
        {{"--frames", "5x"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--dt", "1e-50"}, "--dt"},  // zero as a float
        {{"--dt", "1e-40"}, "--dt"},  // below the floats of full precision
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "nan"}, "--dt"},
        {{"--dt", "2"}, "--dt"},
        {{"--dt", "1e-9"}, "--dt 1e-9"},  // the default 600 s would take 6e11 frames
        {{"--content", ""}, "--content"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--log", ""}, "--log"},
        {{"--state", ""}, "--state"},
        {{"--state"}, "--state"},
        {{"--frames", "1", "--seconds", "1"}, "--frames and --seconds"},
        {{"--now", "yesterday"}, "--now"},
        {{"--now", "2026-02-30T00:00:00Z"}, "--now"},  // no such day
        {{"--now"}, "--now"},
        {{"--actions", ""}, "--actions"},
        {{"--auto-buy", "dearest"}, "--auto-buy"},
        {{"--auto-buy"}, "--auto-buy"},
        {{"--export", ""}, "--export"},
        {{"--import"}, "--import"},
        {{"--export", "a.json", "--import", "b.json"}, "--export and --import"},
        // The second would quietly win: another folder, another log.
        {{"--data-dir", "a", "--data-dir", "b"}, "--data-dir is given more than once"},
        {{"--headless", "--frames", "1", "--headless"}, "--headless is given more than once"},
        {{"--log", "a.txt", "--seconds", "2", "--log", "b.txt"}, "--log is given more than once"},
        {{"-h", "--help"}, "--help is given more than once"},
    };
    for (const Case& c : cases) {
        std::string joined;
        // Brackets round each argument keep an empty one or a leading space visible in a failure,
        // as in [--frames][ 5].
        for (const auto& a : c.args) joined += "[" + a + "]";
        std::string error;
        EXPECT_FALSE(ParseRunnerOptions(c.args, error)) << joined;
        EXPECT_NE(error.find(c.flag), std::string::npos) << joined << ": " << error;
    }
}

TEST(RunnerOptions, AValueThatLooksLikeAFlagIsNoRepeat) {
    std::string error;
    // --log takes the next argument whatever it looks like, so the first "--state" is a file name
    // and the second is the flag's first use. A search for repeats over the bare arguments would
    // wrongly refuse this line.
    const auto o = ParseRunnerOptions({"--log", "--state", "--state", "s.json"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->logFile, "--state");
    EXPECT_EQ(o->stateFile, "s.json");
}

TEST(RunnerOptions, TheWaysOfBuyingAndTheProgressFiles) {
    std::string error;
    auto o = ParseRunnerOptions({"--auto-buy", "cheapest"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->autoBuyCheapest);
    EXPECT_FALSE(o->autoBuyPerks) << "the stats-only buyer, as ever";
    // The longer word sets both switches, so code that asks only for autoBuyCheapest still finds
    // it on.
    o = ParseRunnerOptions({"--auto-buy", "cheapest+perks"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->autoBuyCheapest && o->autoBuyPerks);
    o = ParseRunnerOptions({"--export", "out.json", "--data-dir", "d"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->exportFile, "out.json");
    // An empty name stands for a flag that was not given.
    EXPECT_TRUE(o->importFile.empty());
}

TEST(RunnerOptions, NowIsReadAsUtc) {
    std::string error;
    auto o = ParseRunnerOptions({"--now", "2026-03-01T10:30:00Z"}, error);
    ASSERT_TRUE(o) << error;
    // The expected time is built from UTC too, so the test holds in whatever time zone the machine
    // is set to.
    EXPECT_EQ(o->now, host::DateTime::FromUtc(2026, 3, 1, 10, 30));
    o = ParseRunnerOptions({}, error);
    ASSERT_TRUE(o) << error;
    // Without the flag the option stays unset; parsing does not fill in a time.
    EXPECT_FALSE(o->now) << "the system clock unless told";
}

TEST(RunnerOptions, TargetsThatWouldFailAfterTheRunAreRefusedBeforeIt) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "idle-runner-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    // One plain file serves three rows: as a state file to write over, which is accepted, as a
    // parent folder, and as the data folder, which are both refused.
    std::ofstream((root / "file").string()) << "x";
    struct Case {
        std::string state, dataDir;
        const char* message;  // null: accepted
    };
    // A data folder may be new, but the folder of the state file must be there already. An empty
    // string is a target not asked for, so each refused row has a single thing at fault.
    const Case cases[] = {
        {(root / "state.json").string(), (root / "new-data").string(), nullptr},
        {(root / "file").string(), root.string(), nullptr},
        {root.string(), "", "--state"},
        {(root / "missing" / "state.json").string(), "", "--state"},
        {(root / "file" / "state.json").string(), "", "--state"},
        {"", (root / "file").string(), "--data-dir"},
    };
    for (const Case& c : cases) {
        app::RunnerOptions o;
        o.stateFile = c.state;
        o.dataDir = c.dataDir;
        std::string error;
        EXPECT_EQ(app::CheckRunnerTargets(o, error), c.message == nullptr) << c.state << " " << c.dataDir;
        if (c.message) {
            // rfind from position 0 can match only at the start, so the message must begin with
            // the flag.
            EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        }
    }
    // The first row names this file and is accepted, yet it must not have been created.
    EXPECT_FALSE(fs::exists(root / "state.json")) << "the check writes nothing";
    std::error_code ec;
    fs::remove_all(root, ec);
}

TEST(RunnerOptions, AnOutputThatIsAnInputOrASaveOrAnotherOutputIsRefused) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "idle-outputs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "content" / "tables");
    fs::create_directories(root / "data" / "saves");
    std::ofstream((root / "game.actions").string()) << "1 quit\n";
    std::ofstream((root / "data" / "saves" / "saveData.json").string()) << "{}";
    // A second name for the save: the check has to see which file a path leads to, not only how it
    // is spelled.
    fs::create_symlink(root / "data" / "saves" / "saveData.json", root / "link-to-save");
    const std::string content = (root / "content").string();
    // A folder and a single file. The folder covers what lies in it, even x.png, which does not
    // exist yet, and game.lock is not made here either, so it must be known by its path alone.
    const std::vector<std::string> own = {(root / "data" / "saves").string(), (root / "data" / "game.lock").string()};
    struct Case {
        std::string flag, path;
        const char* message;  // null: accepted
    };
    const Case cases[] = {
        {"--state", (root / "state.json").string(), nullptr},
        {"--state", "/dev/null", nullptr},
        {"--log", (root / "game.actions").string(), "is the --actions file"},
        {"--trace", (root / "content" / "tables" / "waves.json").string(), "lies in the content folder"},
        {"--state", (root / "content" / "new.json").string(), "lies in the content folder"},
        {"--state", (root / "data" / "saves" / "saveData.json").string(), "one of the game's own files"},
        {"--log", (root / "link-to-save").string(), "one of the game's own files"},
        {"--screenshot", (root / "data" / "saves" / "x.png").string(), "one of the game's own files"},
        {"--state", (root / "data" / "game.lock").string(), "one of the game's own files"},
    };
    for (const Case& c : cases) {
        app::RunnerOptions o;
        // Set for each row, so that the --log row aimed at this file meets it as an input.
        o.actionsFile = (root / "game.actions").string();
        std::string error;
        EXPECT_EQ(app::CheckOutputs(o, {{c.flag, c.path}}, content, own, error), c.message == nullptr) << c.path;
        if (c.message) {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            // The message opens with the flag and the path in quotes, as the user gave them, so a
            // link is named as the link.
            EXPECT_EQ(error.rfind(c.flag + " '" + c.path + "'", 0), 0u) << error;
        }
    }
    // Two outputs into one file would write over each other; a device is theirs to share.
    app::RunnerOptions o;
    std::string error;
    const std::string log = (root / "run.log").string();
    // run.log does not exist yet, so the clash must show from the two paths alone.
    EXPECT_FALSE(app::CheckOutputs(o, {{"--log", log}, {"--trace", log}}, content, own, error));
    EXPECT_NE(error.find("--log and --trace name the same file"), std::string::npos) << error;
    EXPECT_TRUE(app::CheckOutputs(o, {{"--log", "/dev/null"}, {"--trace", "/dev/null"}}, content, own, error)) << error;
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
