// The game: in a window (app/idle-defence/WindowRun), or headless with
// --headless or where there is no display, the scene built from content and
// stepped with a fixed frame time.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/common/ActionScript.h"
#include "app/common/ContentFolder.h"
#include "app/common/GameSession.h"
#include "app/common/HeadlessRun.h"
#include "app/common/OutputFile.h"
#include "app/common/ProgressCommand.h"
#include "app/common/RunnerOptions.h"
#include "app/common/StateReport.h"
#include "app/common/TraceFile.h"
#include "app/idle-defence/WindowRun.h"
#include "game/Core/GameTrace.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/OutGame/UI/SaveNotice.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/system/FileFolderLock.h"
#include "host/system/Files.h"
#include "host/system/FixedClock.h"
#include "host/system/Log.h"
#include "host/system/StopSignals.h"
#include "host/system/Terminal.h"

namespace {

// The part of the lock's message the window's notice has room for.
std::string InUseDetail(const std::string& message) {
    const size_t at = message.find("in use by");
    if (at == std::string::npos) return message;
    return "The folder is " + message.substr(at, message.find(" (", at) - at);
}

}  // namespace

int main(int argc, char** argv) {
    // Before the content loads: a stop asked for while it loads still ends
    // the run the normal way, with a save.
    host::StopSignals::Install();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    app::WindowOptions windowOptions;
    if (!app::ExtractWindowOptions(args, windowOptions, error)) {
        std::cerr << "idle-defence: " << error << "\n" << app::RunnerUsage() << app::WindowUsage();
        return 2;
    }
    auto options = app::ParseRunnerOptions(args, error);
    if (!options) {
        std::cerr << "idle-defence: " << error << "\n" << app::RunnerUsage();
        return 2;
    }
    if (options->help) {
        std::cout << app::RunnerUsage() << app::WindowUsage();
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
    if (!options->exportFile.empty() || !options->importFile.empty())
        return app::RunProgressCommand(*options, std::cout, std::cerr);
    std::vector<app::Action> actions;
    if (!options->actionsFile.empty()) {
        auto loaded = app::ActionScript::Load(options->actionsFile, error);
        if (!loaded) {
            std::cerr << "idle-defence: --actions: " << error << "\n";
            return 2;
        }
        actions = std::move(*loaded);
    }
    app::SessionOptions so;
    so.contentDir = options->contentDir;
    if (so.contentDir.empty() && !app::ContentFolder::OfThisProgram(so.contentDir, error)) {
        std::cerr << "idle-defence: " << error << "\n";
        return 2;
    }
    error = app::CheckWindowOptions(*options, windowOptions);
    if (!error.empty()) {
        std::cerr << "idle-defence: " << error << "\n";
        return 2;
    }
    // Null without a display (said on stderr): the game then runs headless.
    std::unique_ptr<app::WindowRun> window;
    if (!options->headless) {
        window = app::WindowRun::Open(*options, windowOptions, so.contentDir, error);
        if (!window && !error.empty()) {
            std::cerr << "idle-defence: " << error << "\n";
            return 2;
        }
    }
    so.dataDir = window ? window->DataDir(options->dataDir) : options->dataDir;
    // The data folder as the saves will find it; empty when there is none (no
    // HOME), which the saves themselves report.
    std::string dataDir = so.dataDir;
    if (dataDir.empty()) host::Files().DataDirectory(dataDir, error);
    const std::string lockFile = dataDir.empty() ? std::string() : host::FileFolderLock::PathIn(dataDir);
    {
        std::vector<app::NamedOutput> outputs = app::RunnerOutputs(*options);
        outputs.push_back({"--screenshot", windowOptions.screenshot});
        std::vector<std::string> own;
        if (!dataDir.empty()) own = {dataDir + "/saves", lockFile};
        if (!app::CheckOutputs(*options, outputs, so.contentDir, own, error)) {
            std::cerr << "idle-defence: " << error << "\n";
            return 2;
        }
    }
    // Opened now: a pipe or device that takes no write is told before the run.
    app::OutputFile state;
    if (!options->stateFile.empty() && !state.Open(options->stateFile, error)) {
        std::cerr << "idle-defence: --state: " << error << "\n";
        return 2;
    }
    so.seed = options->seed;
    std::shared_ptr<host::FixedClock> clock;
    if (options->now) {
        clock = std::make_shared<host::FixedClock>(*options->now);
        so.clock = clock;
    }

    // The log must be in place before the scene wakes: start-up writes to it.
    so.log = std::make_shared<host::Log>();
    so.log->SetMemoryLimit(host::Log::kRunMemoryLines);
    if (!options->logFile.empty() && !so.log->EchoToFile(options->logFile, error)) {
        std::cerr << "idle-defence: --log: " << error << "\n";
        return 2;
    }

    // Opened before the game starts, so that a bad name is told before the
    // run; it outlives the session, whose trace writes into it.
    app::TraceFile trace;
    if (!options->traceFile.empty() && !trace.Open(options->traceFile, error)) {
        std::cerr << "idle-defence: --trace: " << error << "\n";
        return 2;
    }

    // Before start-up, and again for a game that starts afresh: the load of
    // the save (and its offline reward) and the first wave are events too.
    if (!options->traceFile.empty())
        so.onSceneMade = [&trace](host::Scene& scene) { scene.Service<Game::GameTrace>().SetSink(trace.Sink()); };

    // Saving that fails is said at once, once, and again when it works again;
    // a game that starts afresh tells it the same way.
    auto listenForSaveFailures = [] {
        if (auto* out = Game::OutGame::OutGameManager::Instance())
            if (auto* saves = out->SaveManager())
                saves->SetFailureListener([](bool failing, const std::string& message) {
                    // Off the terminal's status line, which is rewritten in place.
                    if (host::Terminal::ErrorsShowOnTerminal()) std::cerr << "\n";
                    if (failing)
                        std::cerr << "idle-defence: the game cannot be saved: " << message << "\n";
                    else
                        std::cerr << "idle-defence: saving works again\n";
                });
    };
    so.onLoaded = listenForSaveFailures;

    app::GameSession session;
    std::vector<std::string> errors;
    if (!session.Load(so, errors)) {
        std::cerr << "idle-defence: the content in '" << so.contentDir << "' cannot be used:\n";
        for (auto& e : errors) std::cerr << "  " << e << "\n";
        return 2;
    }
    for (const std::string& w : session.Warnings()) std::cerr << "idle-defence: warning: " << w << "\n";
    if (!app::ActionScript::CheckButtons(actions, session.Scene(), options->actionsFile, error)) {
        std::cerr << "idle-defence: --actions: " << error << "\n";
        return 2;
    }
    // One game per data folder, held until the process ends.
    std::unique_ptr<host::FolderLock> lock = host::FolderLock::ForThisPlatform();
    bool folderInUse = false;
    std::string lockMessage;
    if (!dataDir.empty()) {
        std::string ignored;
        host::Files::CreateDirectories(dataDir, ignored);  // a failure is the saves' to tell
        switch (lock->Acquire(dataDir, lockMessage)) {
            case host::FolderLock::Result::Held: break;
            case host::FolderLock::Result::InUse:
                std::cerr << "idle-defence: " << lockMessage << "\n";
                folderInUse = true;
                break;
            case host::FolderLock::Result::Unavailable:
                so.log->Write("Folder lock: " + lockMessage);
                break;
        }
    }
    if (folderInUse) {
        if (!window) return 2;
        // The window says it too before it goes; the game behind it never starts.
        if (auto* notice = Game::OutGame::UI::SaveNotice::Of(session.Scene()))
            notice->Show(notice->InUseTitle(), InUseDetail(lockMessage), dataDir);
        return window->ShowMessage(session, 2);
    }
    listenForSaveFailures();

    // Fast mode from the start goes through the fast button's own switch, so
    // that its caption, and any later press by an action, agree with the speed.
    auto atStart = [&] {
        if (options->speed != 1.f)
            if (auto* ui = Game::Util::GetReference::UIManager()) ui->SetFast(true);
    };
    session.StartUp();
    atStart();

    int code = 0;
    if (window)
        code = window->Run(session, std::move(actions), clock, [] { return host::StopSignals::Requested(); }, atStart);
    const bool showProgress = !window && host::Terminal::ErrorsShowOnTerminal();
    auto lastShown = std::chrono::steady_clock::now();
    app::HeadlessRun run(session, *options, std::move(actions));
    if (clock) run.SetWallClock(clock);
    run.SetOnRestart(atStart);
    if (!window)
        run.Run([] { return host::StopSignals::Requested(); },
                [&](double done) {
                    if (!showProgress) return;
                    auto now = std::chrono::steady_clock::now();
                    if (now - lastShown < std::chrono::seconds(1)) return;
                    lastShown = now;
                    std::fprintf(stderr, "\r%s  (%3.0f%%)   ", app::StatusLine().c_str(), 100.0 * done);
                });
    if (showProgress) std::fprintf(stderr, "\n");
    if (!run.RestartErrors().empty()) {
        std::cerr << "idle-defence: the game cannot start again:\n";
        for (auto& e : run.RestartErrors()) std::cerr << "  " << e << "\n";
        code = 2;
    }
    bool lastSaveFailed = false;
    if (auto* out = Game::OutGame::OutGameManager::Instance()) {
        out->OnApplicationQuit();
        lastSaveFailed = out->SaveManager() && out->SaveManager()->SavesFailing();
    }
    std::cout << app::SummaryLine(window ? window->RestartedAfter() + session.Scene().Time() : run.GameTime()) << "\n";
    // Like the log, a trace that could not be written was said at once and costs nothing else.
    trace.Close();
    if (!options->stateFile.empty() && !state.Write(app::StateReportJson(), error)) {
        std::cerr << "idle-defence: --state: " << error << "\n";
        return 2;
    }
    // The progress of this run is not on disk: a caller must not take the run for a good one.
    if (lastSaveFailed && code == 0) code = app::kExitNotSaved;
    return code;
}
