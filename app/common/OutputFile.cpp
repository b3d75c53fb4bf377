/*
 * Sorts an output path into one of two ways of writing. For a device or pipe, Open leaves a
 * descriptor in fd_, which Write uses and closes; for any other path fd_ stays -1 and Write
 * replaces the file by name. Open must therefore come before Write.
 */
#include "app/common/OutputFile.h"

#include "host/system/FileKind.h"
#include "host/system/Files.h"

namespace app {

namespace {

bool IsStream(const std::string& path, bool& pipe) {
    const host::FileKind::Kind kind = host::FileKind::Of(path);
    pipe = kind == host::FileKind::Pipe;
    return host::FileKind::IsStream(kind);
}

// Opens a device or pipe and makes sure it takes a write.
int OpenStream(const std::string& path, std::string& error) {
    const int fd = host::Files::OpenForWriting(path, error);
    if (fd < 0) return -1;
    if (!host::Files::ProbeWrite(fd, path, error)) {
        host::Files::Close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

OutputFile::~OutputFile() {
    // Still open here only when a stream was opened and never written.
    if (fd_ >= 0) host::Files::Close(fd_);
}

bool OutputFile::Open(const std::string& path, std::string& error) {
    path_ = path;
    bool pipe = false;
    if (!IsStream(path, pipe)) return host::Files::CheckWritable(path, error);
    fd_ = OpenStream(path, error);
    return fd_ >= 0;
}

bool OutputFile::Write(const std::string& contents, std::string& error) {
    if (fd_ < 0) return host::Files::WriteAtomic(path_, contents, error);
    bool ok = host::Files::WriteAll(fd_, contents, path_, error);
    // Closed even after a failed write, but a failed close is reported only if the write went
    // well, so the first error stands.
    if (!host::Files::Close(fd_) && ok) {
        error = "cannot write '" + path_ + "': it could not be closed";
        ok = false;
    }
    // Keeps the destructor from closing the same descriptor number a second time.
    fd_ = -1;
    return ok;
}

bool OutputFile::CheckPicture(const std::string& path, std::string& error) {
    bool pipe = false;
    if (!IsStream(path, pipe)) return host::Files::CheckWritable(path, error);
    if (pipe) {
        error = "cannot write '" + path + "': it is a pipe, and a picture is written as a file";
        return false;
    }
    const int fd = OpenStream(path, error);
    if (fd < 0) return false;
    host::Files::Close(fd);
    return true;
}

}  // namespace app
