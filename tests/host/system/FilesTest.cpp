/*
 * Runs host::Files against real files, links, pipes and devices, and checks what each call
 * returns, what its message says and what is left on disk. Most tests lay out a scene in a
 * temporary folder, make one call or a table of calls, then compare contents, modes and folder
 * listings, so that a stray temporary shows as an extra name. Process-wide state such as
 * environment variables and the file size limit is changed through guard objects that put it back.
 * What a process cannot undo, giving up root or dying by a signal, happens in a forked child whose
 * exit status carries the result.
 */
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/system/Files.h"

namespace {

namespace fs = std::filesystem;
using host::Files;

// Gives each test a folder of its own under the system's temporary folder and clears it
// afterwards. The helpers work by plain paths, so a test can hand the same string to Files and to
// the system calls that check on it.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "idle-files-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, which is why the pattern is a
        // changeable string. If it fails, the test body is skipped and root_ stays empty, so
        // TearDown finds nothing to remove.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // One test may leave the folder without write permission, and then nothing in it could be
        // deleted. The owner's rights are put back first. The error_code forms keep a failed
        // cleanup from throwing.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    std::string Path(const std::string& name) const { return (root_ / name).string(); }

    // Truncates a file already there and follows a link at the name. A new file gets the mode the
    // umask allows, so tests about permissions set the mode themselves.
    static void Put(const std::string& path, const std::string& contents) {
        std::ofstream(path, std::ios::binary) << contents;
    }
    // Reads through Files::ReadAll, so the tests of writing lean on that call too. A failed read
    // is recorded as a test failure and comes back as an empty string, and the test goes on.
    static std::string Get(const std::string& path) {
        std::string out, error;
        EXPECT_TRUE(Files::ReadAll(path, out, error)) << error;
        return out;
    }
    // Names of one level only, hidden ones included, so a leftover temporary cannot go unseen. The
    // set makes the comparison independent of the order the folder is read in. A missing folder
    // throws.
    static std::set<std::string> Listing(const fs::path& dir) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
        return names;
    }

    fs::path root_;
};

// Sets (or, with null, unsets) one environment variable for a test.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // getenv gave.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // An unset variable and an empty one are restored differently, hence the optional. Overrides
    // of the same name must end in the reverse order of their making, as local objects do, for the
    // first one to put back the true original.
    ~EnvOverride() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// An absolute XDG_DATA_HOME wins, with or without a trailing slash. Unset, empty or relative, it
// is passed over for HOME, so "relative/data" with "/home/ann" gives
// "/home/ann/.local/share/idle-defence". With neither usable the call fails.
TEST(FilesDataDirectory, DefaultFollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;  // null: no folder can be found
    };
    const Case cases[] = {
        {"/srv/data", "/home/ann", "/srv/data/idle-defence"},
        {"/srv/data/", "/home/ann", "/srv/data/idle-defence"},
        {nullptr, "/home/ann", "/home/ann/.local/share/idle-defence"},
        {"", "/home/ann", "/home/ann/.local/share/idle-defence"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/idle-defence"},
        {"/srv/data", nullptr, "/srv/data/idle-defence"},
        {nullptr, nullptr, nullptr},
        {"", "", nullptr},
        {"relative/data", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // The starting text shows whether a failed call touched the output.
        std::string out = "unchanged", error;
        bool ok = Files::DefaultDataDirectory(c.xdg, c.home, out, error);
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        if (c.expected) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(out, c.expected);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(out, "unchanged");
            // The message has to name both variables and the option that gets the player out of
            // this.
            EXPECT_NE(error.find("XDG_DATA_HOME"), std::string::npos) << error;
            EXPECT_NE(error.find("HOME is set"), std::string::npos) << error;
            EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
        }
    }
}

// With both variables unset there is no default, so the success that follows can only come from
// the folder that was set.
TEST(FilesDataDirectory, ASetFolderWinsOverTheEnvironment) {
    EnvOverride xdg("XDG_DATA_HOME", nullptr);
    EnvOverride home("HOME", nullptr);
    Files files;
    std::string dir, error;
    EXPECT_FALSE(files.DataDirectory(dir, error));

    files.SetDataDirectory("/mnt/saves");
    ASSERT_TRUE(files.DataDirectory(dir, error)) << error;
    EXPECT_EQ(dir, "/mnt/saves");

    EnvOverride home2("HOME", "/home/bo");
    // An empty folder takes the setting back and the environment counts again. The answer follows
    // the HOME set just above, so the failure from the first call must not be remembered.
    files.SetDataDirectory("");
    ASSERT_TRUE(files.DataDirectory(dir, error)) << error;
    EXPECT_EQ(dir, "/home/bo/.local/share/idle-defence");
}

// Both questions are asked of what a link leads to: a link to a folder is a folder, and a dangling
// link does not exist. A path that goes on below a plain file is simply absent.
TEST_F(FilesTest, ExistsAndIsDirectoryTellFilesFromFolders) {
    Put(Path("file"), "x");
    fs::create_directory(Path("dir"));
    fs::create_symlink(Path("dir"), Path("link-to-dir"));
    fs::create_symlink(Path("nowhere"), Path("dangling"));
    struct Case {
        std::string path;
        bool exists, isDirectory;
    };
    const Case cases[] = {
        {Path("file"), true, false},     {Path("dir"), true, true},        {Path("link-to-dir"), true, true},
        {Path("missing"), false, false}, {Path("dangling"), false, false}, {Path("file/sub"), false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Files::Exists(c.path), c.exists) << c.path;
        EXPECT_EQ(Files::IsDirectory(c.path), c.isDirectory) << c.path;
    }
}

