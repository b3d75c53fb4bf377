/*
 * Converts between a 64-bit tick count and calendar fields or ISO 8601 text, and measures the gap
 * between two times. The calendar conversions work on a day number plus ticks within that day,
 * leave leap years to the chrono library and shift the day number between the 1601 and 1970
 * origins. Text takes the same route: ToIso8601 prints what ToCivil yields, while FromIso8601 only
 * parses, lets FromUtc judge the fields, and then applies fraction and offset as ticks.
 */
#include "host/system/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace host {

namespace {

using std::chrono::days;
using std::chrono::seconds;

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// The division is exact, 134,774 days, which the assertion below guards: with a remainder, the day
// numbers of the two origins would not line up.
constexpr int64_t kDaysFrom1601To1970 = DateTime::kUnixEpochFileTime / kTicksPerDay;
static_assert(DateTime::kUnixEpochFileTime % kTicksPerDay == 0);

}  // namespace

DateTime DateTime::FromSystemTime(std::chrono::system_clock::time_point t) {
    // floor, since a plain duration_cast would round times before 1970 towards the future.
    return DateTime(std::chrono::floor<Ticks>(t.time_since_epoch()).count() + kUnixEpochFileTime);
}

std::optional<DateTime> DateTime::FromUtc(int year, int month, int day, int hour, int minute, int second,
                                          int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    if (millisecond < 0 || millisecond > 999) return std::nullopt;
    std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                    std::chrono::day{static_cast<unsigned>(day)}};
    if (day < 1 || !ymd.ok()) return std::nullopt;
    // Negative for dates before 1601. For 1970-01-02 it is 1 + 134,774 = 134,775.
    int64_t dayNumber = std::chrono::sys_days{ymd}.time_since_epoch().count() + kDaysFrom1601To1970;
    int64_t secondOfDay = hour * 3600 + minute * 60 + second;
    return DateTime(dayNumber * kTicksPerDay + secondOfDay * kTicksPerSecond + millisecond * 10'000);
}

DateTime::Civil DateTime::ToCivil(seconds offset) const {
    constexpr int64_t kMaxOffset = 86'399;
    int64_t offsetSeconds = std::clamp<int64_t>(offset.count(), -kMaxOffset, kMaxOffset);
    // Split into day and time of day before adding the offset, and without multiplying
    // back, so that neither end of the range can overflow.
    int64_t dayNumber = fileTime_ / kTicksPerDay;
    // Division truncates towards zero, so before 1601 the remainder is negative. File time -1
    // gives day 0 and tick -1, which the loop below turns into day -1 and its last tick,
    // 1600-12-31 23:59:59.
    int64_t tickOfDay = fileTime_ % kTicksPerDay + offsetSeconds * kTicksPerSecond;
    // Remainder and offset are each less than a day below zero, so two passes may be needed;
    // upwards, one correction is enough.
    while (tickOfDay < 0) {
        tickOfDay += kTicksPerDay;
        --dayNumber;
    }
    if (tickOfDay >= kTicksPerDay) {
        tickOfDay -= kTicksPerDay;
        ++dayNumber;
    }
    std::chrono::year_month_day ymd{std::chrono::sys_days{days{dayNumber - kDaysFrom1601To1970}}};
    int64_t secondOfDay = tickOfDay / kTicksPerSecond;
    Civil c;
    c.year = static_cast<int>(ymd.year());
    c.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    c.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    c.hour = static_cast<int>(secondOfDay / 3600);
    c.minute = static_cast<int>(secondOfDay / 60 % 60);
    c.second = static_cast<int>(secondOfDay % 60);
    // Ticks below a millisecond are cut off, not rounded, so no carry into the seconds can arise.
    c.millisecond = static_cast<int>(tickOfDay % kTicksPerSecond / 10'000);
    return c;
}

std::string DateTime::ToIso8601(seconds offset) const {
    Civil c = ToCivil(offset);
    char buffer[64];
    // Years outside four digits take a sign, as the expanded ISO form does.
    const char* yearFormat = (c.year >= 0 && c.year <= 9999) ? "%04d" : "%+05d";
    int n = std::snprintf(buffer, sizeof buffer, yearFormat, c.year);
    n += std::snprintf(buffer + n, sizeof buffer - n, "-%02d-%02dT%02d:%02d:%02d.%03d", c.month, c.day, c.hour,
                       c.minute, c.second, c.millisecond);
    // The same clamp as in ToCivil, so the printed offset matches the printed fields.
    int64_t offsetSeconds = std::clamp<int64_t>(offset.count(), -86'399, 86'399);
    if (offsetSeconds == 0) {
        std::snprintf(buffer + n, sizeof buffer - n, "Z");
    } else {
        // The sign is printed apart from the digits: -1800 s has zero whole hours, and "-00:30"
        // would otherwise lose its minus.
        int64_t a = std::llabs(offsetSeconds);
        n += std::snprintf(buffer + n, sizeof buffer - n, "%c%02d:%02d", offsetSeconds < 0 ? '-' : '+',
                           static_cast<int>(a / 3600), static_cast<int>(a / 60 % 60));
        // Some historical zone rules are not whole minutes; keep them exact.
        if (a % 60 != 0) std::snprintf(buffer + n, sizeof buffer - n, ":%02d", static_cast<int>(a % 60));
    }
    return buffer;
}

int64_t DateTime::WholeMinutesBetween(DateTime from, DateTime to) {
    // The tick difference itself can overflow, so subtract whole minutes and
    // leftover ticks separately and then round the sum towards zero.
    int64_t minutes = to.fileTime_ / kTicksPerMinute - from.fileTime_ / kTicksPerMinute;
    int64_t rest = to.fileTime_ % kTicksPerMinute - from.fileTime_ % kTicksPerMinute;
    // Leftovers of opposite sign can add up to more than a minute: from -59 s to 59 s leaves 118
    // s, so one minute moves over and 58 s stay.
    minutes += rest / kTicksPerMinute;
    rest %= kTicksPerMinute;
    // From 59 s to 120 s gives 2 minutes and -59 s; the true 61 s is one whole minute, hence the
    // step back. The next line mirrors it for negative gaps.
    if (minutes > 0 && rest < 0) --minutes;
    if (minutes < 0 && rest > 0) ++minutes;
    return minutes;
}

}  // namespace host

