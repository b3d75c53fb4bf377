#pragma once
// The plays the mix leaves unheard (a clip at its cap, no free channel),
// counted by clip and told at most once a second: a crowded battle's sound
// is accounted for in the log without a line for every shot. Pure
// bookkeeping on the caller's clock, so it is tested without sound.
#include <cstdint>
#include <limits>
#include <map>
#include <string>

namespace host {

class DroppedPlays {
public:
    // The least time between two lines, in seconds.
    static constexpr double kReportSeconds = 1.0;

    void Drop(const std::string& clip);
    // The line to log at `now`, when plays were dropped since the last line
    // and that line is at least kReportSeconds old; empty otherwise. What it
    // tells is counted afresh from then on.
    std::string Report(double now);
    // Every play dropped so far, told or not.
    uint64_t Total() const { return total_; }

private:
    std::map<std::string, uint64_t> pending_;  // by clip, in name order for a stable line
    double lastReport_ = -std::numeric_limits<double>::infinity();
    uint64_t total_ = 0;
};

}  // namespace host
