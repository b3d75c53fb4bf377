/*
 * Exercises the host's file helpers on the real file system: choosing the data folder, telling
 * files from folders, creating folders, reading whole files and replacing files atomically. Tests
 * that touch the disk work in a fresh temporary folder, so listing it shows whether a write left
 * anything extra behind. Failing calls are checked for their message and for leaving outputs and
 * existing files as they were. Environment variables and the file size limit belong to the whole
 * process, so small scope objects change them and put them back. The read-only case runs its write
 * in a forked child, because giving up root cannot be undone in the test process.
 */
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "host/Files.h"

namespace {

namespace fs = std::filesystem;
using host::Files;

// Gives each test its own empty folder and removes it afterwards, whatever the test did to its
// permissions.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the trailing X characters in place, so the pattern must be a writable
        // string, and root_ is taken from it only after the call succeeded.
        std::string pattern = (fs::temp_directory_path() / "idle-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The read-only test can leave the folder without its owner's write bit, and then its
        // entries could not be deleted. Errors go into ec, so a failed cleanup does not throw.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    // Names must be relative, since joining an absolute one would discard root_. A trailing slash
    // is kept, which the "save.json/" case relies on.
    std::string Path(const std::string& name) const { return (root_ / name).string(); }

    static void Put(const std::string& path, const std::string& contents) {
        // The temporary stream closes at the end of this statement, so the contents are flushed
        // before the test goes on. Binary mode writes the bytes unchanged.
        std::ofstream(path, std::ios::binary) << contents;
    }
    static std::string Get(const std::string& path) {
        std::string out, error;
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(Files::ReadAll(path, out, error)) << error;
        return out;
    }
    static std::set<std::string> Listing(const fs::path& dir) {
        // A set compares equal whatever order the directory iterator yields. Only the top level is
        // listed, not what subfolders hold.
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
        // The old value is copied at once, because the setenv or unsetenv below may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // Nested overrides of one variable unwind in reverse order, each restoring what it found, so
    // the outermost brings back the original value.
    ~EnvOverride() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    // Empty when the variable was not set at all, which differs from being set to an empty string.
    std::optional<std::string> old_;
};

TEST(FilesDataDirectory, DefaultFollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;  // null: no folder can be found
    };
    // An absolute XDG folder wins and a trailing slash is not doubled. An empty or relative one
    // counts as unset and falls back to .local/share under HOME; with no usable HOME either, the
    // call fails.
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
        // The starting text shows whether a failed call wrote to its output.
        std::string out = "unchanged", error;
        bool ok = Files::DefaultDataDirectory(c.xdg, c.home, out, error);
        // Null pointers are replaced by text here, since a std::string must not be built from one.
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        if (c.expected) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(out, c.expected);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(out, "unchanged");
            // The message has to name both variables and the command line option, so the player
            // learns every way to supply a folder.
            EXPECT_NE(error.find("XDG_DATA_HOME"), std::string::npos) << error;
            EXPECT_NE(error.find("HOME is set"), std::string::npos) << error;
            EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
        }
    }
}

TEST(FilesDataDirectory, ASetFolderWinsOverTheEnvironment) {
    // With both variables gone there is no default to find, so the environment of whoever runs the
    // tests cannot make the first lookup succeed.
    EnvOverride xdg("XDG_DATA_HOME", nullptr);
    EnvOverride home("HOME", nullptr);
    Files files;
    std::string dir, error;
    EXPECT_FALSE(files.DataDirectory(dir, error));

    files.SetDataDirectory("/mnt/saves");
    ASSERT_TRUE(files.DataDirectory(dir, error)) << error;
    EXPECT_EQ(dir, "/mnt/saves");

    EnvOverride home2("HOME", "/home/bo");
    // An empty string clears the set folder. HOME was set after files was created and had already
    // failed once, so this also shows that the environment is read on each lookup, not remembered.
    files.SetDataDirectory("");
    ASSERT_TRUE(files.DataDirectory(dir, error)) << error;
    EXPECT_EQ(dir, "/home/bo/.local/share/idle-defence");
}

