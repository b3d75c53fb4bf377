#pragma once
// How a frame ends. On the desktop vsync, or the frame loop's own sleep,
// paces the frames. In the browser the game's loop must hand control back
// to the page every frame, so that the page can show the canvas and run its
// events and timers; the page's next animation frame is the pace there
// (platform/web/WebFramePacer.cpp).
namespace platform {

class FramePacer {
public:
    // After a frame was presented. In the browser: returns at the page's next
    // animation frame (or after a tenth of a second, since a hidden page has
    // none). On the desktop: at once.
    static void Shown();
    // The rest of a frame that was not drawn (a hidden window) or came early:
    // sleeps for that long; in the browser the page runs meanwhile.
    static void Wait(double seconds);
};

}  // namespace platform
