#pragma once
// The debug log: plain lines, kept in memory (tests read them) and optionally
// echoed to stderr or a file as they are written.
#include <cstdio>
#include <string>
#include <vector>

namespace host {

class Log {
public:
    Log() = default;
    virtual ~Log();
    void Write(std::string line);
    const std::vector<std::string>& Lines() const { return lines_; }
    void ClearLines() { lines_.clear(); }
    // Echo every new line to stderr.
    void EchoToStderr(bool on) { echoStderr_ = on; }
    // Echo every new line to a file (appends; flushed per line). Returns false
    // with `error` set when the file cannot be opened.
    bool EchoToFile(const std::string& path, std::string& error);
    // Keep at most this many lines in memory (0 = all); long runs set a limit.
    void SetMemoryLimit(size_t maxLines) { memoryLimit_ = maxLines; }

private:
    std::vector<std::string> lines_;
    bool echoStderr_ = false;
    std::FILE* file_ = nullptr;
    size_t memoryLimit_ = 0;
    size_t dropped_ = 0;
};

}  // namespace host
