/*
 * Asks for the running program's folder and expects an absolute path holding the test binary,
 * idle-tests, so renaming that binary breaks this; under Emscripten the call must fail with an
 * error and leave the folder unchanged.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/system/ProgramFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramFolder, IsTheFolderOfTheRunningProgramsOwnFile) {
    std::string folder = "untouched", error;
#ifdef __EMSCRIPTEN__
    // Node's own file is no answer: told, not guessed.
    EXPECT_FALSE(host::ProgramFolder::Get(folder, error));
    EXPECT_EQ(folder, "untouched");
    EXPECT_FALSE(error.empty());
#else
    ASSERT_TRUE(host::ProgramFolder::Get(folder, error)) << error;
    EXPECT_TRUE(fs::path(folder).is_absolute()) << folder;
    EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / "idle-tests")) << folder;
#endif
}

}  // namespace
