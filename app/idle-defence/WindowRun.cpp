#include "app/idle-defence/WindowRun.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <set>

#include "app/common/ActionPlayer.h"
#include "app/common/AutoBuyer.h"
#include "app/common/GameSession.h"
#include "app/common/KeyControls.h"
#include "app/common/OutputFile.h"
#include "game/Core/DataManager.h"
#include "game/Ingame/Effect/EffectManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"
#include "host/audio/AudioSource.h"
#include "host/audio/AudioSystem.h"
#include "host/draw/Camera.h"
#include "host/draw/FrameRate.h"
#include "host/scene/Scene.h"
#include "host/system/FixedClock.h"
#include "host/ui/ScreenLayout.h"
#include "platform/FramePacer.h"
#include "platform/GameWindow.h"
#include "platform/MixerAudio.h"
#include "platform/PrefPath.h"
#include "platform/web/WebPage.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
using Game::Util::GetReference;

// A frame that took longer (a pause in a debugger, a dragged window) counts
// as this much game time, so the game never leaps.
constexpr double kMaxFrameSeconds = 0.1;
// Time the page held the frames back is played in steps no longer than a
// frame may be, with at most this much real time a frame spent on it, so
// that the page stays responsive while it catches up.
constexpr double kCatchUpBudgetSeconds = 0.2;
// Without vsync the loop waits out the rest of a 60th of a second.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kBenchEnemies = 500;
// The window's frame goals, which the bench judges each renderer by.
constexpr double kBenchGoalMedianMs = 8.0;
constexpr double kBenchGoalP99Ms = 16.7;
// As many as a wave may have alive at once.
constexpr int kMaxBenchEnemies = Game::Ingame::Enemy::EnemyManager::kDefaultMaxLiveEnemies;
// Bounds the two timing lists of RunBench: a million doubles each, about 16 MB together.
constexpr uint64_t kMaxBenchFrames = 1'000'000;
// The platform's data folder is found by this name (see DataDir), so changing it would make the
// game look for its saves somewhere else.
constexpr const char* kAppFolder = "idle-defence";
// Window sizes the flag takes, in window points.
constexpr int kMinWindowSide = 200;
constexpr int kMaxWindowSide = 8192;

// Takes plain decimal digits and nothing else. from_chars skips no spaces and accepts no sign for
// an unsigned type, "12x" fails because the parse ends before the text does, and a number too big
// for 64 bits comes back as an error. `out` may hold a partial number after a failure, so it
// counts only when this returns true.
bool ParseCount(const std::string& text, uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty();
}

// Visits the object before its children, depth first, and passes over child slots that are null.
void ForEachObject(host::GameObject& o, const std::function<void(host::GameObject&)>& fn) {
    fn(o);
    for (size_t i = 0; i < o.ChildCount(); ++i)
        if (host::GameObject* c = o.Child(i)) ForEachObject(*c, fn);
}

// Nearest-rank percentile, so the result is always a measured value and never an average of two.
// With 5 values, p = 0.5 gives ceil(2.5) - 1 = 2, the third smallest, and p = 0.99 gives
// ceil(4.95) - 1 = 4, the largest. `p` must be above 0 and at most 1. The list is taken by value
// because sorting would disturb the caller's frame order.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())) - 1));
    return v[i];
}

}  // namespace

