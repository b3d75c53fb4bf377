#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/system/FileKind.h"

namespace {

namespace fs = std::filesystem;
using host::FileKind;

// What the checks before a write and the content check tell apart, each
// looked at through a link too, as a path given by a player may be one.
TEST(FileKind, TellsEachKindOfPathApartThroughLinks) {
    std::string pattern = (fs::temp_directory_path() / "idle-file-kind-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string root = pattern;
    std::ofstream(root + "/file") << "x";
    fs::create_directory(root + "/folder");
    ASSERT_EQ(::mkfifo((root + "/pipe").c_str(), 0600), 0);

    struct Case {
        std::string path;
        FileKind::Kind kind;
    };
    const Case cases[] = {
        {root + "/file", FileKind::Regular},
        {root + "/folder", FileKind::Folder},
        {root + "/pipe", FileKind::Pipe},
        {"/dev/null", FileKind::CharacterDevice},
        {root + "/missing", FileKind::None},
    };
    int links = 0;
    for (const Case& c : cases) {
        const std::string link = root + "/link-" + std::to_string(++links);
        fs::create_symlink(c.path, link);
        for (const std::string& path : {c.path, link}) {
            std::string reason;
            EXPECT_EQ(FileKind::Of(path, &reason), c.kind) << path;
            // Only nothing there has a reason, and it is the system's.
            EXPECT_EQ(reason.empty(), c.kind != FileKind::None) << path << ": " << reason;
            EXPECT_EQ(FileKind::IsStream(FileKind::Of(path)),
                      c.kind == FileKind::Pipe || c.kind == FileKind::CharacterDevice)
                << path;
        }
    }
    std::string reason;
    FileKind::Of(root + "/file/under-a-file", &reason);
    EXPECT_NE(reason.find("Not a directory"), std::string::npos) << reason;
    fs::remove_all(root);
}

}  // namespace
