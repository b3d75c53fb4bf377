/*
 * Drops gather per clip until a report empties the tally; the total keeps growing.
 */
#include "host/audio/DroppedPlays.h"

namespace host {

void DroppedPlays::Drop(const std::string& clip) {
    ++pending_[clip];
    ++total_;
}

std::string DroppedPlays::Report(double now) {
    // An early return keeps the tally for a later line; lastReport_ starts at minus infinity, so
    // the first never waits.
    if (pending_.empty() || now - lastReport_ < kReportSeconds) return {};
    uint64_t count = 0;
    std::string clips;
    for (const auto& [clip, n] : pending_) {
        count += n;
        clips += (clips.empty() ? "" : ", ") + clip + " " + std::to_string(n);
    }
    pending_.clear();
    lastReport_ = now;
    return "Sound: " + std::to_string(count) + (count == 1 ? " play" : " plays") + " dropped at the mix's caps: " +
           clips;
}

}  // namespace host
