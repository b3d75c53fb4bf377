/*
 * Points the process's standard error at a temporary file on construction; Finish puts the saved
 * descriptor back and splits the file into lines, and the destructor calls it too, so the stream
 * returns even if nobody collects the lines.
 */
#include "platform/StderrCapture.h"

#include <cstdio>

#if !defined(__EMSCRIPTEN__) && !defined(_WIN32)
#include <unistd.h>
#define IDLE_CAN_CAPTURE 1
#endif

namespace platform {

StderrCapture::StderrCapture() {
#ifdef IDLE_CAN_CAPTURE
    std::FILE* f = std::tmpfile();
    if (!f) return;
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    if (saved_ < 0 || dup2(fileno(f), STDERR_FILENO) < 0) {
        if (saved_ >= 0) close(saved_);
        saved_ = -1;
        std::fclose(f);
        return;
    }
    file_ = f;
#endif
}

StderrCapture::~StderrCapture() {
    Finish();
}

std::vector<std::string> StderrCapture::Finish() {
    std::vector<std::string> lines;
#ifdef IDLE_CAN_CAPTURE
    // A null file means the capture did not start or has already ended, so a second call returns
    // an empty list.
    if (!file_) return lines;
    auto* f = static_cast<std::FILE*>(file_);
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
    std::rewind(f);
    std::string line;
    // Empty lines are dropped, and bytes past a line's 500th are discarded.
    for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c == '\n') {
            if (!line.empty()) lines.push_back(line);
            line.clear();
        } else if (line.size() < 500) {
            line.push_back(static_cast<char>(c));
        }
    }
    if (!line.empty()) lines.push_back(line);
    std::fclose(f);
    file_ = nullptr;
#endif
    return lines;
}

}  // namespace platform