TEST_F(FilesTest, CreateDirectoriesMakesEveryMissingLevel) {
    std::string error;
    std::string deep = Path("a/b/c");
    ASSERT_TRUE(Files::CreateDirectories(deep, error)) << error;
    EXPECT_TRUE(Files::IsDirectory(deep));
    // Callers may ask for the folder on each start without checking for it first.
    EXPECT_TRUE(Files::CreateDirectories(deep, error)) << "an existing folder is success: " << error;
}

TEST_F(FilesTest, CreateDirectoriesFailsWhenAFileIsInTheWay) {
    Put(Path("file"), "keep");
    // The file stands once at the end of the path and once in the middle of it. In both cases the
    // message quotes the whole path that was asked for, not just the part in the way.
    for (const std::string& path : {Path("file"), Path("file/sub")}) {
        std::string error;
        EXPECT_FALSE(Files::CreateDirectories(path, error)) << path;
        EXPECT_NE(error.find("'" + path + "'"), std::string::npos) << error;
    }
    EXPECT_EQ(Get(Path("file")), "keep");
    std::string error;
    EXPECT_FALSE(Files::CreateDirectories("", error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
}

// The game's own folders are made where missing, and a link at the name is
// refused whatever it leads to: nothing is made or written at its far end.
TEST_F(FilesTest, MakeOwnFolderMakesRealFoldersAndRefusesLinks) {
    fs::create_directories(Path("outside"));
    fs::create_directories(Path("real"));
    fs::create_symlink(Path("outside"), Path("to-folder"));
    fs::create_symlink(Path("nowhere"), Path("dangling"));
    // A link that leads to itself can never be resolved, so it has to be recognised as a link
    // without being followed.
    fs::create_symlink("looped", Path("looped"));
    Put(Path("file"), "x");
    struct Case {
        std::string path;
        bool ok;
        std::string says;
    } cases[] = {
        {Path("new/saves"), true, ""},
        {Path("real"), true, ""},
        {Path("real") + "/", true, ""},
        {Path("to-folder"), false, " is a symbolic link"},
        {Path("to-folder") + "/", false, " is a symbolic link"},
        {Path("dangling"), false, " is a symbolic link"},
        {Path("looped"), false, " is a symbolic link"},
        {Path("file"), false, ": it is a file, not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(Files::MakeOwnFolder(c.path, error), c.ok) << error;
        // A trailing slash makes the system follow a link at the end of a path, so "to-folder/"
        // would pass for a real folder. It must be refused like "to-folder", and the message names
        // the path without the slash.
        std::string bare = c.path;
        while (bare.back() == '/') bare.pop_back();
        if (c.ok)
            EXPECT_TRUE(fs::is_directory(fs::symlink_status(bare))) << "a real folder, not a link";
        else
            EXPECT_NE(error.find("'" + bare + "'" + c.says), std::string::npos) << error;
    }
    // Proof for the refused links: nothing appeared in the folder one leads to, and the missing
    // target of the dangling one was not made.
    EXPECT_TRUE(fs::is_empty(Path("outside")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("nowhere"))));
    EXPECT_TRUE(fs::is_symlink(Path("to-folder"))) << "the link itself is left as it was";
}

// A table shared with others must stay readable to them after a write, while a file made from
// nothing starts with access for its owner alone.
TEST_F(FilesTest, AReplacedFileKeepsItsPermissionsAndANewOneIsPrivate) {
    std::string shared = Path("table.json");
    Put(shared, "old");
    // Set outright, so the umask of whoever runs the test has no say in the expected mode.
    fs::permissions(shared, fs::perms(0644), fs::perm_options::replace);
    std::string error;
    ASSERT_TRUE(Files::WriteAtomic(shared, "new", error)) << error;
    EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all, fs::perms(0644));
    std::string fresh = Path("save.json");
    ASSERT_TRUE(Files::WriteAtomic(fresh, "x", error)) << error;
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms(0600));
}