bool ExtractWindowOptions(std::vector<std::string>& args, WindowOptions& out, std::string& error) {
    std::vector<std::string> rest;
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "--screenshot" && a != "--bench-frames" && a != "--bench-enemies" && a != "--ui-scale" &&
            a != "--window-size" && a != "--pixel-density") {
            rest.push_back(a);
            continue;
        }
        if (!seen.insert(a).second) {
            error = a + " is given more than once; give each option once";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--screenshot") {
            if (v.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            out.screenshot = v;
        } else if (a == "--ui-scale") {
            uint64_t n = 0;
            const int least = static_cast<int>(std::lround(host::ScreenLayout::kMinUiScale * 100.f));
            const int most = static_cast<int>(std::lround(host::ScreenLayout::kMaxUiScale * 100.f));
            if (!ParseCount(v, n) || n < static_cast<uint64_t>(least) || n > static_cast<uint64_t>(most)) {
                error = "--ui-scale '" + v + "' must be a whole percentage from " + std::to_string(least) + " to " +
                        std::to_string(most);
                return false;
            }
            out.uiScalePercent = static_cast<int>(n);
        } else if (a == "--window-size") {
            const size_t x = v.find('x');
            uint64_t w = 0, h = 0;
            if (x == std::string::npos || !ParseCount(v.substr(0, x), w) || !ParseCount(v.substr(x + 1), h) ||
                w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide) {
                error = "--window-size '" + v + "' must be WIDTHxHEIGHT, each from " + std::to_string(kMinWindowSide) +
                        " to " + std::to_string(kMaxWindowSide) + " (540x960)";
                return false;
            }
            out.windowSize = std::make_pair(static_cast<int>(w), static_cast<int>(h));
        } else if (a == "--pixel-density") {
            uint64_t n = 0;
            if (!ParseCount(v, n) || n < 1 || n > static_cast<uint64_t>(platform::GameWindow::kMaxDensity)) {
                error = "--pixel-density '" + v + "' must be a whole number from 1 to " +
                        std::to_string(platform::GameWindow::kMaxDensity);
                return false;
            }
            out.pixelDensity = static_cast<int>(n);
        } else if (a == "--bench-enemies") {
            uint64_t n = 0;
            if (!ParseCount(v, n) || n == 0 || n > static_cast<uint64_t>(kMaxBenchEnemies)) {
                error = "--bench-enemies '" + v + "' must be a whole number from 1 to " +
                        std::to_string(kMaxBenchEnemies);
                return false;
            }
            out.benchEnemies = static_cast<int>(n);
        } else {
            uint64_t n = 0;
            if (!ParseCount(v, n) || n == 0 || n > kMaxBenchFrames) {
                error = "--bench-frames '" + v + "' must be a whole number from 1 to " + std::to_string(kMaxBenchFrames);
                return false;
            }
            out.benchFrames = n;
        }
    }
    args = std::move(rest);
    return true;
}

std::string WindowUsage() {
    return "Window options (without --headless):\n"
           "  --screenshot FILE    write a PNG of the last frame drawn (with --frames N: after N frames)\n"
           "  --bench-frames N     draw N frames of a scene with 500 enemies, print median and p99 frame time\n"
           "                       and the drawing's share of it\n"
           "  --bench-enemies N    the benchmark's crowd, 1 to " + std::to_string(kMaxBenchEnemies) + " enemies (default 500)\n"
           "  --ui-scale PERCENT   the interface's size, 75 to 150 (default 100)\n"
           "  --window-size WxH    the window's size at start (default: window.json's, 540x960)\n"
           "  --pixel-density N    draw N pixels a point, as a high-density screen does (1 to 4)\n"
           "Keys: Space fast mode, M sound, Escape settings, S stat shop, P perk shop, T statistics.\n";
}

std::string CheckWindowOptions(const RunnerOptions& runner, const WindowOptions& window) {
    if (runner.headless && !window.screenshot.empty()) return "--screenshot needs the window; drop --headless";
    if (runner.headless && window.benchFrames) return "--bench-frames needs the window; drop --headless";
    if (window.benchEnemies && !window.benchFrames) return "--bench-enemies needs --bench-frames";
    if (runner.headless && window.uiScalePercent) return "--ui-scale needs the window; drop --headless";
    if (runner.headless && window.windowSize) return "--window-size needs the window; drop --headless";
    if (runner.headless && window.pixelDensity) return "--pixel-density needs the window; drop --headless";
    // Told now, not after the run: the picture is written at its end.
    std::string error;
    if (!window.screenshot.empty() && !OutputFile::CheckPicture(window.screenshot, error))
        return "--screenshot: " + error;
    return {};
}

