#pragma once
// The debug log: plain lines, kept in memory (tests read them) and optionally
// echoed to a file as they are written.
#include <cstdio>
#include <string>
#include <vector>

namespace host {

class Log {
public:
    Log() = default;
    virtual ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    void Write(std::string line);
    const std::vector<std::string>& Lines() const { return lines_; }
    // Echo every new line to a file, written line by line (a regular file is
    // emptied first; a device or pipe is written into as it is). Returns false
    // with `error` set when the file cannot be opened. When a line cannot be
    // written later, that is said once on stderr, naming the file and the
    // reason, and the log goes on without the file.
    bool EchoToFile(const std::string& path, std::string& error);
    // Why the echo file was given up, or empty while it works (or there is none).
    const std::string& FileError() const { return fileError_; }
    // Keep at most this many lines in memory (0 = all); long runs set a limit.
    void SetMemoryLimit(size_t maxLines) { memoryLimit_ = maxLines; }
    // The limit a run of the game keeps, however long it plays.
    static constexpr size_t kRunMemoryLines = 10000;

private:
    void CloseFile();

    std::vector<std::string> lines_;
    int fileFd_ = -1;
    std::string filePath_;
    std::string fileError_;
    size_t memoryLimit_ = 0;
    size_t dropped_ = 0;
};

}  // namespace host
