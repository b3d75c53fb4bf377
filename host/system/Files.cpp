#include "host/system/Files.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace host {

namespace {

constexpr const char* kAppFolder = "idle-defence";

std::string OsError(const std::string& what, const std::string& path, int err) {
    return what + " '" + path + "': " + std::strerror(err);
}

// What a file that is not a regular one is, for messages.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something other than a file";
}

// A close() interrupted by a signal must not be retried on Linux: the
// descriptor is already released, and retrying could close someone else's.
int CloseOnce(int fd) { return ::close(fd); }

bool WriteFully(int fd, const char* data, size_t size, int& err) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A temporary is named ".NAME.tmp-" plus the six letters and digits mkostemp fills in.
constexpr const char* kTemporaryMarker = ".tmp-";
constexpr size_t kTemporaryRandomLength = 6;
// As many links as the kernel follows for one path before it gives up.
constexpr int kMaxLinkHops = 40;
// A new temporary that a clean-up took away as it was made is made afresh, this often.
constexpr int kTemporaryAttempts = 3;

std::string TemporaryPrefix(const std::string& name) { return "." + name + kTemporaryMarker; }

bool IsTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string prefix = TemporaryPrefix(name);
    if (entry.size() != prefix.size() + kTemporaryRandomLength || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// What a write meets at a path, once links are followed.
enum class TargetKind {
    File,    // a regular file, or a name not yet taken: replaced through a temporary
    Stream,  // a character device or a pipe: written into as it is
};

struct Target {
    TargetKind kind = TargetKind::File;
    bool pipe = false;
    std::string file;   // what is opened or replaced: for a File, with the links of its last part followed
    std::string shown;  // how messages name it
};

std::string Failure(const Target& target, const std::string& reason, const std::string& step = "") {
    return "cannot write " + target.shown + ": " + reason + (step.empty() ? "" : " (" + step + ")");
}

std::filesystem::path FolderOf(const std::string& file) {
    std::filesystem::path folder = std::filesystem::path(file).parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Follows the links of the last part of `path`, a dangling one too, so that
// a write through a link replaces what it leads to and not the link.
bool FollowLinks(const std::string& path, std::string& out, std::string& error) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT) {
                error = OsError("cannot write", path, errno);
                return false;
            }
            out = current;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            out = current;
            return true;
        }
        std::vector<char> buffer(PATH_MAX + 1);
        ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<size_t>(n) == buffer.size()) {
            error = OsError("cannot write", path, n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        std::filesystem::path link(std::string(buffer.data(), static_cast<size_t>(n)));
        current = link.is_absolute() ? link.string() : (std::filesystem::path(current).parent_path() / link).string();
    }
    error = OsError("cannot write", path, ELOOP);
    return false;
}

// A path a file can be written at: not empty, and not ending in a separator.
bool NamesAFile(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "cannot write a file: the path is empty";
        return false;
    }
    if (!std::filesystem::path(path).has_filename()) {
        error = "cannot write '" + path + "': the path names a folder, not a file";
        return false;
    }
    return true;
}

bool ResolveTarget(const std::string& path, Target& out, std::string& error) {
    if (!NamesAFile(path, error)) return false;
    struct stat st;
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) {
        error = OsError("cannot write", path, errno);
        return false;
    }
    Target target;
    target.shown = "'" + path + "'";
    if (exists) {
        if (S_ISDIR(st.st_mode)) {
            error = OsError("cannot write", path, EISDIR);
            return false;
        }
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
            target.kind = TargetKind::Stream;
            target.pipe = S_ISFIFO(st.st_mode);
            target.file = path;  // the kernel follows any links, /dev/stdout's too
            out = std::move(target);
            return true;
        }
        if (S_ISBLK(st.st_mode)) {
            // A disk or a partition: a game file written there would destroy it.
            error = "cannot write '" + path + "': it is a block device, which is never written into";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = "cannot write '" + path + "': it is a socket or another kind that is neither a file, a "
                    "device nor a pipe";
            return false;
        }
    }
    if (!FollowLinks(path, target.file, error)) return false;
    if (!std::filesystem::path(target.file).has_filename()) {
        error = "cannot write '" + path + "': it links to '" + target.file + "', which names a folder";
        return false;
    }
    if (target.file != path) target.shown += " (a link to '" + target.file + "')";
    out = std::move(target);
    return true;
}