// The runner's options are kept by reference and must outlive this object; the window's options
// and the content folder are copies.
WindowRun::WindowRun(const RunnerOptions& runner, const WindowOptions& window, std::string contentDir)
    : runner_(runner), window_(window), contentDir_(std::move(contentDir)) {}

// Defined here because the header only forward-declares GameWindow, and the unique_ptr needs the
// complete type to delete it.
WindowRun::~WindowRun() = default;

std::unique_ptr<WindowRun> WindowRun::Open(const RunnerOptions& runner, const WindowOptions& window,
                                           const std::string& contentDir, std::string& error) {
    error.clear();
    std::unique_ptr<WindowRun> run(new WindowRun(runner, window, contentDir));
    std::vector<std::string> errors;
    if (!host::WindowContent::Load(contentDir, run->content_, errors)) {
        error = "the window's content cannot be used:";
        for (auto& e : errors) error += "\n  " + e;
        return nullptr;
    }
    if (!host::MixSettings::Load(contentDir, run->mix_, errors)) {
        error = "the sound mix cannot be used:";
        for (auto& e : errors) error += "\n  " + e;
        return nullptr;
    }
    if (window.windowSize) {
        run->content_.windowWidth = window.windowSize->first;
        run->content_.windowHeight = window.windowSize->second;
    }
    run->gameWindow_ = std::make_unique<platform::GameWindow>();
    // Vsync paces a normal game; a counted run goes as fast as it can.
    const bool vsync = !runner.frames && !runner.seconds && !window.benchFrames;
    std::string why;
    const auto opened = run->gameWindow_->Open(run->content_, contentDir, vsync, why);
    if (opened != platform::GameWindow::Opened::Yes) {
        if (opened == platform::GameWindow::Opened::NoDisplay) {
            if (!window.screenshot.empty() || window.benchFrames) {
                error = why + "; --screenshot and --bench-frames need one";
                return nullptr;
            }
            std::cerr << "idle-defence: " << why << "; running headless\n";
            return nullptr;
        }
        error = why;
        return nullptr;
    }
    if (window.pixelDensity && !run->gameWindow_->SimulateDensity(*window.pixelDensity, why)) {
        error = "--pixel-density: " + why;
        return nullptr;
    }
    return run;
}

std::string WindowRun::DataDir(const std::string& flagDir) const {
    if (!flagDir.empty()) return flagDir;
    return platform::PrefPath(kAppFolder);
}

void WindowRun::StartAudio(GameSession& session) {
    host::Scene& scene = session.Scene();
    auto audio = std::make_unique<platform::MixerAudio>(contentDir_, mix_);
    std::string error;
    if (!audio->Open(error)) {
        std::cerr << "idle-defence: " << error << "; playing without sound\n";
        return;
    }
    for (const std::string& line : audio->Noise()) scene.GetLog().Write("While the sound started: " + line);
    scene.GetLog().Write("Sound through the '" + audio->Driver() + "' audio driver");
    // The scene owns the mixer from here on, so its log outlives it.
    audio->SetLog([log = &scene.GetLog()](const std::string& line) { log->Write(line); });
    platform::MixerAudio& backend = *audio;
    auto& system = scene.Service<host::AudioSystem>();
    system.SetBackend(std::move(audio));
    // The music began as the game loaded, before there was a mixer to hear it.
    scene.ForEachRoot([&](host::GameObject& root) {
        ForEachObject(root, [&](host::GameObject& o) {
            for (auto& c : o.Components()) {
                if (c->IsRemoved() || c->TypeName() != host::AudioSource::kTypeName) continue;
                auto& source = static_cast<host::AudioSource&>(*c);
                if (source.IsPlaying() && source.Loop()) backend.Play(source.Serial(), source.Clip(), true, source.Channel());
            }
        });
    });
    backend.SetPaused(system.Paused());
}

