#include "app/common/TraceFile.h"

#include <cstdio>

#include "host/system/Files.h"

namespace app {

namespace {

// Large enough that writing costs little next to building the lines.
constexpr size_t kBlock = 64 * 1024;

}  // namespace

TraceFile::~TraceFile() { Close(); }

bool TraceFile::Open(const std::string& path, std::string& error) {
    Close();
    fd_ = host::Files::OpenForWriting(path, error);
    if (fd_ < 0) return false;
    path_ = path;
    error_.clear();
    return true;
}

void TraceFile::Write(const std::string& line) {
    if (fd_ < 0) return;
    pending_ += line;
    pending_ += '\n';
    if (pending_.size() >= kBlock) Flush();
}

void TraceFile::Flush() {
    if (fd_ < 0 || pending_.empty()) return;
    std::string error;
    if (!host::Files::WriteAll(fd_, pending_, path_, error)) {
        // Given up at once: later blocks would only repeat the failure, and
        // the trace must not end in the middle of a line it then continues.
        error_ = error;
        std::fprintf(stderr, "idle-defence: --trace: %s; the run goes on without the trace\n", error.c_str());
        host::Files::Close(fd_);
        fd_ = -1;
    }
    pending_.clear();
}

bool TraceFile::Close() {
    Flush();
    if (fd_ >= 0 && !host::Files::Close(fd_) && error_.empty()) error_ = "'" + path_ + "' could not be closed";
    fd_ = -1;
    return error_.empty();
}

std::function<void(const std::string&)> TraceFile::Sink() {
    return [this](const std::string& line) { Write(line); };
}

}  // namespace app
