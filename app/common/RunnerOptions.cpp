#include "app/common/RunnerOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

bool ParseU64(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool ParsePositive(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v <= 0.0) return false;
    out = v;
    return true;
}

}  // namespace

std::string RunnerUsage() {
    return "usage: idle-defence [--headless] [options]\n"
           "  --headless          run without a window\n"
           "  --content DIR       content folder (default: the shipped content)\n"
           "  --data-dir DIR      where saves go (default: the private data folder)\n"
           "  --seed N            seed of the random source (default 1)\n"
           "  --dt SECONDS        fixed frame time (default 1/60)\n"
           "  --frames N          run N frames, then quit\n"
           "  --seconds S         run S seconds of game time, then quit (default 600)\n"
           "  --log FILE          write the debug log to FILE\n"
           "  --state FILE        at exit, write the game state as JSON to FILE\n"
           "  --speed 1|2         start at normal speed or in fast mode (default 1)\n"
           "  --help, --version\n";
}

std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args, std::string& error) {
    RunnerOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--log") {
            if (!value(o.logFile)) return std::nullopt;
        } else if (a == "--state") {
            if (!value(o.stateFile)) return std::nullopt;
        } else if (a == "--speed") {
            if (!value(v)) return std::nullopt;
            if (v != "1" && v != "2") {
                error = "--speed takes 1 (normal) or 2 (fast), not '" + v + "'";
                return std::nullopt;
            }
            o.speed = v == "2" ? 2.f : 1.f;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!ParseU64(v, o.seed)) {
                error = "--seed takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            double d;
            if (!ParsePositive(v, d) || d > 1.0) {
                error = "--dt takes seconds between 0 and 1, not '" + v + "'";
                return std::nullopt;
            }
            o.dt = static_cast<float>(d);
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            uint64_t n;
            if (!ParseU64(v, n)) {
                error = "--frames takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
            o.frames = n;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            double d;
            if (!ParsePositive(v, d)) {
                error = "--seconds takes a positive number, not '" + v + "'";
                return std::nullopt;
            }
            o.seconds = d;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (o.frames && o.seconds) {
        error = "--frames and --seconds cannot be used together";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
