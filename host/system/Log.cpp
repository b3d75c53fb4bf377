#include "host/system/Log.h"

#include <unistd.h>

#include <cstdio>

#include "host/system/Files.h"

namespace host {

Log::~Log() { CloseFile(); }

void Log::CloseFile() {
    if (fileFd_ >= 0) ::close(fileFd_);
    fileFd_ = -1;
}

void Log::Write(std::string line) {
    if (fileFd_ >= 0) {
        std::string error;
        line.push_back('\n');
        if (!Files::WriteAll(fileFd_, line, filePath_, error)) {
            // Said once: a full disk would otherwise repeat it for every line.
            // Later lines are not tried, so the file ends cleanly at a whole line.
            fileError_ = "log: " + error + "; the log goes on without that file";
            std::fprintf(stderr, "%s\n", fileError_.c_str());
            CloseFile();
        }
        line.pop_back();
    }
    if (memoryLimit_ != 0 && lines_.size() >= memoryLimit_) {
        // Drop the older half at once so that writing stays cheap.
        size_t drop = lines_.size() / 2;
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
        dropped_ += drop;
    }
    lines_.push_back(std::move(line));
}

bool Log::EchoToFile(const std::string& path, std::string& error) {
    int fd = Files::OpenForWriting(path, error);
    if (fd < 0) return false;
    CloseFile();
    fileFd_ = fd;
    filePath_ = path;
    fileError_.clear();
    return true;
}

}  // namespace host
