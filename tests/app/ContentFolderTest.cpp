/*
 * Checks where a program finds its content folder, starting from the folder the program itself
 * lies in. The fixture makes a scratch root laid out like an installation, with "games" as the
 * program's folder; a table of layouts is rebuilt under it case by case, and the search must give
 * the right folder or a message that helps. The last test needs no fixture: it asks the same of
 * the running test program, and the answer expected depends on the platform it is built for.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/common/ContentFolder.h"

namespace {

namespace fs = std::filesystem;
using app::ContentFolder;

// Taken from the program's folder: from root/games the ".." climbs to the root, which gives
// root/share/games/idle-defence/content.
constexpr const char* kInstalled = "../share/games/idle-defence/content";

class ContentFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "idle-content-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so it needs a writable string, and
        // the root is taken from it only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "games");
    }
    void TearDown() override {
        std::error_code ec;
        // With an error code a failed removal does not throw out of the tear-down.
        fs::remove_all(root_, ec);
    }
    fs::path root_;
};

TEST_F(ContentFolderTest, TheBuildsContentBesideTheProgramComesBeforeTheInstalledOne) {
    enum Thing { None, Folder, File, LinkToFolder };
    struct Case {
        const char* name;
        Thing beside;
        Thing installed;
        const char* expected;  // under the root; null: none found
    };
    const std::vector<Case> cases = {
        {"a build folder", Folder, None, "games/content"},
        {"the build's link to the source tree", LinkToFolder, None, "games/content"},
        {"an installed prefix", None, Folder, "share/games/idle-defence/content"},
        {"both: the one beside", Folder, Folder, "games/content"},
        {"a file named content beside", File, Folder, "share/games/idle-defence/content"},
        {"installed content that is a file", None, File, nullptr},
        {"neither", None, None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each layout starts from an empty root, or a folder or link left by the case before could
        // be found in this one.
        fs::remove_all(root_);
        fs::create_directories(root_ / "games");
        auto make = [&](Thing thing, const fs::path& at) {
            fs::create_directories(at.parent_path());
            if (thing == Folder) fs::create_directories(at);
            if (thing == File) std::ofstream(at) << "not a folder";
            if (thing == LinkToFolder) {
                fs::create_directories(root_ / "source" / "content");
                // A relative link is resolved from the folder it lies in: games/../source/content
                // is root/source/content.
                fs::create_directory_symlink("../source/content", at);
            }
        };
        make(c.beside, root_ / "games" / "content");
        make(c.installed, root_ / "share" / "games" / "idle-defence" / "content");
        std::string out = "untouched", error;
        const bool found = ContentFolder::Find((root_ / "games").string(), kInstalled, out, error);
        if (c.expected) {
            ASSERT_TRUE(found) << error;
            // Compares the folders themselves, following links, so the link's case holds whether
            // the link or its target is named.
            EXPECT_TRUE(fs::equivalent(out, root_ / c.expected)) << out;
            // The path as shown in messages, without the ".." of the layout.
            EXPECT_EQ(out.find(".."), std::string::npos) << out;
        } else {
            EXPECT_FALSE(found);
            // A failed search leaves the caller's string alone and names both places tried.
            EXPECT_EQ(out, "untouched");
            EXPECT_NE(error.find((root_ / "games" / "content").string()), std::string::npos) << error;
            EXPECT_NE(error.find((root_ / "share/games/idle-defence/content").string()), std::string::npos) << error;
            EXPECT_NE(error.find("--content DIR"), std::string::npos) << error;
        }
    }
}

TEST(ContentFolder, ThisProgramsIsItsBuildFoldersLinkToTheSourceTree) {
    std::string content, error;
#ifdef __EMSCRIPTEN__
    // No file of the game's own to go by here: told, not guessed.
    EXPECT_FALSE(ContentFolder::OfThisProgram(content, error));
    EXPECT_NE(error.find("--content DIR"), std::string::npos) << error;
#else
    ASSERT_TRUE(ContentFolder::OfThisProgram(content, error)) << error;
    EXPECT_TRUE(fs::equivalent(content, IDLE_TEST_CONTENT)) << content;
#endif
}

}  // namespace
