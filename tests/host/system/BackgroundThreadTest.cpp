// A background thread yields to the others, and only itself.
#include <gtest/gtest.h>

#include <thread>

#include "host/system/BackgroundThread.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// On Linux a nice value belongs to each thread, and PRIO_PROCESS takes a thread id as well as a
// process id, so passing gettid reads the calling thread alone.
int NiceOfThisThread() { return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid))); }

TEST(BackgroundThread, TheThreadPutBehindYieldsAndTheOthersKeepTheirStanding) {
    const int before = NiceOfThisThread();
    int inside = before;
    std::thread worker([&] {
        host::PutCurrentThreadBehind();
        inside = NiceOfThisThread();
    });
    worker.join();
    // 19 is the weakest standing Linux gives.
    EXPECT_EQ(inside, 19);
    EXPECT_EQ(NiceOfThisThread(), before) << "the calling thread only";
}

}  // namespace
#endif
