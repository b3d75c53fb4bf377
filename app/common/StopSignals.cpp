#include "app/common/StopSignals.h"

#include <signal.h>

#include <csignal>

namespace app {

namespace {

// Set by the handler, read by the frame loop: a handler can only hand a
// request over through a flag of static storage.
volatile std::sig_atomic_t stopRequested = 0;

void SetAction(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    // Neither handler call is interrupted by the other signal.
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    // A system call that the signal cut short carries on.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

extern "C" void OnStopSignal(int) {
    stopRequested = 1;
    // sigaction is safe in a handler: from now on either signal kills at once.
    SetAction(SIG_DFL);
}

}  // namespace

void StopSignals::Install() { SetAction(OnStopSignal); }

bool StopSignals::Requested() { return stopRequested != 0; }

}  // namespace app