TEST_F(FilesTest, ExistsAndIsDirectoryTellFilesFromFolders) {
    Put(Path("file"), "x");
    fs::create_directory(Path("dir"));
    // Links are followed: one to a folder counts as a folder, and one whose target is missing
    // counts as not existing.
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
    EXPECT_TRUE(Files::CreateDirectories(deep, error)) << "an existing folder is success: " << error;
}

TEST_F(FilesTest, CreateDirectoriesFailsWhenAFileIsInTheWay) {
    Put(Path("file"), "keep");
    // The file blocks the path first as its last part, then as a parent. Either way the message
    // must quote the full path that was asked for.
    for (const std::string& path : {Path("file"), Path("file/sub")}) {
        std::string error;
        EXPECT_FALSE(Files::CreateDirectories(path, error)) << path;
        EXPECT_NE(error.find("'" + path + "'"), std::string::npos) << error;
    }
    EXPECT_EQ(Get(Path("file")), "keep");
    std::string error;
    // An empty path leaves nothing useful to quote, so the message is checked for the word
    // instead.
    EXPECT_FALSE(Files::CreateDirectories("", error));
    EXPECT_NE(error.find("empty"), std::string::npos) << error;
}

TEST_F(FilesTest, AReplacedFileKeepsItsPermissionsAndANewOneIsPrivate) {
    std::string shared = Path("table.json");
    Put(shared, "old");
    // Set explicitly, so the umask of the test run does not decide the starting mode.
    fs::permissions(shared, fs::perms(0644), fs::perm_options::replace);
    std::string error;
    ASSERT_TRUE(Files::WriteAtomic(shared, "new", error)) << error;
    // The mask keeps only the nine read, write and execute bits.
    EXPECT_EQ(fs::status(shared).permissions() & fs::perms::all, fs::perms(0644));
    std::string fresh = Path("save.json");
    ASSERT_TRUE(Files::WriteAtomic(fresh, "x", error)) << error;
    EXPECT_EQ(fs::status(fresh).permissions() & fs::perms::all, fs::perms(0600));
}

