#pragma once
// Where --trace writes the game's trace: one JSON object a line. Written
// like the log (a regular file is emptied first, a device or pipe is written
// into, a link is followed), but in blocks rather than line by line, since a
// busy fight makes thousands of lines a second.
#include <functional>
#include <string>

namespace app {

class TraceFile {
public:
    TraceFile() = default;
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // False with `error` set when the file cannot be opened for writing.
    bool Open(const std::string& path, std::string& error);
    void Write(const std::string& line);
    // Writes out what is waiting and closes the file. False when some of the
    // trace could not be written; `Error` says why. A failure is also said on
    // stderr once, when it happens, and the trace is given up.
    bool Close();
    // What went wrong with the file (it is then given up), or empty.
    const std::string& Error() const { return error_; }
    // A sink for GameTrace that writes here; the file must outlive its use.
    std::function<void(const std::string&)> Sink();

private:
    void Flush();

    int fd_ = -1;
    std::string path_;
    std::string pending_;
    std::string error_;
};

}  // namespace app
