// Entry point of the benchmark binary. Besides the usual Google Benchmark
// flags it takes --smoke, a very short run of everything for CI, and it ends
// with a speed-up summary: a benchmark named ".../ours" is compared with each
// sibling of the same prefix (".../box2d", ...), as that sibling's time over
// ours. If the ours run sets the counter "min_speedup", a full run fails when
// the speed-up falls short; a smoke run is too short to judge and only warns.
// Then every figure that has a goal is printed beside it: a run that sets the
// counter "X_goal" asks for its counter "X" to be at most that. A run that
// sets "growth_base" and "growth_goal" asks for its median ("median_ms") to
// be at most growth_goal times that of the sibling whose argument is
// growth_base (".../4000/..." against ".../1000/..."). A missed goal fails a
// full run and only warns in a smoke run, like a short speed-up.
// Any benchmark that reports an error fails the run, smoke or not.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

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
                std::printf("\nSpeed-up (their CPU time / ours):\n");
                header = true;
            }
            const double oursSec = ToSeconds(mine.cpu, mine.unit);
            const double theirsSec = ToSeconds(theirs.cpu, theirs.unit);
            const double ratio = oursSec > 0.0 ? theirsSec / oursSec : 0.0;
            const bool shortfall = mine.minSpeedup > 0.0 && ratio < mine.minSpeedup;
            shortfalls += shortfall;
            std::printf("  %-40s %-8s %9.3f ms vs %9.3f ms  x%6.2f%s\n", prefix.substr(0, prefix.size() - 1).c_str(),
                        other.substr(prefix.size()).c_str(), theirsSec * 1e3, oursSec * 1e3, ratio,
                        shortfall ? "  BELOW REQUIRED" : "");
        }
    }
    return shortfalls;
}

const std::string kGoalSuffix = "_goal";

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

// Returns the number of goals missed.
int PrintGoals(const std::map<std::string, Timing>& timings) {
    int misses = 0;
    bool header = false;
    auto print = [&](const std::string& name, const std::string& figure, bool known, double value, double goal) {
        if (!header) {
            std::printf("\nGoals (each figure at most its goal):\n");
            header = true;
        }
        const bool miss = !known || value > goal;
        misses += miss;
        if (known)
            std::printf("  %-36s %-24s %10.4g   goal %-8.4g %s\n", name.c_str(), figure.c_str(), value, goal,
                        miss ? "MISSED" : "ok");
        else
            std::printf("  %-36s %-24s %10s   goal %-8.4g MISSED\n", name.c_str(), figure.c_str(), "none", goal);
    };
    for (const auto& [name, t] : timings) {
        for (const auto& [key, goal] : t.counters) {
            if (!EndsWith(key, kGoalSuffix) || key == "growth_goal") continue;
            const std::string figure = key.substr(0, key.size() - kGoalSuffix.size());
            auto it = t.counters.find(figure);
            print(name, figure, it != t.counters.end(), it != t.counters.end() ? it->second : 0.0, goal);
        }
        auto base = t.counters.find("growth_base");
        auto goal = t.counters.find("growth_goal");
        if (base == t.counters.end() || goal == t.counters.end()) continue;
        const std::string arg = std::to_string(static_cast<long long>(base->second));
        const std::string baseName = WithArgument(name, arg);
        auto other = timings.find(baseName);
        auto mine = t.counters.find("median_ms");
        bool known = other != timings.end() && mine != t.counters.end() && other->second.counters.count("median_ms") &&
                     other->second.counters.at("median_ms") > 0.0;
        double growth = known ? mine->second / other->second.counters.at("median_ms") : 0.0;
        print(name, "growth (median vs " + arg + ")", known, growth, goal->second);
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
