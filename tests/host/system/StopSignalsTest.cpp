/*
 * Each case forks a child that installs the handlers and raises signals at itself, while the
 * parent waits and reads the status. An exit code tells how far the child got; death by a signal
 * tells that the signal was let through. The parent never installs the handlers, so cases cannot
 * affect one another.
 */
#include "host/system/StopSignals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The handlers change the process's signal actions, so each case runs in a
// child of its own and reports through its exit status.
constexpr int kRequestedAndAlive = 10, kNotRequested = 11, kSurvivedTheSecond = 12;

int StatusOfChild(int first, int second) {
    pid_t child = ::fork();
    if (child == 0) {
        host::StopSignals::Install();
        // _exit skips the exit handlers and buffered output the child copied from the test runner,
        // which would otherwise run or print twice.
        if (host::StopSignals::Requested()) ::_exit(kNotRequested);
        ::raise(first);
        // raise returns only after the handler has run, so the request can be read at once.
        if (!host::StopSignals::Requested()) ::_exit(kNotRequested);
        // Zero is no signal's number; it marks a case with one signal.
        if (second == 0) ::_exit(kRequestedAndAlive);
        ::raise(second);
        ::_exit(kSurvivedTheSecond);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return status;
}

TEST(StopSignals, TheFirstSignalAsksForAStopAndTheSecondEndsTheProcess) {
    for (int first : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        int status = StatusOfChild(first, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << first << " ended the process at once";
        EXPECT_EQ(WEXITSTATUS(status), kRequestedAndAlive) << first;
        for (int second : {SIGINT, SIGTERM, SIGHUP}) {
            status = StatusOfChild(first, second);
            ASSERT_TRUE(WIFSIGNALED(status)) << first << " then " << second << ": exit " << WEXITSTATUS(status);
            EXPECT_EQ(WTERMSIG(status), second);
        }
    }
}

TEST(StopSignals, TheUserSignalsNeitherStopNorEndTheGame) {
    for (int sig : {SIGUSR1, SIGUSR2}) {
        pid_t child = ::fork();
        if (child == 0) {
            host::StopSignals::Install();
            ::raise(sig);
            ::_exit(host::StopSignals::Requested() ? kRequestedAndAlive : kNotRequested);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << sig << " ended the process";
        EXPECT_EQ(WEXITSTATUS(status), kNotRequested) << sig;
    }
}

}  // namespace