// Opens a target for writing. O_NONBLOCK makes a pipe that no one reads fail
// at once instead of waiting for a reader forever; it is cleared afterwards,
// so that writes wait for a slow reader as usual.
int OpenTarget(const Target& target, int flags, std::string& error) {
    int fd;
    do {
        fd = ::open(target.file.c_str(), flags | O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = Failure(target, errno == ENXIO && target.pipe ? "it is a pipe that no one is reading"
                                                              : std::strerror(errno));
        return -1;
    }
    // The path may have changed hands between the look and the open.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        CloseOnce(fd);
        error = Failure(target, "it changed into something else while being opened");
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

// Makes and locks a new temporary for `name` in `folder`; -1 with `err` set on failure.
int MakeTemporary(const std::filesystem::path& folder, const std::string& name, std::string& temp, int& err) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temp = (folder / (TemporaryPrefix(name) + "XXXXXX")).string();
        int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) {
            err = errno;
            return -1;
        }
        // The lock tells a clean-up that this temporary is being written. One
        // that came in between the making and the locking removes the file.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) return fd;  // a file system without locks: written unguarded
            CloseOnce(fd);
            ::unlink(temp.c_str());
            continue;
        }
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {
            CloseOnce(fd);
            continue;
        }
        return fd;
    }
    err = EAGAIN;
    return -1;
}

bool ReplaceFile(const Target& target, const std::string& contents, std::string& error) {
    const std::filesystem::path folder = FolderOf(target.file);
    const std::string name = std::filesystem::path(target.file).filename().string();
    // Hidden and in the same folder, so the rename stays on one file system.
    std::string temp;
    int err = 0;
    int fd = MakeTemporary(folder, name, temp, err);
    if (fd < 0) {
        error = Failure(target, std::strerror(err), "creating a temporary file in '" + folder.string() + "'");
        return false;
    }
    auto fail = [&](const char* step, int reason) {
        error = Failure(target, std::strerror(reason), step);
        ::unlink(temp.c_str());
        return false;
    };
    // A replaced file keeps its permissions; a new one, or one that replaces
    // something other than a file, gets the private 0600. (Links are
    // resolved already where they are followed.)
    struct stat original {};
    if (::lstat(target.file.c_str(), &original) == 0 && S_ISREG(original.st_mode))
        ::fchmod(fd, original.st_mode & 07777);
    if (!WriteFully(fd, contents.data(), contents.size(), err)) {
        CloseOnce(fd);
        return fail("writing", err);
    }
    if (::fsync(fd) != 0) {
        err = errno;
        CloseOnce(fd);
        return fail("syncing", err);
    }
    // Some file systems only report a failed write at close.
    if (CloseOnce(fd) != 0) return fail("closing", errno);
    if (::rename(temp.c_str(), target.file.c_str()) != 0) return fail("replacing", errno);

    // The rename itself is only durable once the folder's entry is on disk.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::fsync(dirFd) != 0) {
        err = errno;
        if (dirFd >= 0) CloseOnce(dirFd);
        error = "wrote " + target.shown + " but could not sync its folder: " + std::strerror(err) +
                "; the new contents are in place but may not survive a power cut";
        return false;
    }
    CloseOnce(dirFd);
    return true;
}

}  // namespace

