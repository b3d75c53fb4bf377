#pragma once
// Stop requests from outside the game: Ctrl-C (SIGINT) and SIGTERM. The first
// one asks the run to end the normal way after the frame under way, so that
// the game saves on its way out like any quit. A second one, while that is
// under way, ends the process at once with the signal's default action: a
// save that hangs can always be cut short, and what it replaces survives,
// since saves are written through a temporary file.
namespace app {

class StopSignals {
public:
    // Installs the handlers of SIGINT and SIGTERM.
    static void Install();
    // Whether a stop was asked for; the frame loop checks it between frames.
    static bool Requested();
};

}  // namespace app
