#pragma once
// Where the saves live and what time it is, as one scene service. The runner
// points it at --data-dir; tests point it at a scratch folder and a clock
// that stands still.
#include <memory>
#include <string>

#include "host/system/Clock.h"
#include "host/system/Files.h"

namespace host {
class Scene;
}

namespace Game::OutGame::Save {

class SaveEnvironment {
public:
    explicit SaveEnvironment(host::Scene&);

    // An empty folder goes back to the platform's private data folder.
    void SetDataDirectory(std::string dir) { files_.SetDataDirectory(std::move(dir)); }
    const host::Files& Files() const { return files_; }

    // Null goes back to the system clock.
    void SetClock(std::shared_ptr<const host::Clock> clock);
    const host::Clock& Clock() const { return *clock_; }

    // What the game that replaced its files (an import, a reset) said about
    // it, handed to the game that starts again from them to show.
    void SetRestartNote(std::string note) { restartNote_ = std::move(note); }
    const std::string& RestartNote() const { return restartNote_; }

private:
    host::Files files_;
    std::shared_ptr<const host::Clock> clock_;
    std::string restartNote_;
};

}  // namespace Game::OutGame::Save