bool Files::DefaultDataDirectory(const char* xdgDataHome, const char* home, std::string& out,
                                 std::string& error) {
    if (xdgDataHome && xdgDataHome[0] == '/') {
        out = (std::filesystem::path(xdgDataHome) / kAppFolder).string();
        return true;
    }
    if (home && home[0] != '\0') {
        out = (std::filesystem::path(home) / ".local" / "share" / kAppFolder).string();
        return true;
    }
    error =
        "cannot find a folder for the game's data: neither XDG_DATA_HOME nor HOME is set "
        "(choose one with --data-dir)";
    return false;
}

bool Files::DataDirectory(std::string& out, std::string& error) const {
    if (!dataDirectory_.empty()) {
        out = dataDirectory_;
        return true;
    }
    return DefaultDataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), out, error);
}

bool Files::Exists(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

bool Files::IsDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Files::CreateDirectories(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "cannot create a folder: the path is empty";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
        error = "cannot create folder '" + path + "': " + ec.message();
        return false;
    }
    // create_directories is quiet when a file already has the name.
    if (!IsDirectory(path)) {
        error = "cannot create folder '" + path + "': a file of that name is in the way";
        return false;
    }
    return true;
}

bool Files::MakeOwnFolder(const std::string& path, std::string& error) {
    std::string folder = path;
    // "saves/" would name what the link leads to, not the link.
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            error = OsError("cannot use folder", folder, errno);
            return false;
        }
        if (!CreateDirectories(folder, error)) return false;
        if (::lstat(folder.c_str(), &st) != 0) {
            error = OsError("cannot use folder", folder, errno);
            return false;
        }
    }
    if (S_ISDIR(st.st_mode)) return true;
    if (S_ISLNK(st.st_mode)) {
        // Short: the settings panel shows it whole.
        error = "'" + folder + "' is a symbolic link, and the game writes through no link: make it a real folder";
        return false;
    }
    error = "cannot use folder '" + folder + "': it is " + (S_ISREG(st.st_mode) ? "a file" : KindOf(st.st_mode)) +
            ", not a folder";
    return false;
}

bool Files::ReadAll(const std::string& path, std::string& out, std::string& error, size_t maxBytes) {
    if (path.empty()) {
        error = "cannot read a file: the path is empty";
        return false;
    }
    // Not blocking: opening a pipe for reading would otherwise wait for a
    // writer, and a terminal would wait for a key.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = OsError("cannot read", path, errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        error = OsError("cannot read", path, errno);
        CloseOnce(fd);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        CloseOnce(fd);
        error = S_ISDIR(st.st_mode) ? OsError("cannot read", path, EISDIR)
                                    : "cannot read '" + path + "': it is " + KindOf(st.st_mode) +
                                          ", not a regular file";
        return false;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    std::string data;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = OsError("cannot read", path, errno);
            CloseOnce(fd);
            return false;
        }
        if (n == 0) break;
        if (data.size() + static_cast<size_t>(n) > maxBytes) {
            CloseOnce(fd);
            error = "cannot read '" + path + "': it holds more than " + std::to_string(maxBytes) +
                    " bytes, far more than a file of this kind";
            return false;
        }
        data.append(buffer.data(), static_cast<size_t>(n));
    }
    CloseOnce(fd);
    out = std::move(data);
    return true;
}

bool Files::WriteAtomic(const std::string& path, const std::string& contents, std::string& error) {
    Target target;
    if (!ResolveTarget(path, target, error)) return false;
    if (target.kind == TargetKind::Stream) {
        int fd = OpenTarget(target, 0, error);
        if (fd < 0) return false;
        bool ok = WriteAll(fd, contents, path, error);
        if (CloseOnce(fd) != 0 && ok) {
            error = Failure(target, std::strerror(errno), "closing");
            ok = false;
        }
        return ok;
    }
    return ReplaceFile(target, contents, error);
}

bool Files::WritePrivate(const std::string& path, const std::string& contents, std::string& error) {
    if (!NamesAFile(path, error)) return false;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = OsError("cannot write", path, EISDIR);
        return false;
    }
    Target target;
    target.file = path;
    target.shown = "'" + path + "'";
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        target.shown += " (" + KindOf(st.st_mode) + ", which is replaced)";
    return ReplaceFile(target, contents, error);
}

