// The game. Until the window exists it runs headless: the scene is built
// from content and stepped with a fixed frame time.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/common/GameSession.h"
#include "app/common/RunnerOptions.h"
#include "app/common/StateReport.h"
#include "app/common/StopSignals.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/Log.h"

int main(int argc, char** argv) {
    // Before the content loads: a stop asked for while it loads still ends
    // the run the normal way, with a save.
    app::StopSignals::Install();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseRunnerOptions(args, error);
    if (!options) {
        std::cerr << "idle-defence: " << error << "\n" << app::RunnerUsage();
        return 2;
    }
    if (options->help) {
        std::cout << app::RunnerUsage();
        return 0;
    }
    if (options->version) {
        std::cout << "idle-defence " << IDLE_VERSION << "\n";
        return 0;
    }
    // Told now, not after a run of hours.
    if (!app::CheckRunnerTargets(*options, error)) {
        std::cerr << "idle-defence: " << error << "\n";
        return 2;
    }
    if (!options->headless) std::cerr << "idle-defence: this build has no window yet; running headless\n";

    app::SessionOptions so;
    so.contentDir = options->contentDir.empty() ? IDLE_DEFAULT_CONTENT : options->contentDir;
    so.dataDir = options->dataDir;
    so.seed = options->seed;

    // The log must be in place before the scene wakes: start-up writes to it.
    so.log = std::make_shared<host::Log>();
    so.log->SetMemoryLimit(10000);
    if (!options->logFile.empty() && !so.log->EchoToFile(options->logFile, error)) {
        std::cerr << "idle-defence: --log: " << error << "\n";
        return 2;
    }

    app::GameSession session;
    std::vector<std::string> errors;
    if (!session.Load(so, errors)) {
        std::cerr << "idle-defence: the content in '" << so.contentDir << "' cannot be used:\n";
        for (auto& e : errors) std::cerr << "  " << e << "\n";
        return 2;
    }

    // Through the fast button's own switch, so its caption says X2 too.
    if (options->speed != 1.f)
        if (auto* ui = Game::Util::GetReference::UIManager()) ui->SetFast(true);
    session.StartUp();

    const uint64_t frames = options->runFrames;
    const bool showProgress = isatty(STDERR_FILENO) != 0;
    auto lastShown = std::chrono::steady_clock::now();
    host::Scene& scene = session.Scene();
    for (uint64_t f = 0; f < frames && !scene.QuitRequested() && !app::StopSignals::Requested(); ++f) {
        session.Step(options->dt);
        if (showProgress) {
            auto now = std::chrono::steady_clock::now();
            if (now - lastShown >= std::chrono::seconds(1)) {
                lastShown = now;
                std::fprintf(stderr, "\r%s  (%3.0f%%)   ", app::StatusLine().c_str(),
                             100.0 * static_cast<double>(f + 1) / static_cast<double>(frames));
            }
        }
    }
    if (showProgress) std::fprintf(stderr, "\n");
    if (auto* out = Game::OutGame::OutGameManager::Instance()) out->OnApplicationQuit();
    if (!options->stateFile.empty() && !app::WriteStateReport(options->stateFile, error)) {
        std::cerr << "idle-defence: --state: " << error << "\n";
        return 2;
    }
    return 0;
}