void WindowRun::HandleKey(GameSession& session, const std::string& key) {
    KeyControls::Handle(session.Scene(), content_.keys, key);
}

int WindowRun::Run(GameSession& session, std::vector<Action> actions, std::shared_ptr<host::FixedClock> clock,
                   const std::function<bool()>& stop, const std::function<void()>& onRestart) {
    session.StartUp();
    for (const std::string& note : gameWindow_->Notes()) session.Scene().GetLog().Write(note);
    if (window_.uiScalePercent) {
        session.Scene().Service<host::ScreenLayout>().SetUiScale(static_cast<float>(*window_.uiScalePercent) / 100.f);
        session.Scene().GetLog().Write("The interface at " + std::to_string(*window_.uiScalePercent) + " %");
    }
    // The bench opens a window for each renderer, and SDL ends with each:
    // it runs without sound.
    if (window_.benchFrames) return RunBench(session);
    StartAudio(session);

    // Made afresh when the game starts again (an import or a reset).
    host::Scene* scene = &session.Scene();
    double& timeBase = timeBase_;  // game seconds of the games before a restart
    timeBase = 0.0;
    ActionPlayer player(std::move(actions));
    AutoBuyer buyer;
    const host::DateTime clockStart = clock ? clock->Now() : host::DateTime{};
    // A counted run is stepped by the fixed frame time, so what it shows
    // depends on the flags alone; a free run follows the real clock.
    const bool fixed = runner_.frames.has_value() || runner_.seconds.has_value();
    const float fixedDt = runner_.dt;
    uint64_t frames = 0;
    double wallSeconds = 0.0;
    // Real time the page held the frames back, not yet played, and what of it was played.
    double owed = 0.0, caughtUp = 0.0;
    auto last = Clock::now();
    int code = 0;
    bool shot = false;
    auto screenshot = [&] {
        std::string error;
        if (!gameWindow_->SaveScreenshot(window_.screenshot, error)) {
            std::cerr << "idle-defence: --screenshot: " << error << "\n";
            code = 2;
        }
        shot = true;
    };

    auto act = [&] {
        if (player.RunDue(timeBase + scene->Time(), scene->GetLog())) return true;
        if (runner_.autoBuyCheapest) buyer.Step();
        if (runner_.autoBuyPerks) buyer.StepPerks();
        return false;
    };
    auto done = [&] {
        if (!fixed) return false;
        if (runner_.frames) return frames >= *runner_.frames;
        const double next = static_cast<double>(fixedDt) * static_cast<double>(scene->TimeScale());
        return frames >= runner_.runFrames || timeBase + scene->Time() + next / 2.0 >= runner_.runSeconds;
    };
    // The game asked to start again from its replaced files: the window stays
    // and shows the new game.
    auto restart = [&] {
        timeBase += scene->Time();
        scene->GetLog().Write("The game starts again from its files");
        std::vector<std::string> errors;
        // The page may ask about buttons while the new game loads.
        platform::WebPage::SceneEnds();
        if (!session.Restart(errors)) {
            std::cerr << "idle-defence: the game cannot start again:\n";
            for (const std::string& e : errors) std::cerr << "  " << e << "\n";
            code = 2;
            return false;
        }
        scene = &session.Scene();
        buyer = AutoBuyer{};
        // The flag's scale goes over the settings' again, as at the first start.
        if (window_.uiScalePercent)
            scene->Service<host::ScreenLayout>().SetUiScale(static_cast<float>(*window_.uiScalePercent) / 100.f);
        StartAudio(session);
        if (onRestart) onRestart();
        return true;
    };

    // The frames drawn a second, over each half second of real time, for the
    // readout in the HUD.
    constexpr double kRateSeconds = 0.5;
    auto rateStart = Clock::now();
    int rateFrames = 0;
    std::string windowQuit;  // what the window said when it closed the run
    bool quit = act();
    while (!quit && !done()) {
        const auto frameStart = Clock::now();
        platform::GameWindow::Events ev = gameWindow_->Poll(*scene);
        if (ev.quit) {
            scene->GetLog().Write("Quitting: " + ev.quitReason);
            windowQuit = ev.quitReason;
            break;
        }
        for (const std::string& key : ev.keys) HandleKey(session, key);
        // Leaving the window may be the last the game sees of the player.
        if (ev.focusLost)
            if (auto* out = Game::OutGame::OutGameManager::Instance()) out->OnApplicationQuit();
        if (stop && stop()) {
            scene->GetLog().Write("Quitting: asked to stop");
            break;
        }

        float dt = fixedDt;
        if (!fixed) {
            const auto now = Clock::now();
            const double elapsed = std::chrono::duration<double>(now - last).count();
            dt = static_cast<float>(std::min(elapsed, kMaxFrameSeconds));
            if (platform::WebPage::OwesHeldBackTime()) owed += elapsed - dt;
            last = now;
        }
        wallSeconds += dt;
        if (clock) clock->Set(clockStart.Plus(host::DateTime::Ticks(std::llround(wallSeconds * 1e7))));
        session.Step(dt);
        ++frames;
        quit = act() || scene->QuitRequested();
        // A hidden tab's time is played, as the desktop game plays on when
        // minimised: in long frames, a share of it each frame.
        const auto catchUpEnd = Clock::now() + std::chrono::duration<double>(kCatchUpBudgetSeconds);
        while (!quit && owed > 0.0 && Clock::now() < catchUpEnd) {
            const double step = std::min(owed, kMaxFrameSeconds);
            owed -= step;
            caughtUp += step;
            wallSeconds += step;
            if (clock) clock->Set(clockStart.Plus(host::DateTime::Ticks(std::llround(wallSeconds * 1e7))));
            session.Step(static_cast<float>(step));
            quit = scene->QuitRequested();
        }
        if (owed <= 0.0 && caughtUp > 0.0) {
            platform::WebPage::CaughtUp(caughtUp);
            scene->GetLog().Write("Played " + std::to_string(std::lround(caughtUp)) +
                                  " s the page held back while it was hidden");
            caughtUp = 0.0;
        }
        if (quit && scene->RestartRequested()) quit = !restart();
        if (std::optional<std::string> storage = platform::WebPage::StorageChanged())
            if (auto* out = Game::OutGame::OutGameManager::Instance())
                if (auto* saves = out->SaveManager()) saves->SetStoreFailure(*storage);
        platform::WebPage::Played(timeBase + scene->Time());

        const bool last_frame = quit || done();
        if (!gameWindow_->Hidden() || (last_frame && !window_.screenshot.empty())) {
            gameWindow_->Draw(*scene);
            if (last_frame && !window_.screenshot.empty()) screenshot();
            gameWindow_->Present();
            ++rateFrames;
        }
        if (const double span = std::chrono::duration<double>(Clock::now() - rateStart).count(); span >= kRateSeconds) {
            scene->Service<host::FrameRate>().SetMeasured(static_cast<float>(rateFrames / span));
            rateFrames = 0;
            rateStart = Clock::now();
        }
        if (!fixed) {
            // Vsync may be missing (a virtual display) or the window hidden:
            // no more than 60 frames a second either way.
            // A frame that took longer waits for nothing (where the page must
            // run between frames, it still gets its turn).
            const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
            platform::FramePacer::Wait(kFrameSeconds - spent);
        }
    }
    // A run that ended before its first frame, or was closed or stopped,
    // still leaves its picture.
    const uint64_t drawnInRun = gameWindow_->FramesShown();
    if (!shot && !window_.screenshot.empty()) {
        gameWindow_->Draw(*scene);
        screenshot();
        gameWindow_->Present();
    }
    return CheckWindowQuit(windowQuit, drawnInRun, code);
}