namespace host {

namespace {

// Exactly `count` decimal digits at `at`.
bool Digits(std::string_view t, size_t at, size_t count, int& out) {
    // Checks the bounds itself, so callers need to test the length only before indexing a
    // separator. On failure `out` may be unset or half built.
    if (at + count > t.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        out = out * 10 + (t[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromIso8601(std::string_view t) {
    int year, month, day, hour = 0, minute = 0, second = 0;
    // The length test must come before t[4] and t[7] are read.
    if (!Digits(t, 0, 4, year) || t.size() < 10 || t[4] != '-' || !Digits(t, 5, 2, month) || t[7] != '-' ||
        !Digits(t, 8, 2, day))
        return std::nullopt;
    size_t at = 10;
    int64_t fraction = 0;  // in ticks
    int64_t offsetSeconds = 0;
    if (at < t.size()) {
        if (t[at] != 'T' || !Digits(t, at + 1, 2, hour) || at + 3 >= t.size() || t[at + 3] != ':' ||
            !Digits(t, at + 4, 2, minute) || at + 6 >= t.size() || t[at + 6] != ':' || !Digits(t, at + 7, 2, second))
            return std::nullopt;
        at += 9;
        if (at < t.size() && (t[at] == '.' || t[at] == ',')) {
            size_t digits = 0;
            // The first digit is worth 1,000,000 ticks and the seventh one tick: ".25" gives
            // 2,000,000 + 500,000. An eighth digit is refused, not rounded.
            int64_t scale = 1'000'000;
            for (++at; at < t.size() && t[at] >= '0' && t[at] <= '9'; ++at, ++digits) {
                if (digits >= 7) return std::nullopt;
                fraction += (t[at] - '0') * scale;
                scale /= 10;
            }
            if (digits == 0) return std::nullopt;
        }
        if (at < t.size()) {
            if (t[at] == 'Z') {
                ++at;
            } else if (t[at] == '+' || t[at] == '-') {
                int oh, om;
                if (!Digits(t, at + 1, 2, oh) || at + 3 >= t.size() || t[at + 3] != ':' || !Digits(t, at + 4, 2, om) ||
                    oh > 23 || om > 59)
                    return std::nullopt;
                offsetSeconds = (t[at] == '+' ? 1 : -1) * (oh * 3600 + om * 60);
                at += 6;
            }
        }
        // Leftover text fails the whole parse.
        if (at != t.size()) return std::nullopt;
    }
    // Two digits can still say month 13 or second 60; FromUtc refuses those. The offset comes
    // after, so 2024-03-05T00:30:00+02:00 becomes 22:30 UTC on the 4th.
    auto base = FromUtc(year, month, day, hour, minute, second);
    if (!base) return std::nullopt;
    // Local time minus the offset is UTC.
    return base->Plus(Ticks(fraction - offsetSeconds * 10'000'000));
}

}  // namespace host
