// The off-thread save writer: newest text wins, the backup is the file it
// replaced, failures are reported once, and nothing is lost at shutdown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/OutGame/Save/SaveWriter.h"
#include "tests/outgame/SaveGame.h"

namespace {

using Game::OutGame::Save::SaveTexts;
using Game::OutGame::Save::SaveWriter;
using outgame_test::Listing;
using outgame_test::ReadText;
using outgame_test::ScratchDir;

// The number goes into both the save and its time, so a test can tell which hand-over reached the
// disk. The values are given by position, so the order of the fields in SaveTexts matters here;
// the last, empty one is the list of companions.
SaveTexts Texts(const ScratchDir& dir, int n) {
    return SaveTexts{dir / "saveData.json", "{\"n\":" + std::to_string(n) + "}", dir / "saveData.json.bak",
                     dir / "saveTime.json", "{\"value\":" + std::to_string(n) + "}", {}};
}

TEST(SaveWriter, TheNewestTextLandsAndEveryHandOverIsSettled) {
    ScratchDir dir;
    // Declared after the folder and therefore destroyed before it, so the writer's thread has
    // ended while its folder still stands.
    SaveWriter writer;
    // No Flush in between: the writer may skip texts that were replaced while it was busy, and
    // just the last is sure to land.
    for (int n = 1; n <= 500; ++n) writer.Submit(Texts(dir, n));
    writer.Flush();
    EXPECT_EQ(ReadText(dir / "saveData.json"), "{\"n\":500}");
    EXPECT_EQ(ReadText(dir / "saveTime.json"), "{\"value\":500}");
    EXPECT_EQ(writer.Submitted(), 500u);
    // A hand-over merged into a later one counts as settled too, so after Flush both numbers are
    // 500 however few writes there were.
    EXPECT_EQ(writer.Settled(), 500u);
    const std::vector<SaveWriter::Outcome> outcomes = writer.TakeOutcomes();
    ASSERT_FALSE(outcomes.empty());
    for (const auto& o : outcomes) EXPECT_TRUE(o.ok) << o.error;
    EXPECT_EQ(outcomes.back().upTo, 500u) << "the last write carries every hand-over before it";
    // How many hand-overs were merged depends on timing; what is left never includes a temporary.
    for (const std::string& name : Listing(dir.Path().string()))
        EXPECT_TRUE(name == "saveData.json" || name == "saveData.json.bak" || name == "saveTime.json") << name;
}

TEST(SaveWriter, TheBackupIsTheFileThatWasReplaced) {
    ScratchDir dir;
    SaveWriter writer;
    writer.Submit(Texts(dir, 1));
    writer.Flush();
    EXPECT_EQ(Listing(dir.Path().string()), (std::set<std::string>{"saveData.json", "saveTime.json"}))
        << "the first save has nothing to keep";
    writer.Submit(Texts(dir, 2));
    // Flushing after each text forces three separate writes. If 2 and 3 were merged, the backup
    // would hold 1 instead of 2.
    writer.Flush();
    writer.Submit(Texts(dir, 3));
    writer.Flush();
    EXPECT_EQ(ReadText(dir / "saveData.json"), "{\"n\":3}");
    EXPECT_EQ(ReadText(dir / "saveData.json.bak"), "{\"n\":2}");
}

// A companion lands before the save data of its hand-over, so that a kill
// between the two leaves its backup the companion of the save on disk.
TEST(SaveWriter, CompanionsLandBeforeTheSaveDataAndKeepTheirBackup) {
    ScratchDir dir;
    SaveWriter writer;
    std::vector<std::string> dataWhenMade;
    for (int n = 1; n <= 3; ++n) {
        SaveTexts texts = Texts(dir, n);
        // Copied out before the texts are moved into the writer, because the function below needs
        // the path when the write happens.
        const std::string data = texts.dataPath;
        texts.companions.push_back({dir / "stats.json",
                                    [&dataWhenMade, data, n] {
                                        // The text is made during the write, and reading the save
                                        // at that moment shows the order. The list is read by the
                                        // test after Flush, when the writer has finished adding to
                                        // it.
                                        dataWhenMade.push_back(ReadText(data));
                                        return "{\"s\":" + std::to_string(n) + "}";
                                    },
                                    dir / "stats.json.bak"});
        writer.Submit(std::move(texts));
        writer.Flush();
    }
    // Each companion sees the save of the hand-over before it: nothing for the first, then 1, then
    // 2. Were the save data written first, this would read 1, 2, 3.
    EXPECT_EQ(dataWhenMade, (std::vector<std::string>{"", "{\"n\":1}", "{\"n\":2}"}));
    EXPECT_EQ(ReadText(dir / "stats.json"), "{\"s\":3}");
    EXPECT_EQ(ReadText(dir / "stats.json.bak"), "{\"s\":2}");
}

TEST(SaveWriter, EveryWriteTellsItsOutcomeOnce) {
    ScratchDir dir;
    SaveWriter writer;
    SaveTexts bad = Texts(dir, 1);
    // The folder is not there and the writer does not make it, so the write fails with the path in
    // its message.
    bad.dataPath = dir / "no-such-folder/saveData.json";
    bad.backupPath = dir / "no-such-folder/saveData.json.bak";
    EXPECT_EQ(writer.Submit(bad), 1u);
    writer.Flush();
    EXPECT_EQ(writer.Submit(bad), 2u);
    writer.Flush();
    std::vector<SaveWriter::Outcome> f = writer.TakeOutcomes();
    ASSERT_EQ(f.size(), 2u);
    for (const auto& o : f) {
        EXPECT_FALSE(o.ok);
        EXPECT_NE(o.error.find("no-such-folder"), std::string::npos) << o.error;
    }
    EXPECT_EQ(f[1].upTo, 2u);
    EXPECT_TRUE(writer.TakeOutcomes().empty()) << "an outcome is told once";
    writer.Submit(Texts(dir, 2));
    writer.Flush();
    f = writer.TakeOutcomes();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_TRUE(f[0].ok) << f[0].error;
    // The failed hand-overs keep their numbers, 1 and 2, so this one is the third.
    EXPECT_EQ(f[0].upTo, 3u);
    EXPECT_EQ(ReadText(dir / "saveData.json"), "{\"n\":2}");
}

TEST(SaveWriter, ShuttingDownWritesWhatIsStillWaiting) {
    ScratchDir dir;
    {
        // The inner scope ends the writer with no Flush, so its destructor has to write the newest
        // text before the file is read.
        SaveWriter writer;
        for (int n = 1; n <= 50; ++n) writer.Submit(Texts(dir, n));
    }
    EXPECT_EQ(ReadText(dir / "saveData.json"), "{\"n\":50}");
}

}  // namespace
