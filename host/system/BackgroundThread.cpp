#include "host/system/BackgroundThread.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace host {

namespace {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// The least standing a thread can give itself without privileges.
constexpr int kBackgroundNice = 19;
// The disk's best-effort class at its lowest level (the kernel's ioprio
// values: class in the top bits, level below).
constexpr int kIoprioWhoThread = 1;
constexpr int kIoprioClassBestEffort = 2;
constexpr int kIoprioClassShift = 13;
constexpr int kIoprioLowestLevel = 7;
#endif
}  // namespace

void PutCurrentThreadBehind() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    // A thread's nice value is its own on Linux; failure only leaves it as it was.
    (void)::setpriority(PRIO_PROCESS, tid, kBackgroundNice);
#if defined(SYS_ioprio_set)
    (void)::syscall(SYS_ioprio_set, kIoprioWhoThread, static_cast<int>(tid),
                    (kIoprioClassBestEffort << kIoprioClassShift) | kIoprioLowestLevel);
#endif
#endif
}

bool BackgroundThreadsRun() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

}  // namespace host
