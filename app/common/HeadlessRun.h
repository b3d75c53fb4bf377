#pragma once
// The frame loop of a run without a window: steps the session with a fixed
// frame time for as long as the command line asks, and plays the timed
// actions into it as it goes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/common/ActionPlayer.h"
#include "app/common/AutoBuyer.h"
#include "app/common/RunnerOptions.h"
#include "host/system/DateTime.h"

namespace host {
class FixedClock;
}

namespace app {

class GameSession;

class HeadlessRun {
public:
    enum class End {
        Length,   // the frames or game seconds asked for have run
        Quit,     // a quit action, or the game asked to end
        Stopped,  // `stop` said so (a signal)
    };

    HeadlessRun(GameSession& session, const RunnerOptions& options, std::vector<Action> actions);

    // The wall clock of the run, when it is not the system's: it shows its
    // time at start plus the frame time of the frames run so far (frames at
    // the fixed frame time, whatever the time scale: fast mode runs the game,
    // not the player's clock, faster).
    void SetWallClock(std::shared_ptr<host::FixedClock> clock);
    // Called after the game started again (an import or a reset asked for
    // it), for what the runner sets up at start (fast mode).
    void SetOnRestart(std::function<void()> onRestart) { onRestart_ = std::move(onRestart); }

    // Starts the game up (if no frame has run), then steps it until the run
    // ends. `stop` is asked before every frame; `progress` is told after every
    // frame how far the run is, from 0 to 1. Either may be empty.
    End Run(const std::function<bool()>& stop = {}, const std::function<void(double)>& progress = {});

    uint64_t FramesRun() const { return framesRun_; }
    // Game seconds over the whole run, a restart's games added up.
    double GameTime() const;
    // What stopped a restart (the content could not be loaded again).
    const std::vector<std::string>& RestartErrors() const { return restartErrors_; }

private:
    // The actions due now, then the automatic purchase; true after a quit.
    bool Act();
    bool LengthReached() const;
    double Done() const;
    // True when the game asked to start again and did; false when it could not.
    bool Restart();

    GameSession& session_;
    const RunnerOptions& options_;
    ActionPlayer actions_;
    AutoBuyer autoBuyer_;
    uint64_t framesRun_ = 0;
    std::shared_ptr<host::FixedClock> clock_;
    host::DateTime clockStart_;
    double timeBase_ = 0.0;  // game seconds of the games before a restart
    std::function<void()> onRestart_;
    std::vector<std::string> restartErrors_;
};

}  // namespace app
