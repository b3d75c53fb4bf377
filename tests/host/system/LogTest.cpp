/*
 * Checks how host::Log copies its lines to a file once EchoToFile has accepted a path: what the
 * file holds after each Write, how a failing write is reported, and which paths are refused. Each
 * test works with a fresh temporary directory that the fixture creates before it and deletes after
 * it. Results are observed from outside the log, through the file's contents, captured stderr or
 * the read end of a pipe, and some are compared with what FileError and Lines return.
 */
#include "host/system/Log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "idle-log-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so pattern holds the real directory name only
        // after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failed removal here instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string Path(const std::string& name) const { return (root_ / name).string(); }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::string> LinesOf(const std::string& text) {
        std::vector<std::string> lines;
        std::stringstream s(text);
        for (std::string line; std::getline(s, line);) lines.push_back(line);
        return lines;
    }

    fs::path root_;
};

TEST_F(LogFileTest, EveryLineIsInTheFileAsSoonAsItIsWritten) {
    std::ofstream(Path("log.txt")) << "a previous run's log\n";
    fs::create_symlink(Path("log.txt"), Path("link"));
    host::Log log;
    std::string error;
    ASSERT_TRUE(log.EchoToFile(Path("link"), error)) << error;
    log.Write("first");
    // The log is still open here, so the text must have reached the file by the time Write
    // returns, not at a later flush or close.
    EXPECT_EQ(Get(Path("log.txt")), "first\n") << "the old log is replaced, through the link";
    log.Write("second");
    EXPECT_EQ(Get(Path("log.txt")), "first\nsecond\n");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(Path("link"))));
    EXPECT_EQ(log.FileError(), "");
}

TEST_F(LogFileTest, AFailedWriteIsSaidOnceAndTheLogGoesOn) {
    host::Log log;
    std::string error;
    // /dev/full opens normally but fails every write with ENOSPC, so the error first shows up in
    // Write, not here.
    ASSERT_TRUE(log.EchoToFile("/dev/full", error)) << error;
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i) log.Write("line " + std::to_string(i));
    const std::vector<std::string> said = LinesOf(::testing::internal::GetCapturedStderr());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("'/dev/full'"), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("No space left on device"), std::string::npos) << said[0];
    // LinesOf strips the newline, so FileError must hold the same message without one.
    EXPECT_EQ(log.FileError(), said[0]);
    EXPECT_EQ(log.Lines().size(), 5u) << "the lines are still kept in memory";
    EXPECT_EQ(log.Lines().back(), "line 4");
}

TEST_F(LogFileTest, AReaderThatHangsUpIsSaidOnceAndDoesNotEndTheProgram) {
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    // The read end has to be open before EchoToFile, which refuses a pipe without a reader.
    // O_NONBLOCK lets this open return although there is no writer yet.
    int reader = ::open(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    host::Log log;
    std::string error;
    ASSERT_TRUE(log.EchoToFile(Path("pipe"), error)) << error;
    log.Write("read");
    char buffer[16] = {};
    // Four letters and a newline make 5 bytes.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "read\n");
    ::close(reader);
    ::testing::internal::CaptureStderr();
    // SIGPIPE's default action would end the test program at the first of these.
    log.Write("lost");
    log.Write("lost too");
    const std::vector<std::string> said = LinesOf(::testing::internal::GetCapturedStderr());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("Broken pipe"), std::string::npos) << said[0];
    // One line was delivered and two were lost, yet all three stay in memory.
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Path("pipe"))));
}

TEST_F(LogFileTest, AFileThatCannotTakeTheLogIsRefusedAtOnce) {
    fs::create_directory(Path("folder"));
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {Path("folder"), "Is a directory"},
        {Path("missing/log.txt"), "No such file or directory"},
        {Path("pipe"), "no one is reading"},  // not a wait for a reader that never comes
        {"", "empty"},
    };
    for (const Case& c : cases) {
        host::Log log;
        std::string error;
        EXPECT_FALSE(log.EchoToFile(c.path, error)) << c.path;
        // An empty path has no name to look for in the message, so only its reason is checked.
        if (!c.path.empty()) {
            EXPECT_NE(error.find("'" + c.path + "'"), std::string::npos) << error;
        }
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // A refusal must leave the path as it was: the pipe is not replaced by a regular file, and
    // nothing is created in the folder.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(Path("pipe"))));
    EXPECT_TRUE(fs::is_empty(Path("folder")));
}

}  // namespace
