#pragma once
// The command line of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct RunnerOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string contentDir;
    std::string dataDir;
    std::string logFile;
    std::string stateFile;
    float speed = 1.f;  // 1 normal, 2 fast
    uint64_t seed = 1;
    float dt = 1.f / 60.f;
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
};

// Parses argv; on a bad flag returns nothing and sets `error`.
std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args, std::string& error);
std::string RunnerUsage();

}  // namespace app
