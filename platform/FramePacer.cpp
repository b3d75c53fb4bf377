#include "platform/FramePacer.h"

// The browser's pacing is in platform/web.
#ifndef __EMSCRIPTEN__
#include <chrono>
#include <thread>

namespace platform {

void FramePacer::Shown() {}

void FramePacer::Wait(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace platform
#endif
