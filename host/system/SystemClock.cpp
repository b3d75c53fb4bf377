#include "host/system/SystemClock.h"

#include <ctime>

namespace host {

DateTime SystemClock::Now() const { return DateTime::FromSystemTime(std::chrono::system_clock::now()); }

std::chrono::seconds SystemClock::LocalOffset(DateTime at) const {
    constexpr int64_t kTicksPerSecond = 10'000'000;
    // Whole seconds first, rounded towards the past, so the epoch shift cannot overflow.
    int64_t ticks = at.ToFileTime();
    int64_t seconds = ticks / kTicksPerSecond - (ticks % kTicksPerSecond < 0 ? 1 : 0);
    auto unixSeconds = static_cast<std::time_t>(seconds - DateTime::kUnixEpochFileTime / kTicksPerSecond);
    std::tm local{};
    if (!localtime_r(&unixSeconds, &local)) return std::chrono::seconds{0};
    return std::chrono::seconds{local.tm_gmtoff};
}

}  // namespace host
