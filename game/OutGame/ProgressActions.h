#pragma once
// What the settings panel does with the whole progress: export it to the
// data folder, import the newest export found there, or reset it. Import
// and reset replace the files of the running game; it then saves no more
// and asks its runner to start again from them. Each keeps what it replaces
// as an export under "backups/" in the data folder.
#include <string>

namespace Game::OutGame {

class ProgressActions {
public:
    ProgressActions() = delete;

    struct Outcome {
        bool ok = false;
        // One line for the player and the log: where the export went, what
        // was imported, where the old progress is kept, or why not.
        std::string message;
    };

    // The progress as it stands, to "exports/progress-<time>.json".
    static Outcome Export();
    // The newest file in "exports/", checked whole before anything changes.
    static Outcome ImportNewest();
    // A new game, keeping the settings; the statistics start from zero.
    static Outcome ResetAll();
};

}  // namespace Game::OutGame