bool Files::NameTaken(const std::string& path) {
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool Files::SameFile(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return !a.empty() && !b.empty() && ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool Files::IsInside(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) return false;
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    if (ec) return false;
    const std::filesystem::path f = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec);
    if (ec) return false;
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi) {
        if (fi->empty()) continue;  // the empty last part of a folder written with a trailing '/'
        if (pi == p.end() || *pi != *fi) return false;
    }
    return pi != p.end();
}

bool Files::ProbeWrite(int fd, const std::string& path, std::string& error) {
    ssize_t n;
    do {
        n = ::write(fd, "", 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        error = OsError("cannot write", path, errno);
        return false;
    }
    return true;
}

bool Files::CheckWritable(const std::string& path, std::string& error) {
    Target target;
    if (!ResolveTarget(path, target, error)) return false;
    if (target.kind == TargetKind::Stream) return true;
    const std::string folder = FolderOf(target.file).string();
    const std::string step = "its folder '" + folder + "'";
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) {
        error = Failure(target, std::strerror(errno), step);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = Failure(target, std::strerror(ENOTDIR), step);
        return false;
    }
    // The effective ids, as the write will use them; a read-only file system shows here too.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        error = Failure(target, std::strerror(errno), step);
        return false;
    }
    return true;
}

int Files::RemoveStaleTemporaries(const std::string& path) {
    std::string ignored;
    return RemoveStaleTemporaries(path, ignored);
}

int Files::RemoveStaleTemporaries(const std::string& path, std::string& error) {
    Target target;
    if (!ResolveTarget(path, target, error)) return -1;
    if (target.kind == TargetKind::Stream) return 0;  // written in place, never through a temporary
    const std::filesystem::path folder = FolderOf(target.file);
    const std::string name = std::filesystem::path(target.file).filename().string();
    int removed = 0;
    bool failed = false;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec == std::errc::no_such_file_or_directory) return 0;
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (!IsTemporaryOf(it->path().filename().string(), name)) continue;
        const std::string candidate = it->path().string();
        // Not following links, and not waiting on a pipe of that name: only a
        // regular file can be a temporary. One that cannot be opened for
        // reading belongs to someone else.
        int fd = ::open(candidate.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat st;
        // A writer holds its temporary locked until the rename: that one is live.
        const bool stale =
            ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale) {
            if (::unlink(candidate.c_str()) == 0) {
                ++removed;
            } else if (errno != ENOENT && !failed) {
                failed = true;
                error = OsError("cannot remove the stale temporary", candidate, errno);
            }
        }
        CloseOnce(fd);
    }
    if (ec && !failed) {
        failed = true;
        error = "cannot look for stale temporaries of '" + path + "' in '" + folder.string() + "': " + ec.message();
    }
    return failed ? -1 : removed;
}

int Files::OpenForWriting(const std::string& path, std::string& error) {
    Target target;
    if (!ResolveTarget(path, target, error)) return -1;
    return OpenTarget(target, target.kind == TargetKind::Stream ? 0 : O_CREAT | O_TRUNC, error);
}

bool Files::WriteAll(int fd, const std::string& data, const std::string& path, std::string& error) {
    // SIGPIPE is held back on this thread for the write, and one that the write
    // raised is taken back, so that a reader that went away is the EPIPE error
    // and not the end of the game before it saves.
    sigset_t pipeSignal, previous, pending;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    sigemptyset(&pending);
    ::sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    int err = 0;
    const bool ok = WriteFully(fd, data.data(), data.size(), err);
    if (!ok && err == EPIPE && !pendingBefore) {
        const timespec noWait{};
        while (::sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!ok) error = OsError("cannot write", path, err);
    return ok;
}

bool Files::Close(int fd) { return CloseOnce(fd) == 0; }

}  // namespace host
