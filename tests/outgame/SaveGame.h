#pragma once
// A whole game on the shipped content (or a patched copy of it) whose saves
// go to a scratch folder and whose wall clock stands still until moved.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/common/GameSession.h"
#include "host/system/DateTime.h"
#include "host/system/FixedClock.h"

namespace Game::OutGame {
class OutGameManager;
class OutGameVariables;
}  // namespace Game::OutGame
namespace Game::OutGame::Save {
class SaveManager;
}

namespace outgame_test {

// 2024-03-05 12:00:00 UTC, the "now" of every test unless moved.
host::DateTime TestNow();

// A folder of its own under the system's temporary folder, removed with its contents.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
std::set<std::string> Listing(const std::string& dir);

// A copy of the shipped content under `scratch` whose first wave pays `goldMultiplier`.
std::string ContentWithFirstWaveGold(const ScratchDir& scratch, float goldMultiplier);

// Throws when the content cannot be loaded.
class SaveGame {
public:
    SaveGame(std::string dataDir, std::shared_ptr<host::FixedClock> clock,
             const std::string& contentDir = IDLE_TEST_CONTENT);
    SaveGame(const SaveGame&) = delete;
    SaveGame& operator=(const SaveGame&) = delete;

    // The first frame: the out-game root loads the save, applies it and starts the wave.
    void Start() { session_.Step(1.f / 60.f); }

    host::Scene& Scene() { return session_.Scene(); }
    Game::OutGame::OutGameManager& Root();
    Game::OutGame::OutGameVariables& Vars();
    Game::OutGame::Save::SaveManager& Saves();

    // Each waits for the save writer first, so what a test reads there is
    // everything the game has asked to save so far.
    std::string SaveFolder();
    std::string SaveFile() { return SaveFolder() + "saveData.json"; }
    std::string TimeFile() { return SaveFolder() + "saveTime.json"; }
    std::string BackupFile() { return SaveFolder() + "saveData.json.bak"; }

    const std::vector<std::string>& Lines();
    int CountLinesStartingWith(const std::string& prefix);
    // The position of the first line starting with `prefix`, or -1.
    int FindLine(const std::string& prefix);

private:
    std::string dataDir_;
    app::GameSession session_;
};

}  // namespace outgame_test
