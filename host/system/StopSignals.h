#pragma once
// Stop requests from outside the game: Ctrl-C (SIGINT), SIGTERM, SIGHUP (the
// terminal was closed) and SIGQUIT (Ctrl-\). The first one asks the run to end
// the normal way after the frame under way, so that the game saves on its way
// out like any quit. A second one, while that is under way, ends the process
// at once with the signal's default action: a save that hangs can always be
// cut short, and what it replaces survives, since saves are written through a
// temporary file.
//
// SIGUSR1 and SIGUSR2 are ignored. The game has no use for them, and their
// default action ends the process on the spot, without the save of a stop:
// a signal sent to the wrong process by a tool that uses them for its own
// purposes would cost the player the game since the last save.
namespace host {

class StopSignals {
public:
    // Installs the handlers of the stop signals and ignores the user signals.
    static void Install();
    // Whether a stop was asked for; the frame loop checks it between frames.
    static bool Requested();
};

}  // namespace host
