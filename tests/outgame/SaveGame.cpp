/*
 * Runs a real game session against a scratch folder so that tests can compare its state, its log
 * and the files it leaves on disk. The constructor loads the content and gives the save
 * environment its folder and clock. A first frame must then run before the loaded state means
 * anything. Tests reach the game through its single root instance, and ask for file paths through
 * a call that flushes pending writes. The free functions prepare files before a run and read them
 * back afterwards.
 */
#include "tests/outgame/SaveGame.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/Save/SaveEnvironment.h"

namespace outgame_test {

namespace fs = std::filesystem;

// Copies of broken saves carry this moment in their names, as 20240305T120000Z, so moving it
// breaks the names the tests expect.
host::DateTime TestNow() {
    return *host::DateTime::FromUtc(2024, 3, 5, 12, 0, 0);
}

ScratchDir::ScratchDir() {
    // mkdtemp replaces the six X's in this buffer, so the string holds the real folder name only
    // after the call.
    std::string pattern = (fs::temp_directory_path() / "idle-saves-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a scratch folder";
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // With an error code the removal reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// A file that cannot be opened reads as an empty string, the same as an empty file. Binary mode
// keeps every byte as it is.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const std::string& path, const std::string& text) {
    // The parent is made first because opening a stream creates the file but no folders.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> Listing(const std::string& dir) {
    std::set<std::string> names;
    // A missing folder gives an empty set, not an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) names.insert(entry.path().filename().string());
    return names;
}

std::string ContentWithFirstWaveGold(const ScratchDir& scratch, float goldMultiplier) {
    const std::string dir = scratch / "content";
    // Existing files are not overwritten, so a second call with the same scratch folder throws.
    fs::copy(IDLE_TEST_CONTENT, dir, fs::copy_options::recursive);
    const std::string waves = dir + "/tables/waves.json";
    nlohmann::json j = nlohmann::json::parse(ReadText(waves));
    j["waveDatas"][0]["goldMultiplier"] = goldMultiplier;
    WriteText(waves, j.dump(2));
    return dir;
}

SaveGame::SaveGame(std::string dataDir, std::shared_ptr<host::FixedClock> clock,
                   const std::string& contentDir)
    : dataDir_(std::move(dataDir)) {
    app::SessionOptions options;
    options.contentDir = contentDir;
    // Uses the member, because the parameter of nearly the same name has already been moved from.
    options.dataDir = dataDir_;
    std::vector<std::string> errors;
    // Thrown, so a test fails with the content's own message instead of crashing on a missing root.
    if (!session_.Load(options, errors))
        throw std::runtime_error("the content cannot be used: " + (errors.empty() ? "?" : errors.front()));
    // Set before the first frame, which is when the save is read.
    auto& env = session_.Scene().Service<Game::OutGame::Save::SaveEnvironment>();
    env.SetDataDirectory(dataDir_);
    env.SetClock(std::move(clock));
}

Game::OutGame::OutGameManager& SaveGame::Root() {
    return *Game::OutGame::OutGameManager::Instance();
}
Game::OutGame::OutGameVariables& SaveGame::Vars() {
    return *Root().OutGameVariables();
}
std::string SaveGame::SaveFolder() {
    // Before the first frame there is no save manager to wait for.
    if (auto* root = Game::OutGame::OutGameManager::Instance(); root && root->SaveManager())
        root->SaveManager()->Flush();
    return dataDir_ + "/saves/";
}

Game::OutGame::Save::SaveManager& SaveGame::Saves() {
    return *Root().SaveManager();
}

const std::vector<std::string>& SaveGame::Lines() {
    return Scene().GetLog().Lines();
}

int SaveGame::CountLinesStartingWith(const std::string& prefix) {
    const auto& lines = Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

int SaveGame::FindLine(const std::string& prefix) {
    const auto& lines = Lines();
    // Positions follow the order of logging, so two results can be compared to see which line came
    // first.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
    return -1;
}

}  // namespace outgame_test
