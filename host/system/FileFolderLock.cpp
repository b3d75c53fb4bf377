#include "host/system/FileFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <thread>

namespace host {

namespace {

// Tries a lock file that was swapped under us (or a holder that has yet to
// write its number) this often before giving an answer.
constexpr int kAttempts = 5;
constexpr auto kPause = std::chrono::milliseconds(10);

// Never through a link: O_NOFOLLOW refuses one at the name, dangling or not.
int OpenLockFile(const std::string& path) {
    const int flags = O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd;
    do {
        fd = ::open(path.c_str(), flags, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The process number the holder wrote, or 0 when it has written none yet.
long HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return end != text && pid > 0 ? pid : 0;
}

bool StillNamedBy(int fd, const std::string& path) {
    struct stat held, named;
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

#ifndef __EMSCRIPTEN__
// A browser page's lock is the browser's own (platform/web/WebFolderLock.cpp).
std::unique_ptr<FolderLock> FolderLock::ForThisPlatform() { return std::make_unique<FileFolderLock>(); }
#endif

std::string FileFolderLock::PathIn(const std::string& folder) {
    std::string dir = folder;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir + "/" + kFileName;
}

FileFolderLock::~FileFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

FolderLock::Result FileFolderLock::Acquire(const std::string& folder, std::string& message) {
    if (fd_ >= 0) return Result::Held;
    const std::string path = PathIn(folder);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        int fd = OpenLockFile(path);
        bool readOnly = false;
        if (fd < 0 && errno == ELOOP) {
            // A link in our own folder is replaced, never followed.
            ::unlink(path.c_str());
            continue;
        }
        if (fd < 0 && (errno == EACCES || errno == EROFS)) {
            // A folder we cannot write into may still hold the lock file of an earlier game.
            fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
            readOnly = fd >= 0;
        }
        if (fd < 0) {
            message = "cannot make the lock file '" + path + "': " + std::strerror(errno) +
                      "; nothing keeps a second game off this folder";
            return Result::Unavailable;
        }
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            // A pipe or a device of that name is not ours to use: replaced by a file.
            ::close(fd);
            ::unlink(path.c_str());
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            if (err != EWOULDBLOCK) {
                ::close(fd);
                message = "cannot lock '" + path + "': " + std::strerror(err) +
                          "; nothing keeps a second game off this folder";
                return Result::Unavailable;
            }
            long holder = HolderOf(fd);
            for (int wait = 0; holder == 0 && wait < kAttempts; ++wait) {
                std::this_thread::sleep_for(kPause);
                holder = HolderOf(fd);
            }
            ::close(fd);
            message = "the data folder '" + folder + "' is in use by " +
                      (holder > 0 ? "process " + std::to_string(holder) : std::string("another process")) +
                      " (another game); only one game at a time can play from a folder";
            return Result::InUse;
        }
        // Someone may have replaced the name between the open and the lock.
        if (!StillNamedBy(fd, path)) {
            ::close(fd);
            continue;
        }
        if (!readOnly) {
            const std::string pid = std::to_string(::getpid()) + "\n";
            if (::ftruncate(fd, 0) == 0) {
                [[maybe_unused]] ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
            }
        }
        fd_ = fd;
        return Result::Held;
    }
    message = "cannot make the lock file '" + path + "': something keeps replacing it";
    return Result::Unavailable;
}

}  // namespace host