int WindowRun::CheckWindowQuit(const std::string& reason, uint64_t drawn, int code) const {
    if (reason.empty()) return code;
    // The guard's word is checked against the X server's: quitting on a
    // false report looks like a normal close and loses the player's game.
    if (gameWindow_->LostButThere()) {
        std::cerr << "idle-defence: the window quit as destroyed by another program, yet it is still there: "
                  << reason << "\n";
        return kExitWindowFault;
    }
    if (drawn == 0 && !gameWindow_->Hidden()) {
        std::cerr << "idle-defence: the window drew no frame before it quit (" << reason << ")\n";
        return kExitWindowFault;
    }
    return code;
}

// Polls and draws like Run but never steps the session. The message is drawn at least once unless
// the window is closed at the very first poll, in which case there is no picture either.
int WindowRun::ShowMessage(GameSession& session, int code) {
    host::Scene& scene = session.Scene();
    const bool counted = runner_.frames.has_value() || runner_.seconds.has_value();
    const auto until = Clock::now() + std::chrono::duration<double>(kMessageSeconds);
    for (bool first = true;; first = false) {
        const auto frameStart = Clock::now();
        // Nothing is stepped: the game behind the message never starts.
        const platform::GameWindow::Events ev = gameWindow_->Poll(scene);
        // Keys that arrive with the first poll were pressed before the message could be seen, so
        // they do not dismiss it.
        if (ev.quit || (!first && !ev.keys.empty())) break;
        gameWindow_->Draw(scene);
        if (first && !window_.screenshot.empty()) {
            std::string error;
            if (!gameWindow_->SaveScreenshot(window_.screenshot, error)) {
                std::cerr << "idle-defence: --screenshot: " << error << "\n";
                code = 2;
            }
        }
        gameWindow_->Present();
        if (counted || Clock::now() >= until) break;
        const double spent = std::chrono::duration<double>(Clock::now() - frameStart).count();
        platform::FramePacer::Wait(kFrameSeconds - spent);
    }
    return code;
}

