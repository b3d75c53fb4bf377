// The browser's side of platform/FramePacer.h: the game's own frame loop runs
// under asyncify, and each frame's end suspends it until the page has had its
// turn.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/FramePacer.h"

namespace {

// Also counts the frames shown and keeps their start times, for the page
// (the loading screen waits for the first frame) and its tests.
EM_ASYNC_JS(void, idle_wait_for_animation_frame, (), {
    var game = Module['idleGame'];
    game.frames++;
    await new Promise(function(resolve) {
        var done = false;
        function go(time) {
            if (done) return;
            done = true;
            resolve();
        }
        requestAnimationFrame(go);
        setTimeout(go, 100);
    });
    var now = performance.now();
    if (game.lastFrame !== undefined) {
        game.frameTimes.push(now - game.lastFrame);
        if (game.frameTimes.length > 600) game.frameTimes.shift();
    }
    game.lastFrame = now;
});

}  // namespace

namespace platform {

void FramePacer::Shown() { idle_wait_for_animation_frame(); }

void FramePacer::Wait(double seconds) { emscripten_sleep(seconds > 0 ? static_cast<unsigned>(seconds * 1000.0) : 0); }

}  // namespace platform
#endif
