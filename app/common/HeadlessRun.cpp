#include "app/common/HeadlessRun.h"

#include <algorithm>
#include <cmath>

#include "app/common/GameSession.h"
#include "host/system/FixedClock.h"
#include "host/scene/Scene.h"

namespace app {

HeadlessRun::HeadlessRun(GameSession& session, const RunnerOptions& options, std::vector<Action> actions)
    : session_(session), options_(options), actions_(std::move(actions)) {}

void HeadlessRun::SetWallClock(std::shared_ptr<host::FixedClock> clock) {
    clock_ = std::move(clock);
    if (clock_) clockStart_ = clock_->Now();
}

double HeadlessRun::GameTime() const { return timeBase_ + session_.Scene().Time(); }

bool HeadlessRun::Restart() {
    timeBase_ += session_.Scene().Time();
    session_.Scene().GetLog().Write("The game starts again from its files");
    if (!session_.Restart(restartErrors_)) return false;
    autoBuyer_ = AutoBuyer{};
    if (onRestart_) onRestart_();
    return true;
}

bool HeadlessRun::Act() {
    host::Scene& scene = session_.Scene();
    if (actions_.RunDue(GameTime(), scene.GetLog())) return true;
    if (options_.autoBuyCheapest) autoBuyer_.Step();
    if (options_.autoBuyPerks) autoBuyer_.StepPerks();
    return false;
}

bool HeadlessRun::LengthReached() const {
    if (framesRun_ >= options_.runFrames) return true;  // also the end of a game time that stands still
    if (options_.frames) return false;
    // Game seconds, rounded to the nearest frame as the frame count is: the
    // next frame would go past the end by more than it comes short now.
    const host::Scene& scene = session_.Scene();
    const double next = static_cast<double>(options_.dt) * static_cast<double>(scene.TimeScale());
    return GameTime() + next / 2.0 >= options_.runSeconds;
}

double HeadlessRun::Done() const {
    if (!options_.frames) return std::min(1.0, GameTime() / options_.runSeconds);
    return options_.runFrames == 0 ? 1.0 : static_cast<double>(framesRun_) / static_cast<double>(options_.runFrames);
}

HeadlessRun::End HeadlessRun::Run(const std::function<bool()>& stop, const std::function<void(double)>& progress) {
    session_.StartUp();
    // Actions at time 0 come before the first frame, as a tap at start would.
    if (Act()) return End::Quit;
    while (!LengthReached()) {
        if (session_.Scene().RestartRequested() && !Restart()) return End::Quit;
        if (session_.Scene().QuitRequested()) return End::Quit;
        if (stop && stop()) return End::Stopped;
        // The clock moves first, as the scene's own does: what a frame saves
        // bears the time at the frame's end. Counted from the start each time,
        // so that no rounding adds up over a long run.
        if (clock_) {
            const double seconds = static_cast<double>(framesRun_ + 1) * static_cast<double>(options_.dt);
            clock_->Set(clockStart_.Plus(host::DateTime::Ticks(std::llround(seconds * 1e7))));
        }
        session_.Step(options_.dt);
        ++framesRun_;
        if (Act()) return End::Quit;
        if (progress) progress(Done());
    }
    return session_.Scene().QuitRequested() ? End::Quit : End::Length;
}

}  // namespace app