int WindowRun::RunBench(GameSession& session) {
    host::Scene& scene = session.Scene();
    // Everything stands still, so every frame draws the same crowd: 500
    // enemies (or --bench-enemies) with their health bars and a damage number
    // over each.
    scene.SetTimeScale(0.f);
    auto* data = GetReference::DataManager();
    auto* effects = GetReference::EffectManager();
    const host::Camera& camera = scene.Service<host::Camera>();
    const float hw = camera.HalfWidth() * 0.9f, hh = camera.HalfHeight() * 0.85f;
    int made = 0;
    const int crowd = window_.benchEnemies.value_or(kBenchEnemies);
    for (int i = 0; i < crowd && data; ++i) {
        const auto type = static_cast<Game::Data::EnemyType>(1 + i % 5);
        const host::TemplateRef* tpl = data->FindEnemyOf(type);
        if (!tpl || !*tpl) continue;
        const float x = scene.Rand().Range(-hw, hw), y = scene.Rand().Range(-hh, hh);
        host::GameObject* obj = scene.Instantiate(*tpl, host::Vec3{x, y, 0.f}, host::Quat::Identity());
        if (auto* enemy = obj ? obj->GetComponent<Game::Ingame::Enemy::EnemyBase>() : nullptr) {
            enemy->Init(1.f);
            ++made;
            if (effects)
                effects->SpawnDamage(obj->Position(), 1 + scene.Rand().Range(0, 999),
                                     i % 7 == 0 ? Game::Data::DamageType::Critical : Game::Data::DamageType::None);
        }
    }
    // Awake and Start of the crowd before timing.
    session.Step(0.f);

    // The game's own choice first, then each other renderer SDL has here,
    // each in a window of its own over the same crowd.
    const std::vector<std::string> others = gameWindow_->OtherRenderers();
    std::printf("bench: %d enemies, %llu frames a renderer at %dx%d (video %s)\n", made,
                static_cast<unsigned long long>(*window_.benchFrames), gameWindow_->OutputWidth(),
                gameWindow_->OutputHeight(), gameWindow_->VideoDriver());
    // A window closed mid-way ends the bench: the player wants it gone.
    if (!BenchRenderer(session, true)) return kExitWindowFault;
    for (const std::string& name : others) {
        gameWindow_.reset();  // SDL ends with a window: one at a time
        gameWindow_ = std::make_unique<platform::GameWindow>();
        gameWindow_->ForceRenderer(name);
        std::string why;
        if (gameWindow_->Open(content_, contentDir_, false, why) != platform::GameWindow::Opened::Yes) {
            std::printf("bench: renderer %s: does not open here (%s)\n", name.c_str(), why.c_str());
            continue;
        }
        if (name != gameWindow_->RendererName()) {
            std::printf("bench: renderer %s: does not start here (SDL gave '%s')\n", name.c_str(),
                        gameWindow_->RendererName());
            continue;
        }
        if (!BenchRenderer(session, false)) return kExitWindowFault;
    }
    return 0;
}

