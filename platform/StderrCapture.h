#pragma once
// Keeps what libraries print on the standard error stream while it lives.
// The sound and session libraries report their probing there ("ALSA lib
// ...", "XDG_RUNTIME_DIR is invalid") though nothing is wrong for the game;
// the window hands those lines to the game's log instead. Where the stream
// cannot be redirected (no POSIX descriptors), nothing is captured.
#include <string>
#include <vector>

namespace platform {

class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Ends the capture (stderr is itself again) and returns its lines.
    std::vector<std::string> Finish();

private:
    // Unused where nothing can be captured (the browser).
    [[maybe_unused]] int saved_ = -1;
    [[maybe_unused]] void* file_ = nullptr;  // the FILE* the stream went to
};

}  // namespace platform
