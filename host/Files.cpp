/*
 * Wraps the POSIX and std::filesystem calls for whole files and folders, turning a failure into
 * false plus a message. The data folder is only looked up here, not created. WriteAtomic fills a
 * temporary file, syncs it, closes it and renames it over the target, in that order, so that a
 * reader of the target finds either the old contents or the new ones.
 */
#include "host/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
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

// The error number is passed in and not read from errno here, because a call made between the
// failure and its report, such as close(), may change errno.
std::string OsError(const std::string& what, const std::string& path, int err) {
    return what + " '" + path + "': " + std::strerror(err);
}

// A close() interrupted by a signal must not be retried on Linux: the
// descriptor is already released, and retrying could close someone else's.
int CloseOnce(int fd) { return ::close(fd); }

// Loops because write() may take only part of the data: if the first call takes 60 of 100 bytes,
// the next starts at byte 60 with 40 left. A call interrupted by a signal is repeated; any other
// error goes into `err`, and the file may then be partly written.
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

}  // namespace

bool Files::DefaultDataDirectory(const char* xdgDataHome, const char* home, std::string& out,
                                 std::string& error) {
    // An empty or relative value fails this test and the lookup falls through to HOME.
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

// stat() follows symbolic links, so a link whose target is gone counts as missing.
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

bool Files::ReadAll(const std::string& path, std::string& out, std::string& error) {
    if (path.empty()) {
        error = "cannot read a file: the path is empty";
        return false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = OsError("cannot read", path, errno);
        return false;
    }
    std::string data;
    std::vector<char> buffer(64 * 1024);
    // Reads until read() returns 0 and does not ask for the size first, so short reads and a file
    // that grows meanwhile are still followed to the end.
    for (;;) {
        ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = OsError("cannot read", path, errno);
            CloseOnce(fd);
            return false;
        }
        if (n == 0) break;
        data.append(buffer.data(), static_cast<size_t>(n));
    }
    CloseOnce(fd);
    out = std::move(data);
    return true;
}

bool Files::WriteAtomic(const std::string& path, const std::string& contents, std::string& error) {
    if (path.empty()) {
        error = "cannot write a file: the path is empty";
        return false;
    }
    std::filesystem::path target(path);
    if (!target.has_filename()) {
        error = "cannot write '" + path + "': the path names a folder, not a file";
        return false;
    }
    std::filesystem::path folder = target.parent_path();
    // A bare name such as "save.json" has an empty parent path, and opening that for the folder
    // sync below would fail.
    if (folder.empty()) folder = ".";

    // Hidden and in the same folder, so the rename stays on one file system.
    std::string temp = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    // This fills in the XXXXXX within `temp` itself, so from here on `temp` is the real name that
    // the rename and the unlink need. The file is created exclusively, so two writers at once get
    // separate files.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = OsError("cannot write", path, errno) + " (creating a temporary file in '" + folder.string() +
                "')";
        return false;
    }
    // By the time this runs the descriptor is closed. `err` is the reason saved before that close.
    auto fail = [&](const char* step, int err) {
        error = OsError("cannot write", path, err) + " (" + step + ")";
        ::unlink(temp.c_str());
        return false;
    };
    // A replaced file keeps its permissions; a new one gets the private 0600.
    struct stat original {};
    // The mask keeps the permission bits and cuts off the file type, which st_mode also holds.
    if (::stat(path.c_str(), &original) == 0) ::fchmod(fd, original.st_mode & 07777);
    int err = 0;
    if (!WriteFully(fd, contents.data(), contents.size(), err)) {
        CloseOnce(fd);
        return fail("writing", err);
    }
    // The contents must be on disk before the rename; otherwise a power cut could leave the
    // target's name on an empty or partial file.
    if (::fsync(fd) != 0) {
        err = errno;
        CloseOnce(fd);
        return fail("syncing", err);
    }
    // Some file systems only report a failed write at close.
    if (CloseOnce(fd) != 0) return fail("closing", errno);
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replacing", errno);

    // The rename itself is only durable once the folder's entry is on disk.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::fsync(dirFd) != 0) {
        err = errno;
        if (dirFd >= 0) CloseOnce(dirFd);
        error = "wrote '" + path + "' but could not sync its folder: " + std::strerror(err) +
                "; the new contents are in place but may not survive a power cut";
        return false;
    }
    CloseOnce(dirFd);
    return true;
}

}  // namespace host
