#pragma once
// The command line of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/system/DateTime.h"

namespace app {

// More frames than a headless run could finish in days (at the default frame
// time, over five years of game time); a count beyond it is a typing error.
inline constexpr uint64_t kMaxRunFrames = 10'000'000'000ULL;
// The exit code of a run whose last state could not be saved (bad flags and
// content exit with 2).
inline constexpr int kExitNotSaved = 1;
// The exit code of a window run that drew no frame, or quit for a reason
// that did not happen (a window taken for destroyed that is still there).
inline constexpr int kExitWindowFault = 3;
// Game time of a run given neither --frames nor --seconds.
inline constexpr double kDefaultRunSeconds = 600.0;

struct RunnerOptions {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string contentDir;
    std::string dataDir;
    std::string logFile;
    std::string stateFile;
    std::string traceFile;    // the game's trace, one JSON object a line
    std::string actionsFile;  // timed actions (ActionScript), loaded before the run
    // Instead of a run: the data folder's whole progress written to this
    // file, or replaced by the progress in it.
    std::string exportFile;
    std::string importFile;
    // The wall-clock time at the start of the run (--now); without it the system clock.
    std::optional<host::DateTime> now;
    // --auto-buy cheapest: buy the cheapest affordable stat whenever there is one.
    bool autoBuyCheapest = false;
    // --auto-buy cheapest+perks: the same, and the cheapest perk level the gems pay for.
    bool autoBuyPerks = false;
    float speed = 1.f;  // 1 normal, 2 fast
    uint64_t seed = 1;
    float dt = 1.f / 60.f;
    std::optional<uint64_t> frames;
    std::optional<double> seconds;
    // Without --frames the run lasts this many seconds of game time
    // (--seconds or the default), in fast mode as at normal speed.
    double runSeconds = 0.0;
    // The frames the run steps: --frames; otherwise the frames of --dt that
    // make runSeconds at normal speed, rounded to the nearest. Fast mode gets
    // there in fewer.
    uint64_t runFrames = 0;
};

// Parses argv; on a bad flag returns nothing and sets `error`, naming the flag.
std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args, std::string& error);
// The checks of the file system that would otherwise fail only after the
// whole run: the state file can be written (its folder exists, it is not a
// folder), the data folder is not a file. False with `error` naming the flag.
bool CheckRunnerTargets(const RunnerOptions& options, std::string& error);

// A file the run writes, named by its flag ("--state").
struct NamedOutput {
    std::string flag;
    std::string path;
};
// The outputs of a run that would overwrite what it reads or keeps: an output
// that is the action file, lies in the content folder, or is one of the game's
// own files in the data folder (`ownFiles`: files and folders, such as the
// saves folder and the lock); and two outputs that are one file. Devices and
// pipes are left out, since several outputs may share one (/dev/null). False
// with `error` naming the flag.
bool CheckOutputs(const RunnerOptions& options, const std::vector<NamedOutput>& outputs,
                  const std::string& contentDir, const std::vector<std::string>& ownFiles, std::string& error);
// The outputs of the runner's own flags: --state, --log and --trace.
std::vector<NamedOutput> RunnerOutputs(const RunnerOptions& options);
std::string RunnerUsage();

}  // namespace app
