/*
 * Turns the command line into a RunnerOptions and checks the files it names. Parsing goes through
 * the arguments once, then tests the options that exclude each other, and last works out the run's
 * length as a frame count. The checks that touch the disk are separate functions, so parsing
 * depends on the arguments alone. Each check stops at the first problem and leaves one message in
 * `error`, naming the option concerned.
 */
#include "app/common/RunnerOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

#include <filesystem>

#include "host/system/FileKind.h"
#include "host/system/Files.h"
#include "host/system/NumberText.h"

namespace app {

namespace {

// Digits only, read in base 10, so "010" is 10. `out` is written only on success, which leaves the
// caller's default alone after a refusal.
bool ParseU64(const std::string& s, uint64_t& out) {
    // strtoull alone would take leading blanks and signs ("-1" as the largest number).
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    char* end = nullptr;
    // strtoull reports overflow only through errno and never clears it, so an old value would look
    // like a failure here. With it cleared, 18446744073709551616, one past the largest 64-bit
    // number, is refused instead of being cut to the maximum.
    errno = 0;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// A decimal number (1.5, 60, 2e3) and nothing else: strtod would also take
// hexadecimal ("0x10" as 16), blanks and "inf".
bool ParsePositive(const std::string& s, double& out) {
    double v = 0.0;
    // Zero is refused along with negative numbers: both users of this function need a length of
    // time, and the frame time becomes a divisor below.
    if (!host::NumberText::Parse(s, v) || !std::isfinite(v) || v <= 0.0) return false;
    out = v;
    return true;
}

}  // namespace

// Fixed text, not built from the constants or the parser: a new option, default or limit has to be
// changed here as well.
std::string RunnerUsage() {
    return "usage: idle-defence [--headless] [options]\n"
           "  --headless          run without a window\n"
           "  --content DIR       content folder (default: the shipped content)\n"
           "  --data-dir DIR      where saves go (default: the private data folder)\n"
           "  --seed N            seed of the random source (default 1)\n"
           "  --dt SECONDS        fixed frame time, at most 1 (default 1/60)\n"
           "  --frames N          run N frames, then quit (0: start up only)\n"
           "  --seconds S         run S seconds of game time, then quit (default 600);\n"
           "                      in fast mode too, in half the frames\n"
           "  --log FILE          write the debug log to FILE\n"
           "  --state FILE        at exit, write the game state as JSON to FILE\n"
           "  --trace FILE        write every game event to FILE, one JSON object a line\n"
           "  --speed 1|2         start at normal speed or in fast mode (default 1)\n"
           "  --now TIME          the wall clock at start, in UTC (2026-01-01T12:00:00Z);\n"
           "                      it then runs on with the frames\n"
           "  --auto-buy cheapest buy the cheapest affordable stat whenever there is one\n"
           "  --auto-buy cheapest+perks  the same, and the cheapest perk level the gems pay for\n"
           "  --actions FILE      play the timed actions of FILE (buy-stat, buy-perk, buy-mode,\n"
           "                      setting, fast, sound on|off, export, import, reset-progress,\n"
           "                      scroll, quit; one a line after its game time)\n"
           "  --export FILE       write the data folder's whole progress to FILE, then exit\n"
           "  --import FILE       replace the data folder's progress by FILE's (the old one is\n"
           "                      kept under backups/), then exit\n"
           "  --help, --version\n"
           "Ctrl-C, SIGTERM, SIGHUP or SIGQUIT ends the run after the current frame, saving\n"
           "as on any quit; a second one ends it at once.\n";
}

// Returns nothing, with `error` set, at the first argument that can't be used. --help and
// --version only set a flag and the loop goes on, so a bad option after them is still an error.
std::optional<RunnerOptions> ParseRunnerOptions(const std::vector<std::string>& args, std::string& error) {
    RunnerOptions o;
    // As typed, for the messages about the run's length.
    std::string dtText = "1/60", secondsText;
    // A second one would quietly win over the first (another data folder, another log).
    std::set<std::string> seen;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // -h is recorded as --help, so giving both counts as a repeat. Values don't reach this
        // test, because the value helper has already stepped over them.
        if (!a.empty() && a[0] == '-' && !seen.insert(a == "-h" ? "--help" : a).second) {
            error = a + " is given more than once; give each option once";
            return std::nullopt;
        }
        // Takes the next argument as it stands and moves i past it, so the loop won't read it as
        // an option. `a` was bound before the move and still names the option in the messages.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // An empty path would quietly mean the default (or the working folder).
        auto pathValue = [&](std::string& out, const char* what) {
            if (!value(out)) return false;
            if (out.empty()) {
                error = a + " needs " + what + ", not an empty value";
                return false;
            }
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
            if (!pathValue(o.contentDir, "a folder")) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!pathValue(o.dataDir, "a folder")) return std::nullopt;
        } else if (a == "--log") {
            if (!pathValue(o.logFile, "a file name")) return std::nullopt;
        } else if (a == "--state") {
            if (!pathValue(o.stateFile, "a file name")) return std::nullopt;
        } else if (a == "--trace") {
            if (!pathValue(o.traceFile, "a file name")) return std::nullopt;
        } else if (a == "--actions") {
            if (!pathValue(o.actionsFile, "a file name")) return std::nullopt;
        } else if (a == "--export") {
            if (!pathValue(o.exportFile, "a file name")) return std::nullopt;
        } else if (a == "--import") {
            if (!pathValue(o.importFile, "a file name")) return std::nullopt;
        } else if (a == "--now") {
            if (!value(v)) return std::nullopt;
            o.now = host::DateTime::FromIso8601(v);
            if (!o.now) {
                error = "--now takes a date and time in ISO 8601, such as 2026-01-01T12:00:00Z, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--auto-buy") {
            if (!value(v)) return std::nullopt;
            if (v != "cheapest" && v != "cheapest+perks") {
                error = "--auto-buy takes cheapest (stats only) or cheapest+perks, not '" + v + "'";
                return std::nullopt;
            }
            o.autoBuyCheapest = true;
            o.autoBuyPerks = v == "cheapest+perks";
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
            // d is set only by a successful parse; the || keeps it from being read after a failed
            // one.
            if (!ParsePositive(v, d) || d > 1.0) {
                error = "--dt takes seconds between 0 and 1, not '" + v + "'";
                return std::nullopt;
            }
            // The frame runs on a float: one that comes out as zero (or too
            // small for full precision) would stop the clock.
            const float f = static_cast<float>(d);
            // For example 1e-50 becomes zero as a float and 1e-40 a subnormal; both are positive
            // doubles that passed the test above.
            if (!std::isnormal(f)) {
                error = "--dt '" + v + "' is too short to be a frame time";
                return std::nullopt;
            }
            o.dt = f;
            dtText = v;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            uint64_t n;
            if (!ParseU64(v, n)) {
                error = "--frames takes a whole number, not '" + v + "'";
                return std::nullopt;
            }
            // Zero passes, unlike for --seconds: it asks for the start-up alone.
            if (n > kMaxRunFrames) {
                error = "--frames " + v + " is more than the " + std::to_string(kMaxRunFrames) +
                        " frames a run may have";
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
            secondsText = v;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Tested after the loop, so the order on the command line makes no difference.
    if (o.frames && o.seconds) {
        error = "--frames and --seconds cannot be used together";
        return std::nullopt;
    }
    if (!o.exportFile.empty() && !o.importFile.empty()) {
        error = "--export and --import cannot be used together";
        return std::nullopt;
    }
    // `frames` is an optional, so --frames 0 counts as given. runSeconds is not set here: with a
    // frame count, HeadlessRun goes by runFrames alone.
    if (o.frames) {
        o.runFrames = *o.frames;
        return o;
    }
    // Checked as a double before any conversion: a count beyond the limit would
    // not fit (or would wrap) as a whole number.
    const double frames = std::round(o.seconds.value_or(kDefaultRunSeconds) / static_cast<double>(o.dt));
    const std::string length = (o.seconds ? "--seconds " + secondsText : "the default run") + " at --dt " + dtText;
    // A quotient too large for a double becomes infinity and is refused here too, before the cast
    // below could meet it.
    if (!(frames <= static_cast<double>(kMaxRunFrames))) {
        error = length + " makes more than the " + std::to_string(kMaxRunFrames) + " frames a run may have";
        return std::nullopt;
    }
    // Applies after rounding: at --dt 1, 0.4 seconds rounds to 0 and is refused, while 0.5 rounds
    // up to one frame and runs.
    if (frames < 1.0) {
        error = length + " is shorter than one frame";
        return std::nullopt;
    }
    // Counted at normal speed. A run by seconds ends on game time, which fast mode reaches in
    // fewer frames; this count then serves as the upper limit.
    o.runFrames = static_cast<uint64_t>(frames);
    o.runSeconds = o.seconds.value_or(kDefaultRunSeconds);
    return o;
}

// A data folder that doesn't exist yet passes; only something there that isn't a folder is
// refused. The state file's message comes without its option, so the flag is put in front.
bool CheckRunnerTargets(const RunnerOptions& options, std::string& error) {
    if (!options.stateFile.empty() && !host::Files::CheckWritable(options.stateFile, error)) {
        error = "--state: " + error;
        return false;
    }
    if (!options.dataDir.empty() && host::Files::Exists(options.dataDir) &&
        !host::Files::IsDirectory(options.dataDir)) {
        error = "--data-dir '" + options.dataDir + "' is a file, not a folder";
        return false;
    }
    return true;
}

}  // namespace app

namespace app {

namespace {

bool IsStream(const std::string& path) {
    return host::FileKind::IsStream(host::FileKind::Of(path));
}

// One file, whether it exists yet or not.
bool SamePlace(const std::string& a, const std::string& b) {
    // SameFile settles it for files that exist, also under two names. Otherwise the resolved
    // absolute paths are compared, so that "./run.log" and "run.log" match before either is made.
    if (host::Files::SameFile(a, b)) return true;
    std::error_code ec;
    const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ec), ec);
    if (ec) return false;
    const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, ec), ec);
    return !ec && ca == cb;
}

}  // namespace

