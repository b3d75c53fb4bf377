#pragma once
// A point in time, in UTC, counted in 100-nanosecond ticks since 1601-01-01.
// That origin and unit are those of "file time", the integer saves store, so
// a stored value converts back exactly and any 64-bit value is a valid time.
#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace host {

class DateTime {
public:
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

    // The calendar fields of a time as seen at some offset from UTC.
    struct Civil {
        int year = 1601, month = 1, day = 1;
        int hour = 0, minute = 0, second = 0, millisecond = 0;
        bool operator==(const Civil&) const = default;
    };

    // Ticks between 1601-01-01 and 1970-01-01, both UTC.
    static constexpr int64_t kUnixEpochFileTime = 116'444'736'000'000'000;

    constexpr DateTime() = default;

    static constexpr DateTime FromFileTime(int64_t fileTime) { return DateTime(fileTime); }
    constexpr int64_t ToFileTime() const { return fileTime_; }

    // Sub-tick parts of the system clock are dropped (rounded towards the past).
    static DateTime FromSystemTime(std::chrono::system_clock::time_point t);
    // Nothing for a date that does not exist (2023-02-29, month 13, hour 24...) or a
    // year outside 1..9999.
    static std::optional<DateTime> FromUtc(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0);

    // `offset` is local time minus UTC, so a local reading passes the clock's offset.
    // No zone is a day or more from UTC, so larger offsets are clamped to just under a day.
    Civil ToCivil(std::chrono::seconds offset = std::chrono::seconds{0}) const;
    // "2024-03-05T07:08:09.123Z", or with "+02:00" instead of "Z" for a non-zero offset,
    // the fields then being the local ones.
    std::string ToIso8601(std::chrono::seconds offset = std::chrono::seconds{0}) const;

    // Reads "2024-03-05T07:08:09Z", with optional fractions of a second (up to
    // seven digits) and "Z", "+hh:mm" or "-hh:mm" for the offset from UTC; no
    // offset means UTC. A date alone ("2024-03-05") is midnight UTC. Nothing for
    // any other text or a date that does not exist.
    static std::optional<DateTime> FromIso8601(std::string_view text);

    // The sum must stay within the 64-bit range (about 29,000 years either side of 1601).
    DateTime Plus(Ticks d) const { return DateTime(fileTime_ + d.count()); }
    // Rounded towards zero, so 119 s apart is one minute either way round; negative
    // when `to` comes before `from`. Exact for any two times, however far apart.
    static int64_t WholeMinutesBetween(DateTime from, DateTime to);

    auto operator<=>(const DateTime&) const = default;

private:
    constexpr explicit DateTime(int64_t fileTime) : fileTime_(fileTime) {}

    int64_t fileTime_ = 0;
};

}  // namespace host