TEST_F(FilesTest, ReadAllReturnsEveryByte) {
    std::string big(200'000, '\0');
    // The i / 251 term shifts the pattern, as i * 7 alone repeats every 256 bytes. Byte 0 is 0,
    // byte 256 is 1792 + 1, which leaves 1, and byte 4096 leaves 16, so a block read twice or put
    // in the wrong place does not compare equal.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
    // The length given with the literal keeps the zero byte inside it, where a plain literal would
    // end at "a". The empty text checks that an empty file is a success.
    for (const std::string& contents : {std::string(), std::string("a\0b\n", 4), big}) {
        Put(Path("f"), contents);
        // Old text in the output has to be replaced, not added to.
        std::string out = "stale", error;
        ASSERT_TRUE(Files::ReadAll(Path("f"), out, error)) << error;
        EXPECT_EQ(out, contents);
    }
}

TEST_F(FilesTest, ReadAllReportsWhyAndLeavesTheOutputAlone) {
    fs::create_directory(Path("dir"));
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {Path("missing.json"), "No such file or directory"},
        {Path("dir"), "Is a directory"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        std::string out = "untouched", error;
        EXPECT_FALSE(Files::ReadAll(c.path, out, error)) << c.path;
        EXPECT_EQ(out, "untouched");
        // An empty path is found in any message, so that case rests on the word "empty" checked
        // next.
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(FilesTest, WriteAtomicReplacesTheWholeFileAndLeavesNoTemporary) {
    std::string target = Path("save.json");
    std::string big(300'000, 'x');
    // The order matters: a short text after a long one would show a tail of the old contents if
    // the file were only written over, and the empty text must leave an empty file.
    for (const std::string& contents : {std::string("a long first version of the save"), std::string("short"),
                                        std::string(), big, std::string("z\0z", 3)}) {
        std::string error;
        ASSERT_TRUE(Files::WriteAtomic(target, contents, error)) << error;
        EXPECT_EQ(Get(target), contents);
        // Checked after each write, so a temporary that a later write would have cleared still
        // shows.
        EXPECT_EQ(Listing(root_), std::set<std::string>{"save.json"});
    }
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask 0077 covers the rights of the group and of others; with 0600 nothing is left of it.
    EXPECT_EQ(st.st_mode & 0077, 0u) << "saves are private to the player";
}

// A path without a slash has no folder part, and the write must then work in the current folder.
TEST_F(FilesTest, WriteAtomicAcceptsABareFileName) {
    fs::path before = fs::current_path();
    fs::current_path(root_);
    std::string error;
    bool ok = Files::WriteAtomic("here.txt", "in the working folder", error);
    // The working folder belongs to the whole process. It goes back before the ASSERT below, which
    // would leave the test at once and strand the later ones in a folder that is deleted.
    fs::current_path(before);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(Get(Path("here.txt")), "in the working folder");
    EXPECT_EQ(Listing(root_), std::set<std::string>{"here.txt"});
}

// Each case fails for another reason, and after each the folder must list the same names as before
// the first.
TEST_F(FilesTest, WriteAtomicFailureKeepsEverythingAsItWas) {
    Put(Path("save.json"), "old");
    Put(Path("plain-file"), "not a folder");
    fs::create_directory(Path("folder"));
    struct Case {
        std::string path;
        const char* reason;
    };
    const Case cases[] = {
        {Path("folder"), "Is a directory"},
        {Path("missing/save.json"), "No such file or directory"},
        {Path("plain-file/save.json"), "Not a directory"},
        {Path("save.json/"), "folder"},
        {"", "empty"},
    };
    const auto listing = Listing(root_);
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Files::WriteAtomic(c.path, "new", error)) << c.path;
        // There is no path to quote when it is empty.
        if (!c.path.empty()) {
            EXPECT_NE(error.find("'" + c.path + "'"), std::string::npos) << error;
        }
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(Listing(root_), listing) << c.path;
    }
    // The listings compared above look one level deep, so a temporary put inside the folder would
    // only show here.
    EXPECT_TRUE(fs::is_empty(Path("folder")));
    EXPECT_EQ(Get(Path("save.json")), "old");
    EXPECT_EQ(Get(Path("plain-file")), "not a folder");
}

// Lowers the file size limit, so writes stop part way as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // A write beyond the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write fail with EFBIG, "File too large", which the code under test can report.
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        // Only the soft limit goes down. A process without privileges may raise that again up to
        // the hard limit, which the destructor depends on.
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST_F(FilesTest, WriteAtomicThatStopsPartWayRemovesItsTemporary) {
    std::string target = Path("save.json");
    Put(target, "old");
    std::string error;
    bool ok;
    {
        // The limit holds for the whole process, so it covers just the write and is gone before
        // the checks run. Of the 100,000 bytes at most 4096 fit, so the write fails with part of
        // the new contents on disk.
        FileSizeLimit limit(4096);
        ok = Files::WriteAtomic(target, std::string(100'000, 'n'), error);
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("'" + target + "'"), std::string::npos) << error;
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_EQ(Get(target), "old");
    EXPECT_EQ(Listing(root_), std::set<std::string>{"save.json"});
}

TEST_F(FilesTest, WriteAtomicIntoAReadOnlyFolderKeepsTheOldFile) {
    std::string target = Path("save.json");
    Put(target, "old");
    // The file is readable by everyone and, below, the folder can be entered by everyone but
    // written by its owner alone. As mkdtemp makes the folder private, a child running as nobody
    // would otherwise be stopped at the folder itself rather than by the missing right to write.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);

    // Root writes anywhere, so then the write is tried by a child running as nobody.
    constexpr int kRefused = 0, kWrote = 1, kUnclearMessage = 2, kCannotDropRoot = 3;
    // The child gives up rights it could not get back, so the parent keeps its own. It leaves
    // through _exit in each branch, which skips the test framework's and the parent's cleanup, and
    // its exit code is its only answer.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0) {
            // The order is fixed: groups, then group, then user. Once the user is no longer root,
            // the process may not change its groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(kCannotDropRoot);
        } else if (::chmod(root_.c_str(), 0555) != 0) {
            ::_exit(kCannotDropRoot);
        }
        std::string error;
        if (Files::WriteAtomic(target, "new", error)) ::_exit(kWrote);
        // The message exists only in the child's memory, so it is judged there and passed on as
        // one of two codes.
        bool clear = error.find("'" + target + "'") != std::string::npos &&
                     error.find("Permission denied") != std::string::npos;
        ::_exit(clear ? kRefused : kUnclearMessage);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit code to read, so this comes before the code is looked
    // at.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotDropRoot) GTEST_SKIP() << "cannot take away write access here";
    EXPECT_EQ(WEXITSTATUS(status), kRefused) << "1: it wrote anyway, 2: the message lacks the path or reason";
    EXPECT_EQ(Get(target), "old");
    EXPECT_EQ(Listing(root_), std::set<std::string>{"save.json"});
}

}  // namespace

// --- what a write meets: links, devices, pipes, folders ---

namespace kinds {

// A pipe in the test's folder with a reader attached, so that a write into it
// neither fails for want of a reader nor waits. A spare writer keeps the
// reader from seeing the end before the write under test has even opened.
class PipeWithReader {
public:
    // The reader opens first and without blocking, since a plain open of either end waits for the
    // other. With a reader there the spare writer opens at once, and the flag is then cleared so
    // that reads wait for data. A failed open is left for Ready to tell.
    explicit PipeWithReader(const std::string& path) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        spareWriter_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        ::fcntl(reader_, F_SETFL, ::fcntl(reader_, F_GETFL) & ~O_NONBLOCK);
    }
    // Join must have been called by now if a reading thread was started: destroying a thread that
    // is still joinable ends the program.
    ~PipeWithReader() {
        if (reader_ >= 0) ::close(reader_);
        if (spareWriter_ >= 0) ::close(spareWriter_);
    }
    // To be asked before either reading call, which take both descriptors as open.
    bool Ready() const { return reader_ >= 0 && spareWriter_ >= 0; }
    // Reads `size` bytes on a thread of its own, so the writer may fill the pipe.
    void ReadInBackground(size_t size) {
        thread_ = std::thread([this, size] {
            std::vector<char> buffer(4096);
            // The spare writer stays open, so the end of the pipe never arrives and the loop has
            // to count to know when to stop.
            while (got_.size() < size) {
                // Never asks for more than is still missing, so got_ cannot grow past `size`.
                ssize_t n = ::read(reader_, buffer.data(), std::min(buffer.size(), size - got_.size()));
                if (n <= 0) break;
                got_.append(buffer.data(), static_cast<size_t>(n));
            }
        });
    }
    // Reads `size` bytes, then hangs up while the writer is still writing.
    void ReadThenHangUp(size_t size) {
        // What is read here is only counted, so Join returns an empty string afterwards. Closing
        // the one read end is what makes the writer's next write fail.
        thread_ = std::thread([this, size] {
            std::vector<char> buffer(size);
            size_t total = 0;
            while (total < size) {
                ssize_t n = ::read(reader_, buffer.data() + total, size - total);
                if (n <= 0) break;
                total += static_cast<size_t>(n);
            }
            ::close(reader_);
            ::close(spareWriter_);
            // Marks both as closed, or the destructor would close the numbers again, by then
            // perhaps given to another file.
            reader_ = spareWriter_ = -1;
        });
    }
    // The thread fills got_ without a lock, so it may be looked at only after the join. Without a
    // thread it returns what is there.
    std::string Join() {
        if (thread_.joinable()) thread_.join();
        return got_;
    }

private:
    int reader_ = -1;
    int spareWriter_ = -1;
    std::thread thread_;
    std::string got_;
};

// Asks about the name itself, so a link to a pipe is a link here and not a pipe. A rename over the
// link or the pipe would change the answer.
bool IsFifo(const std::string& p) { return fs::is_fifo(fs::symlink_status(p)); }
bool IsLink(const std::string& p) { return fs::is_symlink(fs::symlink_status(p)); }

}  // namespace kinds

// The new contents must land where the chain of links ends, with the links and the target's mode
// kept. Of the two, one link is relative and the other leads to it by an absolute path.
TEST_F(FilesTest, WriteAtomicThroughALinkReplacesWhatItLeadsTo) {
    fs::create_directory(Path("real"));
    Put(Path("real/table.json"), "old");
    fs::permissions(Path("real/table.json"), fs::perms(0640), fs::perm_options::replace);
    fs::create_symlink("real/table.json", Path("link"));  // relative to the link's folder
    fs::create_symlink(Path("link"), Path("link-to-link"));
    std::string error;
    for (const std::string& via : {Path("link"), Path("link-to-link")}) {
        const std::string contents = "through " + via;
        ASSERT_TRUE(Files::WriteAtomic(via, contents, error)) << error;
        EXPECT_TRUE(kinds::IsLink(via)) << "the link itself stays: " << via;
        EXPECT_EQ(Get(Path("real/table.json")), contents);
        EXPECT_EQ(fs::status(Path("real/table.json")).permissions() & fs::perms::all, fs::perms(0640));
        // No temporary may stay in the links' folder, nor, by the next check, beside the real
        // file.
        EXPECT_EQ(Listing(root_), (std::set<std::string>{"real", "link", "link-to-link"}));
        EXPECT_EQ(Listing(Path("real")), std::set<std::string>{"table.json"});
    }
}

// The missing file is made where the link points, as long as that folder exists, and it gets the
// private mode of any new file. The link is not replaced by a file.
TEST_F(FilesTest, WriteAtomicThroughADanglingLinkMakesItsTarget) {
    fs::create_directory(Path("elsewhere"));
    fs::create_symlink(Path("elsewhere/new.json"), Path("link"));
    std::string error;
    ASSERT_TRUE(Files::WriteAtomic(Path("link"), "fresh", error)) << error;
    EXPECT_TRUE(kinds::IsLink(Path("link")));
    EXPECT_EQ(Get(Path("elsewhere/new.json")), "fresh");
    EXPECT_EQ(fs::status(Path("elsewhere/new.json")).permissions() & fs::perms::all, fs::perms(0600));
}

TEST_F(FilesTest, WriteAtomicRefusesWhatItMustNotWriteAndSaysWhy) {
    fs::create_directory(Path("folder"));
    fs::create_symlink(Path("folder"), Path("link-to-folder"));
    // The two links lead to each other, so following them never ends and the system gives up with
    // ELOOP.
    fs::create_symlink(Path("loop-b"), Path("loop-a"));
    fs::create_symlink(Path("loop-a"), Path("loop-b"));
    fs::create_symlink(Path("missing/x.json"), Path("link-into-nothing"));
    // A block device of a number no driver has: refused by kind, and harmless
    // even if a fault let the write through.
    const bool haveBlockNode = ::mknod(Path("disk").c_str(), S_IFBLK | 0600, makedev(240, 7)) == 0;
    struct Case {
        std::string path;
        const char* reason;
    };
    // The C library's own words for each reason: they differ between libraries.
    std::vector<Case> cases = {
        {Path("link-to-folder"), std::strerror(EISDIR)},
        {Path("loop-a"), std::strerror(ELOOP)},
        {Path("link-into-nothing"), std::strerror(ENOENT)},
    };
    // Making a device node takes privileges. Without them this one case drops out and the others
    // still run.
    if (haveBlockNode) cases.push_back({Path("disk"), "block device"});
    const auto listing = Listing(root_);
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Files::WriteAtomic(c.path, "new", error)) << c.path;
        // The path quoted is the one the caller gave, not the one a link leads to, so players can
        // recognise it.
        EXPECT_NE(error.find("'" + c.path + "'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(Listing(root_), listing) << c.path;
    }
    EXPECT_TRUE(fs::is_empty(Path("folder")));
    if (haveBlockNode) {
        EXPECT_TRUE(fs::is_block_file(fs::symlink_status(Path("disk"))));
    }
}

TEST_F(FilesTest, WriteAtomicWritesIntoAPipeAndKeepsIt) {
    // Bigger than a pipe holds: the write has to wait for the reader.
    std::string contents(300'000, '\0');
    // Repeats only every 26 bytes, which is enough to show bytes lost, added or out of order at
    // most places.
    for (size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<char>('a' + i % 26);
    for (const std::string& via : {Path("pipe"), Path("link-to-pipe")}) {
        SCOPED_TRACE(via);
        kinds::PipeWithReader pipe(Path("pipe"));
        ASSERT_TRUE(pipe.Ready());
        if (via != Path("pipe")) fs::create_symlink("pipe", via);
        // Has to start before the write. On a single thread the write would fill the pipe and wait
        // forever for a reader.
        pipe.ReadInBackground(contents.size());
        std::string error;
        EXPECT_TRUE(Files::WriteAtomic(via, contents, error)) << error;
        // Join comes first in the comparison, so all the bytes have been collected when the two
        // are compared.
        EXPECT_EQ(pipe.Join(), contents);
        EXPECT_TRUE(kinds::IsFifo(Path("pipe")));
        if (via != Path("pipe")) {
            EXPECT_TRUE(kinds::IsLink(via));
        }
        std::set<std::string> expected{"pipe"};
        if (via != Path("pipe")) expected.insert("link-to-pipe");
        EXPECT_EQ(Listing(root_), expected) << "no temporary";
        // Clears the names for the next round, whose pipe is made anew at the same path. Removing
        // the link in the first round, where there is none, does no harm.
        fs::remove(Path("pipe"));
        fs::remove(Path("link-to-pipe"));
    }
}

// A plain open for writing would wait until a reader came, and the game would hang. The call has
// to return with an error of its own words, and the pipe stays.
TEST_F(FilesTest, WriteAtomicIntoAPipeNoOneReadsFailsAtOnce) {
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(Files::WriteAtomic(Path("pipe"), "lost", error));
    EXPECT_NE(error.find("'" + Path("pipe") + "'"), std::string::npos) << error;
    EXPECT_NE(error.find("no one is reading"), std::string::npos) << error;
    EXPECT_TRUE(kinds::IsFifo(Path("pipe")));
    EXPECT_EQ(Listing(root_), std::set<std::string>{"pipe"});
}

TEST_F(FilesTest, APipeReaderThatHangsUpIsAnErrorNotTheEndOfTheProcess) {
    kinds::PipeWithReader pipe(Path("pipe"));
    ASSERT_TRUE(pipe.Ready());
    // A thousand bytes are taken and the pipe is closed. The write is of a million, more than a
    // pipe holds by default, so it cannot have finished before the reader goes.
    pipe.ReadThenHangUp(1000);
    std::string error;
    // SIGPIPE's default action would end the test program here.
    EXPECT_FALSE(Files::WriteAtomic(Path("pipe"), std::string(1'000'000, 'p'), error));
    pipe.Join();
    EXPECT_NE(error.find("Broken pipe"), std::string::npos) << error;
    // A signal that was blocked during the write would still be waiting, and would strike as soon
    // as it was let through. The pending set must therefore be clear of SIGPIPE, not merely the
    // process alive.
    sigset_t pending;
    sigemptyset(&pending);
    ::sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "the signal the write raised is taken back";
}

TEST_F(FilesTest, WriteAtomicWritesIntoACharacterDeviceAndKeepsIt) {
    struct stat devNull;
    ASSERT_EQ(::stat("/dev/null", &devNull), 0);
    ASSERT_TRUE(S_ISCHR(devNull.st_mode));
    // A node of our own for the null device: should a fault rename over it,
    // only the copy in the test's folder is lost, never the system's.
    if (::mknod(Path("null").c_str(), S_IFCHR | 0666, devNull.st_rdev) != 0)
        GTEST_SKIP() << "cannot make a device node here: " << std::strerror(errno);
    // On a file system mounted without devices a node can be made but not opened. That says
    // nothing about the write, so the test is skipped.
    int probe = ::open(Path("null").c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) GTEST_SKIP() << "device nodes do not open on this file system";
    ::close(probe);
    fs::create_symlink(Path("null"), Path("link-to-null"));
    for (const std::string& via : {Path("null"), Path("link-to-null")}) {
        std::string error;
        EXPECT_TRUE(Files::WriteAtomic(via, std::string(100'000, 'n'), error)) << via << ": " << error;
        struct stat st;
        // lstat looks at the name itself, so a regular file or a link put in the device's place
        // would be seen.
        ASSERT_EQ(::lstat(Path("null").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is still a device after writing " << via;
        // The kind alone would not show a swap for another character device; the device number
        // does.
        EXPECT_EQ(st.st_rdev, devNull.st_rdev);
        EXPECT_TRUE(kinds::IsLink(Path("link-to-null")));
        EXPECT_EQ(Listing(root_), (std::set<std::string>{"null", "link-to-null"}));
    }
    struct stat after;
    ASSERT_EQ(::stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
}

// The check promises in advance what a write would say, through links as well: a dangling link
// counts as writable if the folder it points into exists, and fails if that folder is missing.
TEST_F(FilesTest, CheckWritableTellsAtStartWhatAWriteWouldMeet) {
    fs::create_directory(Path("folder"));
    Put(Path("file"), "x");
    fs::create_symlink(Path("file"), Path("link-to-file"));
    fs::create_symlink(Path("folder/later.json"), Path("dangling-in-folder"));
    fs::create_symlink(Path("missing/later.json"), Path("dangling-into-nothing"));
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    struct Case {
        std::string path;
        const char* reason;  // null: writable
    };
    const Case cases[] = {
        {Path("new.json"), nullptr},
        {Path("file"), nullptr},
        {Path("link-to-file"), nullptr},
        {Path("dangling-in-folder"), nullptr},
        {Path("pipe"), nullptr},  // a reader may well come by the time of the write
        {Path("folder"), "Is a directory"},
        {Path("folder/"), "folder"},
        {Path("missing/new.json"), "No such file or directory"},
        {Path("file/new.json"), "Not a directory"},
        {Path("dangling-into-nothing"), "No such file or directory"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        std::string error;
        // A null reason stands for success, so the expected answer is derived from it.
        EXPECT_EQ(Files::CheckWritable(c.path, error), c.reason == nullptr) << c.path << ": " << error;
        if (c.reason) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            if (!c.path.empty()) {
                EXPECT_NE(error.find("'" + c.path + "'"), std::string::npos) << error;
            }
        }
    }
    // Neither the new name nor the far end of the dangling link may have been made by asking.
    EXPECT_FALSE(Files::Exists(Path("new.json"))) << "checking writes nothing";
    EXPECT_FALSE(Files::Exists(Path("folder/later.json")));
}

// --- temporaries that a killed write left behind ---

TEST_F(FilesTest, AKilledWriteLeavesATemporaryThatRemoveStaleTemporariesClears) {
    // The death of the process is the one way to stop a write before it can clean up, so the write
    // runs in a child and the parent looks at what is left.
    const std::string target = Path("save.json");
    Put(target, "old");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed part way, by the file size limit's own signal, as by a crash.
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::signal(SIGXFSZ, SIG_DFL);
        // Hard and soft limit alike, as the child never needs the old one back. With the signal's
        // default action restored, the first write past 4096 bytes kills it.
        rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::string error;
        // Not expected to return. If it does, the exit below is a normal one and the parent's
        // WIFSIGNALED check fails.
        Files::WriteAtomic(target, std::string(100'000, 'n'), error);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the write was meant to be killed";
    auto listing = Listing(root_);
    ASSERT_EQ(listing.size(), 2u);
    // The size of two was asserted above, so there is a name other than the target's to find.
    const std::string leftover = *std::find_if(listing.begin(), listing.end(),
                                               [](const std::string& n) { return n != "save.json"; });
    // rfind from position 0 can match only at the start, which makes this a test for the prefix.
    EXPECT_EQ(leftover.rfind(".save.json.tmp-", 0), 0u) << leftover;

    std::string error;
    // The result is the number of files removed. The second call below gives 0: nothing left is a
    // success, not an error.
    EXPECT_EQ(Files::RemoveStaleTemporaries(target, error), 1) << error;
    EXPECT_EQ(Listing(root_), std::set<std::string>{"save.json"});
    EXPECT_EQ(Get(target), "old");
    EXPECT_EQ(Files::RemoveStaleTemporaries(target, error), 0) << error;
}

TEST_F(FilesTest, RemoveStaleTemporariesTakesOnlyItsOwnUnheldRegularFiles) {
    const std::string target = Path("save.json");
    Put(target, "keep");
    // Six letters or digits after the prefix make a name that counts as a temporary of this
    // target.
    const std::set<std::string> stale = {".save.json.tmp-Ab3dE9", ".save.json.tmp-000000"};
    for (const auto& name : stale) Put(Path(name), "half");
    const std::set<std::string> others = {
        ".save.json.tmp-abc12",    // too short
        ".save.json.tmp-abc1234",  // too long
        ".save.json.tmp-ab_123",   // not what mkostemp makes
        "save.json.tmp-abc123",    // not hidden
        ".other.json.tmp-abc123",  // another file's
        ".save.json.bak",
    };
    for (const auto& name : others) Put(Path(name), "not ours");
    // From here on the names fit the pattern but the kind does not: a folder, a link and a pipe
    // must all stay, and so must the file the link leads to.
    fs::create_directory(Path(".save.json.tmp-dir123"));
    Put(Path("elsewhere"), "a link's target");
    fs::create_symlink(Path("elsewhere"), Path(".save.json.tmp-lnk123"));
    ASSERT_EQ(::mkfifo(Path(".save.json.tmp-fif123").c_str(), 0600), 0);
    // A write under way holds its temporary locked.
    Put(Path(".save.json.tmp-live00"), "being written");
    // A flock lock belongs to the open file, not to the process. A second open of the same name
    // meets it as a foreign lock, so one process can play both sides here.
    int live = ::open(Path(".save.json.tmp-live00").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    std::string error;
    EXPECT_EQ(Files::RemoveStaleTemporaries(target, error), static_cast<int>(stale.size())) << error;
    ::close(live);
    std::set<std::string> expected = others;
    expected.insert({"save.json", ".save.json.tmp-dir123", "elsewhere", ".save.json.tmp-lnk123",
                     ".save.json.tmp-fif123", ".save.json.tmp-live00"});
    EXPECT_EQ(Listing(root_), expected);
    EXPECT_EQ(Get(Path("elsewhere")), "a link's target");
    // Closing the descriptor gave up the lock, and nothing else about the file has changed. One
    // removal now shows that the lock alone had protected it.
    EXPECT_EQ(Files::RemoveStaleTemporaries(target), 1) << "released, it is stale like the rest";
}

// A write through a link puts its temporary beside the real file and under that file's name. The
// cleanup has to resolve the link in the same way, or it would search the wrong folder for the
// wrong name.
TEST_F(FilesTest, RemoveStaleTemporariesLooksWhereTheWritesGo) {
    fs::create_directory(Path("real"));
    Put(Path("real/save.json"), "x");
    Put(Path("real/.save.json.tmp-a1b2c3"), "half");
    Put(Path(".link.tmp-a1b2c3"), "a temporary of the link's name is nobody's");
    fs::create_symlink(Path("real/save.json"), Path("link"));
    std::string error;
    EXPECT_EQ(Files::RemoveStaleTemporaries(Path("link"), error), 1) << error;
    EXPECT_EQ(Listing(Path("real")), std::set<std::string>{"save.json"});
    EXPECT_TRUE(Files::Exists(Path(".link.tmp-a1b2c3")));

    // A folder that is missing holds nothing to clear, so this is 0. A target that is itself a
    // folder is an error and gives -1.
    EXPECT_EQ(Files::RemoveStaleTemporaries(Path("missing/save.json"), error), 0) << "no folder, none left";
    fs::create_directory(Path("folder"));
    EXPECT_EQ(Files::RemoveStaleTemporaries(Path("folder"), error), -1);
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
}

// --- what the game reads, and the files of its own folder ---

TEST_F(FilesTest, ReadAllTakesOnlyRegularFilesAndNeverWaits) {
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    // A link is judged by what it leads to, so an endless device cannot get in under a harmless
    // name.
    fs::create_symlink("/dev/zero", Path("zeros"));
    struct Case {
        std::string path;
        const char* reason;
    };
    // A pipe no one writes would block the open; /dev/zero and /dev/urandom never end.
    for (const Case& c : {Case{Path("pipe"), "a pipe"}, Case{Path("zeros"), "a character device"},
                          Case{"/dev/urandom", "a character device"}, Case{"/dev/null", "a character device"}}) {
        // Even /dev/null, which would read as an empty file, is refused by its kind.
        std::string out = "untouched", error;
        EXPECT_FALSE(Files::ReadAll(c.path, out, error)) << c.path;
        EXPECT_EQ(out, "untouched");
        EXPECT_NE(error.find("'" + c.path + "'"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(FilesTest, ReadAllCountsTheSizeAsItReads) {
    Put(Path("f"), std::string(1000, 'x'));
    std::string out, error;
    // The limit is inclusive: a file of 1000 bytes passes a limit of 1000 and fails one of 999,
    // and on failure no partial contents reach the output.
    EXPECT_TRUE(Files::ReadAll(Path("f"), out, error, 1000)) << error;
    EXPECT_EQ(out.size(), 1000u);
    out = "untouched";
    EXPECT_FALSE(Files::ReadAll(Path("f"), out, error, 999));
    EXPECT_EQ(out, "untouched");
    EXPECT_NE(error.find("more than 999 bytes"), std::string::npos) << error;
}

// The opposite of WriteAtomic, which follows links and feeds pipes: here the name itself becomes a
// new private file, whatever link or pipe held it before.
TEST_F(FilesTest, WritePrivateReplacesWhateverHasTheNameAndNeverWritesThroughIt) {
    fs::create_directory(Path("own"));
    fs::create_directory(Path("outside"));
    Put(Path("outside/theirs.json"), "theirs");
    fs::create_symlink(Path("outside/theirs.json"), Path("own/link.json"));
    fs::create_symlink(Path("outside/new.json"), Path("own/dangling.json"));
    ASSERT_EQ(::mkfifo(Path("own/pipe.json").c_str(), 0600), 0);
    // Each name is also written as the contents, so a write that ended up under another name would
    // be noticed.
    for (const char* name : {"link.json", "dangling.json", "pipe.json", "fresh.json"}) {
        const std::string path = Path("own/") + name;
        std::string error;
        ASSERT_TRUE(Files::WritePrivate(path, name, error)) << error;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << name << " is a file of its own now";
        EXPECT_EQ(Get(path), name);
        EXPECT_EQ(fs::symlink_status(path).permissions() & fs::perms::all, fs::perms(0600)) << name;
    }
    EXPECT_EQ(Get(Path("outside/theirs.json")), "theirs") << "written through the link";
    // A write that followed the dangling link would have made new.json in this folder.
    EXPECT_EQ(Listing(Path("outside")), std::set<std::string>{"theirs.json"}) << "made through the dangling link";
    EXPECT_EQ(Listing(Path("own")), (std::set<std::string>{"link.json", "dangling.json", "pipe.json", "fresh.json"}));

    // A folder is the exception: it is not replaced, and the call reports it.
    fs::create_directory(Path("own/folder.json"));
    std::string error;
    EXPECT_FALSE(Files::WritePrivate(Path("own/folder.json"), "x", error));
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
}

TEST_F(FilesTest, NamesPlacesAndWritesOfNothingAreTold) {
    fs::create_directories(Path("data/saves"));
    Put(Path("data/saves/s.json"), "x");
    fs::create_symlink(Path("data/saves/s.json"), Path("link-to-save"));
    fs::create_symlink(Path("nowhere"), Path("dangling"));
    fs::create_symlink(Path("data"), Path("data-link"));
    // The two differ on a dangling link: the name is taken, though nothing exists at the other
    // end.
    EXPECT_TRUE(Files::NameTaken(Path("dangling")));
    EXPECT_FALSE(Files::Exists(Path("dangling")));
    EXPECT_FALSE(Files::NameTaken(Path("nothing")));
    // Compares the files reached, not the spelling of the paths. The next line asks about a file
    // that is not there, which is the same as no other.
    EXPECT_TRUE(Files::SameFile(Path("link-to-save"), Path("data/saves/s.json")));
    EXPECT_FALSE(Files::SameFile(Path("data/saves/s.json"), Path("data/saves/new.json")));
    // The link lies outside the folder but what it leads to lies inside, and that decides.
    EXPECT_TRUE(Files::IsInside(Path("link-to-save"), Path("data/saves")));
    // The file need not exist yet, the way to it may go through a link, and a trailing slash on
    // the folder makes no difference.
    EXPECT_TRUE(Files::IsInside(Path("data-link/saves/new.json"), Path("data/saves/")));
    // There is no folder data/x, yet the ".." cancels it and leaves data/saves/s.json.
    EXPECT_TRUE(Files::IsInside(Path("data/x/../saves/s.json"), Path("data")));
    // A folder does not count as inside itself. Names are compared whole, so "savesX" is not
    // inside "saves" although the text of one path begins with the other.
    EXPECT_FALSE(Files::IsInside(Path("data/saves"), Path("data/saves")));
    EXPECT_FALSE(Files::IsInside(Path("data/savesX/s.json"), Path("data/saves")));

    struct Case {
        const char* device;
        bool takes;
    };
    // Both devices open for writing, but /dev/full then fails each write as a full disk would.
    // Opening therefore proves too little, and the probe has to write.
    for (const Case& c : {Case{"/dev/null", true}, Case{"/dev/full", false}}) {
        std::string error;
        const int fd = Files::OpenForWriting(c.device, error);
        ASSERT_GE(fd, 0) << error;
        EXPECT_EQ(Files::ProbeWrite(fd, c.device, error), c.takes) << c.device;
        if (!c.takes) {
            EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        }
        ::close(fd);
    }
}
