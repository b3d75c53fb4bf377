// An output written at the end of a run is made sure of at its start.
#include "app/common/OutputFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using app::OutputFile;

TEST(OutputFile, WhatCannotTakeTheWriteIsRefusedAtTheStart) {
    std::string pattern = (fs::temp_directory_path() / "idle-output-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string dir = pattern;
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* reason;  // null: taken
    };
    const Case cases[] = {
        {dir + "/state.json", nullptr},
        {"/dev/null", nullptr},
        {"/dev/full", "No space left on device"},
        {dir + "/pipe", "no one is reading"},
        {dir, "Is a directory"},
        {dir + "/missing/state.json", "No such file or directory"},
    };
    for (const Case& c : cases) {
        OutputFile out;
        std::string error;
        EXPECT_EQ(out.Open(c.path, error), c.reason == nullptr) << c.path << ": " << error;
        if (c.reason) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    EXPECT_FALSE(fs::exists(dir + "/state.json")) << "nothing is written at the start";

    OutputFile out;
    std::string error;
    ASSERT_TRUE(out.Open(dir + "/state.json", error)) << error;
    ASSERT_TRUE(out.Write("{}", error)) << error;
    std::ifstream in(dir + "/state.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "{}");

    // A picture is written by a path of its own at the end: a pipe would be waited on then.
    EXPECT_FALSE(OutputFile::CheckPicture(dir + "/pipe", error));
    EXPECT_FALSE(OutputFile::CheckPicture("/dev/full", error));
    EXPECT_FALSE(OutputFile::CheckPicture(dir + "/missing/x.png", error));
    EXPECT_FALSE(OutputFile::CheckPicture(dir, error));
    EXPECT_TRUE(OutputFile::CheckPicture(dir + "/x.png", error)) << error;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
