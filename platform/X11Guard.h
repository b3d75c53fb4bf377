#pragma once
// The window on an X server may be destroyed by another client (a window
// manager's "kill", `xdotool windowclose`). Every request SDL makes on it
// afterwards fails, and Xlib's default error handler ends the process on the
// first failure: no save, no summary. The guard takes X errors as news
// instead: the window is gone, and the game goes on to its quit path.
// Without X support built in it does nothing.
#include <SDL.h>

#include <cstdint>
#include <string>

namespace platform {

class X11Guard {
public:
    // Call once the video driver has started; only the "x11" driver is guarded.
    static void Install();
    // Watches for the window's own destruction among the window system's
    // events. Call after the renderer is made, and again whenever SDL may
    // have made the native window anew (a renderer that needs an OpenGL
    // context replaces a window made without one): the window watched is
    // the one SDL draws into at the time of the call.
    static void Watch(SDL_Window* window);
    // Asks the X server whether the window SDL draws into still exists;
    // true where there is nothing to ask (no X11). Its own errors are not
    // counted as news.
    static bool WindowExists(SDL_Window* window);
    // Holds back every other client's requests (a destroy among them) while
    // a frame reaches the window, once the window is known to be there:
    // Mesa's CPU OpenGL asks for the window's size as a frame reaches it
    // and, on a window destroyed in between, rasterises into a buffer of
    // whatever size it was left with, which crashes the game before it can
    // save. False, holding nothing, when the window is gone: it then counts
    // as destroyed under the game. True where there is nothing to hold.
    static bool HoldWindow(SDL_Window* window);
    // Lets the other clients go on; call after each HoldWindow that held.
    static void ReleaseWindow(SDL_Window* window);
    // Waits for the answers to every request made so far, taking their
    // errors: call after the window is destroyed and before the video
    // system ends, which hands errors to Xlib's own handler again.
    static void Flush();
    // Call for each SDL_SYSWMEVENT.
    static void OnSystemEvent(const SDL_Event& event);
    // True once the window was destroyed under the game, or a request on it failed.
    static bool WindowLost();
    // How many X errors were taken, and what the first one said.
    static uint64_t ErrorCount();
    static std::string FirstError();
};

}  // namespace platform
