// The off-thread save writer: newest text wins, the backup is the file it
// replaced, failures are reported once, and nothing is lost at shutdown.
#include <gtest/gtest.h>

#include <string>

#include "game/OutGame/Save/SaveWriter.h"
#include "tests/outgame/SaveGame.h"

namespace {

using Game::OutGame::Save::SaveTexts;
using Game::OutGame::Save::SaveWriter;
using outgame_test::Listing;
using outgame_test::ReadText;
using outgame_test::ScratchDir;

SaveTexts Texts(const ScratchDir& dir, int n) {
    return SaveTexts{dir / "saveData.json", "{\"n\":" + std::to_string(n) + "}", dir / "saveData.json.bak",
                     dir / "saveTime.json", "{\"value\":" + std::to_string(n) + "}", {}};
}

TEST(SaveWriter, TheNewestTextLandsAndEveryHandOverIsSettled) {
    ScratchDir dir;
    SaveWriter writer;
    for (int n = 1; n <= 500; ++n) writer.Submit(Texts(dir, n));
    writer.Flush();
    EXPECT_EQ(ReadText(dir / "saveData.json"), "{\"n\":500}");
    EXPECT_EQ(ReadText(dir / "saveTime.json"), "{\"value\":500}");
    EXPECT_EQ(writer.Submitted(), 500u);
    EXPECT_EQ(writer.Settled(), 500u);
    EXPECT_EQ(writer.TakeFailures().count, 0);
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
    writer.Flush();
    writer.Submit(Texts(dir, 3));
    writer.Flush();
    EXPECT_EQ(ReadText(dir / "saveData.json"), "{\"n\":3}");
    EXPECT_EQ(ReadText(dir / "saveData.json.bak"), "{\"n\":2}");
}

TEST(SaveWriter, FailuresAreCountedAndReportedOnce) {
    ScratchDir dir;
    SaveWriter writer;
    SaveTexts bad = Texts(dir, 1);
    bad.dataPath = dir / "no-such-folder/saveData.json";
    bad.backupPath = dir / "no-such-folder/saveData.json.bak";
    writer.Submit(bad);
    writer.Flush();
    writer.Submit(bad);
    writer.Flush();
    SaveWriter::Failures f = writer.TakeFailures();
    EXPECT_EQ(f.count, 2);
    EXPECT_NE(f.lastError.find("no-such-folder"), std::string::npos) << f.lastError;
    EXPECT_EQ(writer.TakeFailures().count, 0) << "a failure is reported once";
    writer.Submit(Texts(dir, 2));
    writer.Flush();
    EXPECT_EQ(writer.TakeFailures().count, 0);
    EXPECT_EQ(ReadText(dir / "saveData.json"), "{\"n\":2}");
}

TEST(SaveWriter, ShuttingDownWritesWhatIsStillWaiting) {
    ScratchDir dir;
    {
        SaveWriter writer;
        for (int n = 1; n <= 50; ++n) writer.Submit(Texts(dir, n));
    }
    EXPECT_EQ(ReadText(dir / "saveData.json"), "{\"n\":50}");
}

}  // namespace
