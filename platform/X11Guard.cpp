#include "platform/X11Guard.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#if IDLE_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace platform {

namespace {

std::atomic<bool> lost{false};
std::atomic<uint64_t> errors{0};
char firstError[160] = "";
#if IDLE_HAVE_X11
unsigned long watched = 0;  // the window's X id
Display* display = nullptr;  // its connection
// Set while WindowExists asks: the error it may get is its answer, not news.
std::atomic<bool> asking{false};
std::atomic<bool> askFailed{false};
std::atomic<unsigned long> asked{0};  // the window asked about; 0: any error is the answer

// Runs inside Xlib: it must not call back into it beyond what it allows here.
int OnXError(Display* d, XErrorEvent* e) {
    // The answer to the question being asked, or news from any other request.
    if (asking && (asked == 0 || e->resourceid == asked)) {
        askFailed = true;
        return 0;
    }
    if (errors.fetch_add(1) == 0) {
        char text[96] = "";
        XGetErrorText(d, e->error_code, text, sizeof text);
        std::snprintf(firstError, sizeof firstError, "%s (request %d.%d, resource 0x%lx)", text,
                      e->request_code, e->minor_code, static_cast<unsigned long>(e->resourceid));
    }
    // A request on the window that no longer exists: it was destroyed under
    // us. One on a window SDL replaced (its old id) is no news of ours.
    if ((e->error_code == BadWindow || e->error_code == BadDrawable) && e->resourceid == watched) lost = true;
    return 0;
}
#endif

}  // namespace

void X11Guard::Install() {
    // A window opened anew starts with nothing lost.
    lost = false;
    errors = 0;
#if IDLE_HAVE_X11
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // Replaces SDL's own handler, which only restores display modes the game
    // never changes before handing the error to Xlib's, which exits.
    XSetErrorHandler(OnXError);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#endif
}

void X11Guard::Watch([[maybe_unused]] SDL_Window* window) {
#if IDLE_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        watched = static_cast<unsigned long>(info.info.x11.window);
        display = info.info.x11.display;
    }
#endif
}

bool X11Guard::WindowExists([[maybe_unused]] SDL_Window* window) {
#if IDLE_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* d = info.info.x11.display;
    XSync(d, False);  // errors of earlier requests are news, not this answer
    askFailed = false;
    asking = true;
    XWindowAttributes attributes;
    const Status got = XGetWindowAttributes(d, info.info.x11.window, &attributes);
    XSync(d, False);
    asking = false;
    return got != 0 && !askFailed;
#else
    return true;
#endif
}

bool X11Guard::HoldWindow([[maybe_unused]] SDL_Window* window) {
#if IDLE_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* d = info.info.x11.display;
    XGrabServer(d);
    // One round trip a frame: the answer comes after the grab took effect,
    // and an error on another resource on the way is still news.
    askFailed = false;
    asked = static_cast<unsigned long>(info.info.x11.window);
    asking = true;
    Window root;
    int x = 0, y = 0;
    unsigned int w = 0, h = 0, border = 0, depth = 0;
    const Status got = XGetGeometry(d, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth);
    asking = false;
    asked = 0;
    if (got != 0 && !askFailed) return true;
    ReleaseWindow(window);
    lost = true;
    return false;
#else
    return true;
#endif
}

void X11Guard::ReleaseWindow([[maybe_unused]] SDL_Window* window) {
#if IDLE_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    XUngrabServer(info.info.x11.display);
    XFlush(info.info.x11.display);
#endif
}

void X11Guard::Flush() {
#if IDLE_HAVE_X11
    if (display) XSync(display, False);
    display = nullptr;
    watched = 0;
#endif
}

void X11Guard::OnSystemEvent([[maybe_unused]] const SDL_Event& event) {
#if IDLE_HAVE_X11
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && watched != 0 && x.xdestroywindow.window == watched) lost = true;
#endif
}

bool X11Guard::WindowLost() {
    return lost;
}
uint64_t X11Guard::ErrorCount() {
    return errors;
}
std::string X11Guard::FirstError() {
    return errors ? std::string(firstError) : std::string();
}

}  // namespace platform
