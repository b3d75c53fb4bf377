/*
 * Sends each line to the echoes that are on and then keeps it in memory.
 */
#include "host/Log.h"

#include <cerrno>
#include <cstring>

namespace host {

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::Write(std::string line) {
    if (echoStderr_) std::fprintf(stderr, "%s\n", line.c_str());
    if (file_) {
        std::fprintf(file_, "%s\n", line.c_str());
        std::fflush(file_);
    }
    // With a limit of 1000, the line that finds 1000 stored drops the oldest 500, leaving 501 with
    // itself.
    if (memoryLimit_ != 0 && lines_.size() >= memoryLimit_) {
        // Drop the older half at once so that writing stays cheap.
        size_t drop = lines_.size() / 2;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
        dropped_ += drop;
    }
    lines_.push_back(std::move(line));
}

bool Log::EchoToFile(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "cannot open log file '" + path + "': " + std::strerror(errno);
        return false;
    }
    // The old file is closed only after the new one has opened, so a failure keeps the current
    // echo.
    if (file_) std::fclose(file_);
    file_ = f;
    return true;
}

}  // namespace host