// Options not given appear with an empty path, which CheckOutputs skips.
std::vector<NamedOutput> RunnerOutputs(const RunnerOptions& o) {
    return {{"--state", o.stateFile}, {"--log", o.logFile}, {"--trace", o.traceFile}};
}

// Refuses an output that would overwrite something the run reads or keeps, or another output.
// `contentDir` may be empty when no content folder is known, and `ownFiles` may be empty too;
// those tests then drop out.
bool CheckOutputs(const RunnerOptions& options, const std::vector<NamedOutput>& outputs,
                  const std::string& contentDir, const std::vector<std::string>& ownFiles, std::string& error) {
    std::vector<const NamedOutput*> files;
    for (const NamedOutput& out : outputs) {
        // Streams are left out of all the tests, so two outputs may share one device.
        if (out.path.empty() || IsStream(out.path)) continue;
        const std::string named = out.flag + " '" + out.path + "'";
        if (!options.actionsFile.empty() && SamePlace(out.path, options.actionsFile)) {
            error = named + " is the --actions file, which the run reads";
            return false;
        }
        if (!contentDir.empty() && host::Files::IsInside(out.path, contentDir)) {
            error = named + " lies in the content folder '" + contentDir + "', which the game reads";
            return false;
        }
        // An entry may be a file or a folder: the first test matches the path itself, the second
        // anything inside it.
        for (const std::string& own : ownFiles)
            if (SamePlace(out.path, own) || host::Files::IsInside(out.path, own)) {
                error = named + " is one of the game's own files ('" + own + "'), which it must keep";
                return false;
            }
        // Compares with the outputs accepted so far, so each pair is tested once and the message
        // names the earlier flag first.
        for (const NamedOutput* other : files)
            if (SamePlace(out.path, other->path)) {
                error = other->flag + " and " + out.flag + " name the same file '" + out.path + "'";
                return false;
            }
        // Holds a pointer into `outputs`, which stays unchanged for the whole call.
        files.push_back(&out);
    }
    return true;
}

}  // namespace app