bool WindowRun::BenchRenderer(GameSession& session, bool gamesChoice) {
    host::Scene& scene = session.Scene();
    std::vector<double> frameMs, drawMs;
    std::string quitReason;
    for (uint64_t f = 0; f < *window_.benchFrames; ++f) {
        const auto t0 = Clock::now();
        platform::GameWindow::Events ev = gameWindow_->Poll(scene);
        if (ev.quit) {
            quitReason = ev.quitReason;
            break;
        }
        session.Step(1.f / 60.f);
        const auto t1 = Clock::now();
        gameWindow_->Draw(scene);
        if (gamesChoice && f + 1 == *window_.benchFrames && !window_.screenshot.empty()) {
            std::string error;
            if (!gameWindow_->SaveScreenshot(window_.screenshot, error))
                std::cerr << "idle-defence: --screenshot: " << error << "\n";
        }
        gameWindow_->Present();
        const auto t2 = Clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
        drawMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    const double median = Percentile(frameMs, 0.5), p99 = Percentile(frameMs, 0.99);
    const bool met = median <= kBenchGoalMedianMs && p99 <= kBenchGoalP99Ms;
    double frameSum = 0.0, drawSum = 0.0;
    for (size_t i = 0; i < frameMs.size(); ++i) frameSum += frameMs[i], drawSum += drawMs[i];
    std::printf("bench: renderer %s%s: %zu frames, frame median %.2f ms  p99 %.2f ms  (drawing alone: median %.2f ms  "
                "p99 %.2f ms; drawing's share %.0f %% of the frame time); goals %.1f / %.1f ms %s; a frame drew %d "
                "sprites, %d texts, %d widgets\n",
                gameWindow_->RendererName(), gamesChoice ? " (the game's choice)" : "", frameMs.size(), median, p99,
                Percentile(drawMs, 0.5), Percentile(drawMs, 0.99), frameSum > 0.0 ? 100.0 * drawSum / frameSum : 0.0,
                kBenchGoalMedianMs, kBenchGoalP99Ms, met ? "met" : "MISSED", gameWindow_->SpritesDrawn(),
                gameWindow_->TextsDrawn(), gameWindow_->WidgetsDrawn());
    if (frameMs.size() == *window_.benchFrames) return true;
    std::cerr << "idle-defence: --bench-frames: the '" << gameWindow_->RendererName() << "' renderer drew "
              << frameMs.size() << " of " << *window_.benchFrames << " frames; the window quit: "
              << (quitReason.empty() ? "for no reason given" : quitReason) << "\n";
    return false;
}

}  // namespace app
