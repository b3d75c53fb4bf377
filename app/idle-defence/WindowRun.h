#pragma once
// The game in a window: the frame loop that steps the session in real time
// (or by the fixed frame time, when a frame count is asked for), draws it,
// plays its sound and hands the player's keys and taps to its buttons.
// Without a display it steps aside and the game runs headless.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/common/ActionScript.h"
#include "app/common/RunnerOptions.h"
#include "host/audio/MixSettings.h"
#include "host/content/WindowContent.h"

namespace host {
class FixedClock;
}
namespace platform {
class GameWindow;
}

namespace app {

class GameSession;

// The flags only the window has.
struct WindowOptions {
    std::string screenshot;                // a PNG of the last frame drawn
    std::optional<uint64_t> benchFrames;   // draw this many frames of a crowded scene, print timings
    std::optional<int> benchEnemies;       // the crowd's size for --bench-frames (500 without it)
    std::optional<int> uiScalePercent;     // the interface's scale, 75 to 150
    std::optional<std::pair<int, int>> windowSize;  // the window's size at start, instead of window.json's
    std::optional<int> pixelDensity;  // drawable pixels a window point, as a high-density screen gives
};

// Takes the window's own flags out of `args`, leaving the rest for the
// runner's parser. False with `error` naming the flag.
bool ExtractWindowOptions(std::vector<std::string>& args, WindowOptions& out, std::string& error);
std::string WindowUsage();
// Flags the window cannot honour together with these options; empty when none.
std::string CheckWindowOptions(const RunnerOptions& runner, const WindowOptions& window);

class WindowRun {
public:
    ~WindowRun();

    // Opens the window. Null with an empty `error`: there is no display, said
    // in one line on stderr, and the game should run headless. Null with
    // `error` set: the window's content or the window itself failed.
    static std::unique_ptr<WindowRun> Open(const RunnerOptions& runner, const WindowOptions& window,
                                           const std::string& contentDir, std::string& error);

    // The data folder: the one of --data-dir, or the platform's own for the app.
    std::string DataDir(const std::string& flagDir) const;

    // Runs until the window is closed, the game quits, `stop` says so, or the
    // frames (or seconds) asked for have run. A game that asks to start again
    // is built afresh in the same window, then `onRestart` runs. Returns the
    // exit code (0, or 2 when the screenshot cannot be written or the game
    // cannot start again).
    int Run(GameSession& session, std::vector<Action> actions, std::shared_ptr<host::FixedClock> clock,
            const std::function<bool()>& stop, const std::function<void()>& onRestart = {});

    // Game seconds of the games before the last restart (0 without one).
    double RestartedAfter() const { return timeBase_; }

    // Shows what stops the game before it starts (the scene is drawn as it
    // loaded, unstarted, with its notice up) until the window is closed, a key
    // is pressed or kMessageSeconds have passed; a counted run (--frames,
    // --seconds) draws it once. --screenshot takes its picture. Returns `code`,
    // or 2 when the picture cannot be written.
    int ShowMessage(GameSession& session, int code);
    static constexpr double kMessageSeconds = 10.0;

private:
    WindowRun(const RunnerOptions& runner, const WindowOptions& window, std::string contentDir);
    void StartAudio(GameSession& session);
    void HandleKey(GameSession& session, const std::string& key);
    int RunBench(GameSession& session);
    // Times the bench's frames with the window open now; false when it drew
    // fewer than asked (said on stderr).
    bool BenchRenderer(GameSession& session, bool gamesChoice);
    // The exit code of a run the window closed for `reason` after `drawn`
    // frames: `code`, unless no frame was drawn or the reason is false.
    int CheckWindowQuit(const std::string& reason, uint64_t drawn, int code) const;

    const RunnerOptions& runner_;
    WindowOptions window_;
    std::string contentDir_;
    host::WindowContent content_;
    host::MixSettings mix_;
    std::unique_ptr<platform::GameWindow> gameWindow_;
    double timeBase_ = 0.0;
};

}  // namespace app
