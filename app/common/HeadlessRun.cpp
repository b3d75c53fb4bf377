#include "app/common/HeadlessRun.h"

#include "app/common/GameSession.h"
#include "host/Scene.h"

namespace app {

HeadlessRun::HeadlessRun(GameSession& session, const RunnerOptions& options, std::vector<Action> actions)
    : session_(session), options_(options), actions_(std::move(actions)) {}

bool HeadlessRun::LengthReached() const { return framesRun_ >= options_.runFrames; }

double HeadlessRun::Done() const {
    return options_.runFrames == 0 ? 1.0 : static_cast<double>(framesRun_) / static_cast<double>(options_.runFrames);
}

HeadlessRun::End HeadlessRun::Run(const std::function<bool()>& stop, const std::function<void(double)>& progress) {
    session_.StartUp();
    host::Scene& scene = session_.Scene();
    // Actions at time 0 come before the first frame, as a tap at start would.
    if (actions_.RunDue(scene.Time(), scene.GetLog())) return End::Quit;
    while (!LengthReached()) {
        if (scene.QuitRequested()) return End::Quit;
        if (stop && stop()) return End::Stopped;
        session_.Step(options_.dt);
        ++framesRun_;
        if (actions_.RunDue(scene.Time(), scene.GetLog())) return End::Quit;
        if (progress) progress(Done());
    }
    return scene.QuitRequested() ? End::Quit : End::Length;
}

}  // namespace app
