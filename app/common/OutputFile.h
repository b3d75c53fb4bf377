#pragma once
// A file the run writes once, at its end (--state), made sure of at its
// start: a run of hours must not end by finding it cannot be written.
//  - A regular file, or a name not yet taken, is checked now (its folder
//    exists and takes files) and replaced atomically at the end.
//  - A device or a pipe is opened now and kept open until the end, so that a
//    reader there at the start is still the reader at the end. One that
//    takes no write (/dev/full, a pipe no one reads) is refused now.
#include <string>

namespace app {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // False with `error` when the path cannot take the write.
    bool Open(const std::string& path, std::string& error);
    // Writes the whole of `contents` (once); false with `error` on failure.
    bool Write(const std::string& contents, std::string& error);

    // The check of a file that another part writes at the end through a
    // path of its own (a picture): as Open, but a pipe is refused (it would
    // be opened again, and wait, at the end), and nothing is kept open.
    static bool CheckPicture(const std::string& path, std::string& error);

private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace app
