#include "host/system/StopSignals.h"

#include <signal.h>

#include <csignal>

namespace host {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Set by the handler, read by the frame loop: a handler can only hand a
// request over through a flag of static storage.
volatile std::sig_atomic_t stopRequested = 0;

void SetAction(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    // No handler call is interrupted by another stop signal.
    sigemptyset(&action.sa_mask);
    for (int s : kStopSignals) sigaddset(&action.sa_mask, s);
    // A system call that the signal cut short carries on.
    action.sa_flags = SA_RESTART;
    for (int s : kStopSignals) ::sigaction(s, &action, nullptr);
}

extern "C" void OnStopSignal(int) {
    stopRequested = 1;
    // sigaction is safe in a handler: from now on any stop signal kills at once.
    SetAction(SIG_DFL);
}

}  // namespace

void StopSignals::Install() {
    SetAction(OnStopSignal);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGUSR1, &ignore, nullptr);
    ::sigaction(SIGUSR2, &ignore, nullptr);
    // A reader of the output that has gone away (a pipe closed early) must
    // not kill the run at its summary line: the line is lost, the exit code
    // and the saves are not.
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

bool StopSignals::Requested() { return stopRequested != 0; }

}  // namespace host
