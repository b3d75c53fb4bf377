#pragma once
// One running game: a scene built from a content folder. Used by the game,
// the tools, the benchmarks and the tests alike.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/system/Clock.h"
#include "host/scene/ComponentRegistry.h"
#include "host/content/ContentLoader.h"
#include "host/scene/Scene.h"

namespace app {

struct SessionOptions {
    std::string contentDir;
    std::string dataDir;  // where saves go; empty = the default private folder
    uint64_t seed = 1;
    std::shared_ptr<host::Log> log;  // null: a log kept in memory only
    std::shared_ptr<const host::Clock> clock;  // null: the system clock
    // Called with each new scene before anything of the game is in it (the
    // runner's trace sink goes in here), at the first load and at a restart.
    std::function<void(host::Scene&)> onSceneMade;
    // Called at a restart once the new game is built, before it starts up, for
    // what the runner hooks into it (the save-failure listener). The first
    // load leaves it to the runner, which calls it when it is ready.
    std::function<void()> onLoaded;
};

class GameSession {
public:
    // Loads templates, tables and the scene. On failure `errors` names every
    // problem with its file and field, and the session must not be stepped.
    bool Load(const SessionOptions& options, std::vector<std::string>& errors);
    // What the content does that works but is likely a mistake, one line each
    // naming the file; the game runs anyway.
    const std::vector<std::string>& Warnings() const { return warnings_; }
    // The scene is made afresh by a restart: hold no reference across one.
    host::Scene& Scene() { return *scene_; }
    const host::ContentLoader& Loader() const { return *loader_; }
    void Step(float dt) { scene_->Step(dt); }
    // Runs the start of every object without advancing time, so that a run
    // that ends before its first frame still has the game as it loaded: the
    // out-game root applies the save at its start, not as it wakes. The host
    // gives this as a frame of zero length, in which contacts, delayed calls
    // and routines wait. Does nothing once a frame has run.
    void StartUp() {
        if (scene_->FrameCount() == 0) scene_->Step(0.f);
    }
    // The game asked to start again (an import or a reset replaced its
    // files): the old scene goes, and a new one is built from the same
    // content and data folder and started up. False with `errors` as Load.
    bool Restart(std::vector<std::string>& errors);

private:
    SessionOptions options_;
    // What can only be checked once everything is loaded: the window's file
    // and its keys, the files that content names, the fast button's caption.
    void CheckLoaded(const std::string& contentDir, const std::string& sceneFile, std::vector<std::string>& errors);

    host::ComponentRegistry registry_;
    std::unique_ptr<host::Scene> scene_;
    std::unique_ptr<host::ContentLoader> loader_;
    std::vector<std::string> warnings_;
};

}  // namespace app
