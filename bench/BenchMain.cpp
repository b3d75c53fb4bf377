// Entry point of the benchmark binary. Besides the usual Google Benchmark
// flags it takes --smoke, a very short run of everything for CI, and it ends
// with a speed-up summary: a benchmark named ".../ours" is compared with each
// sibling of the same prefix (".../box2d", ...), as that sibling's time over
// ours: their median frames when both report "cpu_median_ms", else their CPU
// time per iteration. If the ours run sets the counter "min_speedup", a full
// run fails when the speed-up falls short; a smoke run is too short to judge and only warns.
// Then every figure that has a goal is printed beside it: a run that sets the
// counter "X_goal" asks for its counter "X" to be at most that, "X_floor" at
// least that. A run that sets "growth_base" has its median frame
// ("cpu_median_ms", else "median_ms") printed as a multiple of that of the
// sibling whose argument is growth_base (".../4000/..." against
// ".../1000/..."), and with "growth_goal" asks for it to be at most that. A
// missed goal fails a full run and only warns in a smoke run, like a short
// speed-up. The summary ends with the machine's load, which every figure
// above depends on. Any benchmark that reports an error fails the run, smoke
// or not.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchOptions.h"

namespace {

struct Timing {
    double cpu = 0.0;  // per iteration, in the run's time unit
    benchmark::TimeUnit unit = benchmark::kNanosecond;
    double minSpeedup = 0.0;
    std::map<std::string, double> counters;
};

double ToSeconds(double t, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond: return t * 1e-9;
        case benchmark::kMicrosecond: return t * 1e-6;
        case benchmark::kMillisecond: return t * 1e-3;
        case benchmark::kSecond: return t;
    }
    return t;
}

// Prints as usual and keeps what the summary needs.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    explicit RecordingReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                errors.push_back(run.benchmark_name() + ": " + run.error_message);
                continue;
            }
            // With repetitions, the mean stands for the benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
            std::string name = run.run_type == Run::RT_Aggregate ? run.run_name.str() : run.benchmark_name();
            Timing t;
            t.cpu = run.GetAdjustedCPUTime();
            t.unit = run.time_unit;
            if (auto it = run.counters.find("min_speedup"); it != run.counters.end()) t.minSpeedup = it->second;
            for (const auto& [key, counter] : run.counters) t.counters[key] = counter.value;
            timings[name] = t;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, Timing> timings;
    std::vector<std::string> errors;
};

// Returns the number of speed-ups below their minimum.
int PrintSpeedups(const std::map<std::string, Timing>& timings) {
    const std::string ours = "/ours";
    int shortfalls = 0;
    bool header = false;
    for (const auto& [name, mine] : timings) {
        if (name.size() <= ours.size() || name.compare(name.size() - ours.size(), ours.size(), ours) != 0) continue;
        const std::string prefix = name.substr(0, name.size() - ours.size() + 1);
        for (const auto& [other, theirs] : timings) {
            if (other == name || other.compare(0, prefix.size(), prefix) != 0) continue;
            if (other.find('/', prefix.size()) != std::string::npos) continue;
            if (!header) {
                std::printf("\nSpeed-up (their CPU time / ours; \"median\": of the median frames):\n");
                header = true;
            }
            auto medianMine = mine.counters.find("cpu_median_ms"), medianTheirs = theirs.counters.find("cpu_median_ms");
            const bool medians = medianMine != mine.counters.end() && medianTheirs != theirs.counters.end();
            const double oursSec = medians ? medianMine->second * 1e-3 : ToSeconds(mine.cpu, mine.unit);
            const double theirsSec = medians ? medianTheirs->second * 1e-3 : ToSeconds(theirs.cpu, theirs.unit);
            const double ratio = oursSec > 0.0 ? theirsSec / oursSec : 0.0;
            const bool shortfall = mine.minSpeedup > 0.0 && ratio < mine.minSpeedup;
            shortfalls += shortfall;
            std::printf("  %-40s %-8s %9.3f ms vs %9.3f ms  x%6.2f%s%s\n", prefix.substr(0, prefix.size() - 1).c_str(),
                        other.substr(prefix.size()).c_str(), theirsSec * 1e3, oursSec * 1e3, ratio,
                        medians ? "  median" : "", shortfall ? "  BELOW REQUIRED" : "");
        }
    }
    return shortfalls;
}

const std::string kGoalSuffix = "_goal";
const std::string kFloorSuffix = "_floor";

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// `name` with its argument (the part after the first '/') replaced by `arg`.
std::string WithArgument(const std::string& name, const std::string& arg) {
    size_t a = name.find('/');
    if (a == std::string::npos) return name;
    size_t b = name.find('/', a + 1);
    return name.substr(0, a + 1) + arg + (b == std::string::npos ? "" : name.substr(b));
}

