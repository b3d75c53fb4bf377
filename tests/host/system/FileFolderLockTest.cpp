// One game per data folder: the lock is held while its holder lives, names
// the holder to whoever is refused, and never follows a link.
#include "host/system/FileFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using host::FileFolderLock;
using host::FolderLock;

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "idle-lock-XXXXXX").string();
        // mkdtemp writes the name it made over the Xs, so the string must be writable and is kept
        // only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir_;
};

// The first holder is a forked child, so there is another process id to name and a process to
// kill. The pipe sets the order: the parent waits in read until the child has tried the lock, and
// 'y' says it got it.
TEST_F(FolderLockTest, ASecondHolderIsRefusedWithTheFirstOnesProcessUntilItEnds) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        FileFolderLock lock;
        std::string message;
        const bool held = lock.Acquire(dir_, message) == FolderLock::Result::Held;
        [[maybe_unused]] ssize_t n = ::write(ready[1], held ? "y" : "n", 1);
        ::pause();  // killed, as a game can be
        ::_exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    FileFolderLock second;
    std::string message;
    EXPECT_EQ(second.Acquire(dir_, message), FolderLock::Result::InUse);
    EXPECT_NE(message.find("in use by process " + std::to_string(holder)), std::string::npos) << message;
    EXPECT_NE(message.find(dir_), std::string::npos) << message;

    // A killed holder leaves the folder free: the kernel lets go of the lock.
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // The child is already reaped here, so its lock is gone. The object that was refused tries
    // again, so a refusal must leave it usable.
    EXPECT_EQ(second.Acquire(dir_, message), FolderLock::Result::Held) << message;
    std::ifstream in(FileFolderLock::PathIn(dir_));
    std::stringstream text;
    text << in.rdbuf();
    // The new holder's number alone: nothing of the killed child's may remain.
    EXPECT_EQ(text.str(), std::to_string(::getpid()) + "\n");
    // Within one process too: each lock is its own.
    FileFolderLock third;
    // `second` still holds the folder. A lock that belongs to the process as a whole, as fcntl
    // record locks do, would let this one through.
    EXPECT_EQ(third.Acquire(dir_, message), FolderLock::Result::InUse);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(FolderLockTest, ALinkOrAPipeAtTheLocksNameIsReplacedNeverFollowed) {
    const std::string outside = dir_ + "/outside";
    std::ofstream(outside) << "theirs";
    const std::string lockFile = FileFolderLock::PathIn(dir_ + "/data");
    fs::create_directory(dir_ + "/data");
    // Round 0 puts a link to an existing file at the name, round 1 a link to nothing, round 2 a
    // pipe.
    for (int kind = 0; kind < 3; ++kind) {
        fs::remove(lockFile);
        if (kind == 0) fs::create_symlink(outside, lockFile);
        if (kind == 1) fs::create_symlink(dir_ + "/made-through-a-link", lockFile);
        if (kind == 2) {
            ASSERT_EQ(::mkfifo(lockFile.c_str(), 0600), 0);
        }
        FileFolderLock lock;
        std::string message;
        ASSERT_EQ(lock.Acquire(dir_ + "/data", message), FolderLock::Result::Held) << message;
        // symlink_status looks at the name itself; status would follow a link and call it a
        // regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lockFile))) << kind;
    }
    std::ifstream in(outside);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "theirs");
    EXPECT_FALSE(fs::exists(dir_ + "/made-through-a-link"));
}

}  // namespace