TEST_F(FilesTest, ReadAllReturnsEveryByte) {
    std::string big(200'000, '\0');
    // The i * 7 part alone would repeat every 256 bytes; i / 251 shifts it, so blocks differ. Byte
    // 0 is 0 but byte 4096 is 16, and a block read twice or out of order would show.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
    // The explicit length 4 keeps the bytes after the embedded zero, where a plain literal would
    // end.
    for (const std::string& contents : {std::string(), std::string("a\0b\n", 4), big}) {
        Put(Path("f"), contents);
        // Old text in the output shows that ReadAll replaces it instead of appending, even for an
        // empty file.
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
        // An empty path is found in any message, so for that case only the reason below tests
        // anything.
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST_F(FilesTest, WriteAtomicReplacesTheWholeFileAndLeavesNoTemporary) {
    std::string target = Path("save.json");
    std::string big(300'000, 'x');
    // The order matters: each of the first three versions is shorter than the one before, so a
    // leftover tail of the old contents would show.
    for (const std::string& contents : {std::string("a long first version of the save"), std::string("short"),
                                        std::string(), big, std::string("z\0z", 3)}) {
        std::string error;
        ASSERT_TRUE(Files::WriteAtomic(target, contents, error)) << error;
        EXPECT_EQ(Get(target), contents);
        EXPECT_EQ(Listing(root_), std::set<std::string>{"save.json"});
    }
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    // The mask picks the group and other bits: 0600 gives 0, while 0644 would give 044.
    EXPECT_EQ(st.st_mode & 0077, 0u) << "saves are private to the player";
}

TEST_F(FilesTest, WriteAtomicAcceptsABareFileName) {
    fs::path before = fs::current_path();
    // A bare name has no folder part, so the file and any temporary belong in the working folder,
    // which is moved here to keep them inside root_.
    fs::current_path(root_);
    std::string error;
    bool ok = Files::WriteAtomic("here.txt", "in the working folder", error);
    // The working folder is shared by the whole process, so it is restored before an assertion can
    // leave the test.
    fs::current_path(before);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(Get(Path("here.txt")), "in the working folder");
    EXPECT_EQ(Listing(root_), std::set<std::string>{"here.txt"});
}

TEST_F(FilesTest, WriteAtomicFailureKeepsEverythingAsItWas) {
    Put(Path("save.json"), "old");
    Put(Path("plain-file"), "not a folder");
    fs::create_directory(Path("folder"));
    struct Case {
        std::string path;
        const char* reason;
    };
    // Each path fails for its own reason: the target is a folder, the parent is missing, the
    // parent is a file, the trailing slash asks for a folder, or there is no path.
    const Case cases[] = {
        {Path("folder"), "Is a directory"},
        {Path("missing/save.json"), "No such file or directory"},
        {Path("plain-file/save.json"), "Not a directory"},
        {Path("save.json/"), "folder"},
        {"", "empty"},
    };
    // Taken after the setup and compared after each case, so a temporary left by any one failure
    // is pinned to its path.
    const auto listing = Listing(root_);
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Files::WriteAtomic(c.path, "new", error)) << c.path;
        if (!c.path.empty()) {
            EXPECT_NE(error.find("'" + c.path + "'"), std::string::npos) << error;
        }
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(Listing(root_), listing) << c.path;
    }
    // The listing does not look inside subfolders, so a temporary dropped in here needs its own
    // check.
    EXPECT_TRUE(fs::is_empty(Path("folder")));
    EXPECT_EQ(Get(Path("save.json")), "old");
    EXPECT_EQ(Get(Path("plain-file")), "not a folder");
}

// Lowers the file size limit, so writes stop part way as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // By default SIGXFSZ ends the process. Ignoring it first makes an oversized write fail
        // with "File too large" instead.
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        // Only the soft limit drops; the hard limit stays, so the destructor may raise the soft
        // one again without privileges.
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
        // The block ends the limit right after the write, before the test runner writes anything
        // more. At 4096 of 100,000 bytes the write has begun but cannot finish.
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
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
    // mkdtemp made the folder private to its owner. Opening it to 0755 lets another user enter and
    // read but not create or rename entries, so the refusal comes from the missing write right.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);

    // Root writes anywhere, so then the write is tried by a child running as nobody.
    constexpr int kRefused = 0, kWrote = 1, kUnclearMessage = 2, kCannotDropRoot = 3;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must leave through _exit on every path; returning would run the remaining tests
    // twice.
    if (child == 0) {
        if (::geteuid() == 0) {
            // The groups go first and the user last, because after setuid the process no longer
            // has the right to change its groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(kCannotDropRoot);
        } else if (::chmod(root_.c_str(), 0555) != 0) {
            ::_exit(kCannotDropRoot);
        }
        std::string error;
        if (Files::WriteAtomic(target, "new", error)) ::_exit(kWrote);
        // Assertions made in the child would not reach the parent's results, so the outcome
        // travels as an exit code.
        bool clear = error.find("'" + target + "'") != std::string::npos &&
                     error.find("Permission denied") != std::string::npos;
        ::_exit(clear ? kRefused : kUnclearMessage);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Checked before the verdict, so an environment that does not allow the setup skips the test
    // instead of failing it.
    if (WEXITSTATUS(status) == kCannotDropRoot) GTEST_SKIP() << "cannot take away write access here";
    EXPECT_EQ(WEXITSTATUS(status), kRefused) << "1: it wrote anyway, 2: the message lacks the path or reason";
    EXPECT_EQ(Get(target), "old");
    EXPECT_EQ(Listing(root_), std::set<std::string>{"save.json"});
}

}  // namespace