// The figure a growth is reckoned on.
const char* MedianOf(const Timing& t) { return t.counters.count("cpu_median_ms") ? "cpu_median_ms" : "median_ms"; }

// Returns the number of goals missed.
int PrintGoals(const std::map<std::string, Timing>& timings) {
    int misses = 0;
    bool header = false;
    // `atLeast`: the goal is a floor. A figure without a goal is only shown.
    auto print = [&](const std::string& name, const std::string& figure, bool known, double value,
                     const double* goal, bool atLeast) {
        if (!header) {
            std::printf("\nGoals (each figure at most its goal, or at least its floor):\n");
            header = true;
        }
        const bool miss = goal && (!known || (atLeast ? value < *goal : value > *goal));
        misses += miss;
        char target[64] = "";
        if (goal) std::snprintf(target, sizeof target, "%s %-8.4g", atLeast ? "floor" : "goal ", *goal);
        const char* verdict = !goal ? "" : miss ? "MISSED" : "ok";
        if (known)
            std::printf("  %-56s %-32s %10.4g   %-14s %s\n", name.c_str(), figure.c_str(), value, target, verdict);
        else
            std::printf("  %-56s %-32s %10s   %-14s %s\n", name.c_str(), figure.c_str(), "none", target, verdict);
    };
    for (const auto& [name, t] : timings) {
        for (const auto& [key, goal] : t.counters) {
            const bool floor = EndsWith(key, kFloorSuffix);
            if (!(floor || EndsWith(key, kGoalSuffix)) || key == "growth_goal") continue;
            const std::string figure = key.substr(0, key.size() - (floor ? kFloorSuffix : kGoalSuffix).size());
            auto it = t.counters.find(figure);
            print(name, figure, it != t.counters.end(), it != t.counters.end() ? it->second : 0.0, &goal, floor);
        }
        auto base = t.counters.find("growth_base");
        if (base == t.counters.end()) continue;
        auto goal = t.counters.find("growth_goal");
        const std::string arg = std::to_string(static_cast<long long>(base->second));
        auto other = timings.find(WithArgument(name, arg));
        const char* figure = MedianOf(t);
        auto mine = t.counters.find(figure);
        bool known = other != timings.end() && mine != t.counters.end() && other->second.counters.count(figure) &&
                     other->second.counters.at(figure) > 0.0;
        double growth = known ? mine->second / other->second.counters.at(figure) : 0.0;
        print(name, std::string("growth (") + figure + " vs " + arg + ")", known, growth,
              goal == t.counters.end() ? nullptr : &goal->second, false);
    }
    if (header) {
        const std::string load = bench::LoadAverages();
        std::printf("  machine load (1, 5, 15 min) at the end: %s\n", load.empty() ? "unknown" : load.c_str());
    }
    return misses;
}

// The console output a stock run would give: colour on a terminal unless
// --benchmark_color says otherwise.
benchmark::ConsoleReporter::OutputOptions ConsoleOptions(int argc, char** argv) {
    bool colour = isatty(STDOUT_FILENO) != 0;
    const std::string flag = "--benchmark_color=";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.compare(0, flag.size(), flag) != 0) continue;
        std::string v = arg.substr(flag.size());
        if (v == "false" || v == "no" || v == "0" || v == "off") colour = false;
        if (v == "true" || v == "yes" || v == "1" || v == "on" || v == "always") colour = true;
    }
    return colour ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None;
}

}  // namespace

int main(int argc, char** argv) {
    // --smoke becomes a minimum time so small that each benchmark runs only a
    // few iterations; Google Benchmark parses the rest as usual.
    static char smokeTime[] = "--benchmark_min_time=0.01";
    std::vector<char*> args;
    bool smoke = false;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--smoke") == 0) {
            smoke = true;
            continue;
        }
        args.push_back(argv[i]);
    }
    if (smoke) args.insert(args.begin() + 1, smokeTime);
    int count = int(args.size());
    args.push_back(nullptr);

    const auto options = ConsoleOptions(count, args.data());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RecordingReporter reporter(options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int shortfalls = PrintSpeedups(reporter.timings);
    int misses = PrintGoals(reporter.timings);
    std::fflush(stdout);
    for (const std::string& e : reporter.errors) std::fprintf(stderr, "error: %s\n", e.c_str());
    if (shortfalls > 0)
        std::fprintf(stderr, "%d speed-up%s below the required minimum%s\n", shortfalls, shortfalls == 1 ? "" : "s",
                     smoke ? " (smoke run: timings too short to judge, not failing)" : "");
    if (misses > 0)
        std::fprintf(stderr, "%d goal%s missed%s\n", misses, misses == 1 ? "" : "s",
                     smoke ? " (smoke run: timings too short to judge, not failing)" : "");
    if (!reporter.errors.empty()) return 1;
    return (shortfalls > 0 || misses > 0) && !smoke ? 1 : 0;
}
