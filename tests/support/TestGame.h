#pragma once
// A whole game for tests: a scratch copy of the shipped content (which a test
// may edit first), a scratch data folder, a fixed clock and a fixed seed.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/GameSession.h"
#include "host/system/FixedClock.h"

namespace testing_support {

class TestGame {
public:
    TestGame();
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    // Lays the files of a fixture folder (relative to tests/fixtures, laid out
    // as the content is) over the content before Load: a test whose numbers
    // come from its own tables does not break when the shipped balance moves.
    void UseFixture(const std::string& folder);
    // Rewrites one content file (path relative to the content folder) before Load.
    void Edit(const std::string& file, const std::function<void(nlohmann::json&)>& change);
    // Builds the game; fails the calling test (and returns false) on content errors.
    bool Load(uint64_t seed = 1);
    // Builds the game and returns the content errors, for tests of refused content.
    std::vector<std::string> LoadErrors(uint64_t seed = 1);
    // Runs frames of `dt` seconds.
    void Run(int frames, float dt = 1.f / 60.f);

    host::Scene& Scene() { return session_->Scene(); }
    app::GameSession& Session() { return *session_; }
    const std::filesystem::path& ContentDir() const { return content_; }
    const std::filesystem::path& DataDir() const { return data_; }
    std::shared_ptr<host::FixedClock> Clock() { return clock_; }

private:
    std::filesystem::path root_, content_, data_;
    std::shared_ptr<host::FixedClock> clock_;
    std::unique_ptr<app::GameSession> session_;
};

}  // namespace testing_support
