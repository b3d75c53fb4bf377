/*
 * Checks a time value type and the two clocks that hand it out. A time is a signed count of 100 ns
 * ticks from the start of 1601 UTC, and the tables take that count to calendar fields, ISO text
 * and whole minutes, with both ends of the 64-bit range among the cases. The fixed clock is moved
 * by hand. The system clock is held against the standard one and against zone rules set through
 * TZ, which the whole process shares, so an override must be in place before an offset is asked
 * for.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "host/system/Clock.h"
#include "host/system/DateTime.h"
#include "host/system/FixedClock.h"
#include "host/system/SystemClock.h"

namespace {

using host::DateTime;
using namespace std::chrono_literals;

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Builds a time from fields the test knows to be valid. A refusal is recorded as a failure, but
// the caller still gets a default time and runs on, rather than reading an empty optional.
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    std::optional<DateTime> t = DateTime::FromUtc(y, mo, d, h, mi, s, ms);
    EXPECT_TRUE(t.has_value()) << y << '-' << mo << '-' << d;
    return t.value_or(DateTime{});
}

TEST(DateTime, FileTimeCountsTicksSince1601) {
    struct Case {
        DateTime::Civil civil;
        // In ticks of 100 ns, negative before 1601. A day has 864'000'000'000 of them, and 1970
        // begins 134'774 days after 1601, which gives 116'444'736'000'000'000.
        int64_t fileTime;
    };
    // Expected values were worked out independently of this code.
    const Case cases[] = {
        {{1601, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 1, 0, 0, 0, 0}, 116'444'736'000'000'000},
        {{2000, 1, 1, 0, 0, 0, 0}, 125'911'584'000'000'000},
        {{2024, 2, 29, 12, 34, 56, 789}, 133'536'836'967'890'000},
        {{9999, 12, 31, 23, 59, 59, 999}, 2'650'467'743'999'990'000},
        {{1, 1, 1, 0, 0, 0, 0}, -504'911'232'000'000'000},
    };
    for (const Case& c : cases) {
        const DateTime::Civil& v = c.civil;
        DateTime t = Utc(v.year, v.month, v.day, v.hour, v.minute, v.second, v.millisecond);
        EXPECT_EQ(t.ToFileTime(), c.fileTime) << v.year;
        // The way back can give equal fields only because each case is a whole number of
        // milliseconds, the smallest field compared.
        EXPECT_EQ(DateTime::FromFileTime(c.fileTime).ToCivil(), v) << c.fileTime;
    }
    EXPECT_EQ(Utc(1970, 1, 1).ToFileTime(), DateTime::kUnixEpochFileTime);
}

TEST(DateTime, EverySixtyFourBitFileTimeIsAValidTime) {
    struct Case {
        int64_t fileTime;
        const char* iso;
    };
    // The text is cut to the millisecond towards the past: 9'999 ticks still read as .000, 10'000
    // as .001, and tick -1 falls in the last millisecond of 1600. Years beyond four digits carry a
    // sign.
    const Case cases[] = {
        {kMax, "+30828-09-14T02:48:05.477Z"},
        {kMin, "-27627-04-19T21:11:54.522Z"},
        {-1, "1600-12-31T23:59:59.999Z"},
        {9'999, "1601-01-01T00:00:00.000Z"},
        {10'000, "1601-01-01T00:00:00.001Z"},
    };
    for (const Case& c : cases) {
        DateTime t = DateTime::FromFileTime(c.fileTime);
        EXPECT_EQ(t.ToFileTime(), c.fileTime);
        EXPECT_EQ(t.ToIso8601(), c.iso) << c.fileTime;
    }
    // A local reading at either end must not overflow.
    EXPECT_EQ(DateTime::FromFileTime(kMax).ToIso8601(14h), "+30828-09-14T16:48:05.477+14:00");
    EXPECT_EQ(DateTime::FromFileTime(kMin).ToIso8601(-12h), "-27627-04-19T09:11:54.522-12:00");
}

// Ticks are floored, not truncated as integer division would do: -1 ns belongs to tick -1 and -101
// ns to tick -2, where truncation would give 0 and -1.
TEST(DateTime, FromSystemTimeRoundsTowardsThePast) {
    using std::chrono::system_clock;
    const int64_t epoch = DateTime::kUnixEpochFileTime;
    struct Case {
        std::chrono::nanoseconds sinceUnixEpoch;
        int64_t fileTime;
    };
    const Case cases[] = {
        {0ns, epoch},
        {99ns, epoch},
        {100ns, epoch + 1},
        {250ns, epoch + 2},
        {-1ns, epoch - 1},
        {-100ns, epoch - 1},
        {-101ns, epoch - 2},
        {1us, epoch + 10},
        {-1us, epoch - 10},
        {-1500ns, epoch - 15},
        {1s, epoch + 10'000'000},
    };
    for (const Case& c : cases) {
        // Some C++ libraries' system clock counts whole microseconds.
        if (c.sinceUnixEpoch % system_clock::duration(1) != 0ns) continue;
        // Exact for what the check above lets through. Without that check, a clock of whole
        // microseconds would turn 250 ns into 0 and miss the expected two ticks.
        system_clock::time_point t{std::chrono::duration_cast<system_clock::duration>(c.sinceUnixEpoch)};
        EXPECT_EQ(DateTime::FromSystemTime(t).ToFileTime(), c.fileTime) << c.sinceUnixEpoch.count() << " ns";
    }
}

TEST(DateTime, FromUtcRefusesDatesThatDoNotExist) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
    };
    // Each row breaks one rule. 1900 is divisible by 100 but not by 400, so it has no 29 February;
    // second 60 is refused even though leap seconds exist; and years 0 and 10000 lie just outside
    // the accepted range.
    const Case bad[] = {
        {2023, 2, 29, 0, 0, 0, 0},  {1900, 2, 29, 0, 0, 0, 0},  {2024, 4, 31, 0, 0, 0, 0},
        {2024, 1, 32, 0, 0, 0, 0},  {2024, 1, 0, 0, 0, 0, 0},   {2024, 0, 1, 0, 0, 0, 0},
        {2024, 13, 1, 0, 0, 0, 0},  {2024, 1, -1, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0, 0},
        {2024, 1, 1, -1, 0, 0, 0},  {2024, 1, 1, 0, 60, 0, 0},  {2024, 1, 1, 0, 0, 60, 0},
        {2024, 1, 1, 0, 0, 0, 1000}, {2024, 1, 1, 0, 0, 0, -1}, {0, 1, 1, 0, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0, 0},
    };
    for (const Case& c : bad)
        EXPECT_FALSE(DateTime::FromUtc(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms).has_value())
            << c.y << '-' << c.mo << '-' << c.d << ' ' << c.h << ':' << c.mi << ':' << c.s << '.' << c.ms;
    // Divisible by 400, so 2000 keeps the leap day that 1900 lacks.
    EXPECT_TRUE(DateTime::FromUtc(2000, 2, 29).has_value());
    EXPECT_TRUE(DateTime::FromUtc(2024, 12, 31, 23, 59, 59, 999).has_value());
}

TEST(DateTime, Iso8601ShowsLocalFieldsAndTheOffset) {
    struct Case {
        DateTime t;
        // Added to UTC to get the local fields, so east is positive.
        std::chrono::seconds offset;
        const char* iso;
    };
    // The offset can carry the fields over a day, month or year: noon on 31 December at +14 h
    // reads 02:00 on 1 January. Seconds appear in the offset's text when it has any, and 9'999'999
    // ticks show as .999 instead of rounding up to the next second.
    const Case cases[] = {
        {Utc(2024, 3, 5, 7, 8, 9, 123), 0s, "2024-03-05T07:08:09.123Z"},
        {Utc(2024, 3, 5, 7, 8, 9, 123), 2h, "2024-03-05T09:08:09.123+02:00"},
        {Utc(2024, 3, 5, 2, 0, 0), -5h - 30min, "2024-03-04T20:30:00.000-05:30"},
        {Utc(2024, 3, 5, 0, 0, 0), 5h + 45min, "2024-03-05T05:45:00.000+05:45"},
        {Utc(2023, 12, 31, 12, 0, 0), 14h, "2024-01-01T02:00:00.000+14:00"},
        {Utc(2024, 3, 1, 0, 0, 0), -1s, "2024-02-29T23:59:59.000-00:00:01"},
        {Utc(1912, 1, 1, 12, 0, 0), -(25min + 21s), "1912-01-01T11:34:39.000-00:25:21"},
        {Utc(2024, 1, 1).Plus(DateTime::Ticks{9'999'999}), 0s, "2024-01-01T00:00:00.999Z"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.t.ToIso8601(c.offset), c.iso);
}

TEST(DateTime, ReadsIso8601WithAnyOffsetAndRefusesEverythingElse) {
    const DateTime t = *DateTime::FromUtc(2024, 3, 5, 7, 8, 9);
    struct Good {
        const char* text;
        // The UTC time the text stands for. An offset is taken off, so 09:08:09+02:00 and
        // 02:38:09-04:30 both mean 07:08:09, and text without a zone counts as UTC. The seventh
        // digit of a fraction is one tick.
        DateTime is;
    } good[] = {
        {"2024-03-05T07:08:09Z", t},
        {"2024-03-05T07:08:09", t},
        {"2024-03-05T09:08:09+02:00", t},
        {"2024-03-05T02:38:09-04:30", t},
        {"2024-03-05T07:08:09.5Z", t.Plus(500ms)},
        {"2024-03-05T07:08:09.1234567Z", t.Plus(DateTime::Ticks(1234567))},
        {"2024-03-05", *DateTime::FromUtc(2024, 3, 5)},
        {"2024-02-29T00:00:00Z", *DateTime::FromUtc(2024, 2, 29)},
    };
    for (const Good& g : good) {
        SCOPED_TRACE(g.text);
        auto read = DateTime::FromIso8601(g.text);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->ToFileTime(), g.is.ToFileTime());
    }
    // Near misses: single digits where two belong, a space for the T, hour 24, a fraction of no
    // digits or of eight, a cut-off offset, a time without seconds, and text after the end.
    for (const char* bad : {"", "yesterday", "2024-3-5", "2024-03-05T7:08:09Z", "2024-03-05 07:08:09",
                            "2023-02-29T00:00:00Z", "2024-13-01", "2024-03-05T24:00:00Z", "2024-03-05T07:08:09.Z",
                            "2024-03-05T07:08:09.12345678Z", "2024-03-05T07:08:09+2", "2024-03-05T07:08:09Zjunk",
                            "2024-03-05T07:08"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DateTime::FromIso8601(bad));
    }
}

// A minute is 600'000'000 ticks and the rest is dropped towards zero. Swapping the two times may
// only flip the sign, which flooring would break: one second apart would give 0 one way and -1 the
// other.
TEST(DateTime, WholeMinutesBetweenRoundsTowardsZero) {
    const DateTime base = Utc(2024, 6, 1, 12, 0, 0);
    struct Case {
        DateTime::Ticks later;
        int64_t minutes;
    };
    const Case cases[] = {
        {0s, 0},
        {59s + 999ms, 0},
        {DateTime::Ticks{599'999'999}, 0},
        {60s, 1},
        {119s, 1},
        {120s, 2},
        {24h, 1440},
        {-1s, 0},
        {-60s, -1},
        {-119s, -1},
        {-121s, -2},
    };
    for (const Case& c : cases) {
        DateTime other = base.Plus(c.later);
        EXPECT_EQ(DateTime::WholeMinutesBetween(base, other), c.minutes) << c.later.count();
        EXPECT_EQ(DateTime::WholeMinutesBetween(other, base), -c.minutes) << c.later.count();
    }
    // Times on either side of a minute boundary of the underlying count, not just of `base`.
    EXPECT_EQ(DateTime::WholeMinutesBetween(base.Plus(59s), base.Plus(61s)), 0);
    // From -1 to 599'999'999 is exactly one minute, and one tick less is none. Dividing each count
    // before subtracting fails here: truncated counts give 0 for both pairs, floored ones give 1
    // for both.
    EXPECT_EQ(DateTime::WholeMinutesBetween(DateTime::FromFileTime(-1), DateTime::FromFileTime(599'999'999)), 1);
    EXPECT_EQ(DateTime::WholeMinutesBetween(DateTime::FromFileTime(-1), DateTime::FromFileTime(599'999'998)), 0);
    // The whole range, whose tick difference does not fit in 64 bits.
    EXPECT_EQ(DateTime::WholeMinutesBetween(DateTime::FromFileTime(kMin), DateTime::FromFileTime(kMax)),
              30'744'573'456);
    // 2^64 - 1 ticks over 600'000'000 is 30'744'573'456 and a remainder, which is dropped in this
    // direction too.
    EXPECT_EQ(DateTime::WholeMinutesBetween(DateTime::FromFileTime(kMax), DateTime::FromFileTime(kMin)),
              -30'744'573'456);
}

TEST(DateTime, OrdersByTime) {
    DateTime earlier = Utc(1999, 12, 31, 23, 59, 59, 999);
    DateTime later = Utc(2000, 1, 1);
    EXPECT_LT(earlier, later);
    EXPECT_EQ(earlier.Plus(1ms), later);
    // Times before 1601 are negative counts, so the comparison has to be signed.
    EXPECT_LT(DateTime::FromFileTime(-1), DateTime::FromFileTime(0));
}

// Code under test sees only the interface.
DateTime::Civil LocalNowThrough(const host::Clock& clock) { return clock.LocalNow(); }

TEST(FixedClock, ShowsTheTimeItIsGivenAndItsLocalReading) {
    host::FixedClock clock(Utc(2024, 12, 31, 22, 30, 0), 2h);
    EXPECT_EQ(clock.Now(), Utc(2024, 12, 31, 22, 30, 0));
    // The parentheses keep the commas of the braced value from being read as further macro
    // arguments.
    EXPECT_EQ((LocalNowThrough(clock)), (DateTime::Civil{2025, 1, 1, 0, 30, 0, 0}));

    clock.Advance(90min);
    EXPECT_EQ(clock.Now(), Utc(2025, 1, 1, 0, 0, 0));
    // Only the reading changes: the moment stays midnight UTC, and eight hours less is 16:00 on
    // the day before.
    clock.SetLocalOffset(-8h);
    EXPECT_EQ(clock.LocalOffset(clock.Now()), -8h);
    EXPECT_EQ((LocalNowThrough(clock)), (DateTime::Civil{2024, 12, 31, 16, 0, 0, 0}));

    clock.Set(Utc(2030, 5, 6));
    EXPECT_EQ(clock.Now(), Utc(2030, 5, 6));
}

// Sets TZ for one test and puts the old value back.
class TimeZoneOverride {
public:
    explicit TimeZoneOverride(const char* tz) {
        // Copied before setenv, because the pointer from getenv may not outlive the change.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    // Overrides may overlap in one test. Locals are destroyed in reverse order, so the later one
    // puts back the earlier one's zone before the earlier one restores what the process had.
    ~TimeZoneOverride() {
        if (old_) {
            ::setenv("TZ", old_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    // Empty when TZ was not set at all, so that it is unset again and not left as an empty string.
    std::optional<std::string> old_;
};

// Two readings cannot be expected to match, so the clock's is held between two of the standard
// clock. Equality is allowed, as all three may fall in one tick.
TEST(SystemClock, NowIsTheSystemTime) {
    host::SystemClock clock;
    DateTime before = DateTime::FromSystemTime(std::chrono::system_clock::now());
    DateTime now = clock.Now();
    DateTime after = DateTime::FromSystemTime(std::chrono::system_clock::now());
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(SystemClock, LocalOffsetFollowsTheZoneRulesAtThatTime) {
    // A rule written out in full, so no zone database is needed.
    TimeZoneOverride tz("EST5EDT,M3.2.0,M11.1.0");
    host::SystemClock clock;
    // The sign in TZ runs the other way: EST5 means five hours behind UTC, so the offset is -5 h.
    EXPECT_EQ(clock.LocalOffset(Utc(2024, 1, 15, 12, 0, 0)), -5h);
    EXPECT_EQ(clock.LocalOffset(Utc(2024, 7, 15, 12, 0, 0)), -4h);
    // Summer time starts at 02:00 local standard time, 07:00 UTC, on 2024-03-10.
    EXPECT_EQ(clock.LocalOffset(Utc(2024, 3, 10, 6, 59, 59, 999)), -5h);
    // One millisecond after the check above, and the first moment of summer time.
    EXPECT_EQ(clock.LocalOffset(Utc(2024, 3, 10, 7, 0, 0)), -4h);

    // The same clock object must follow the new zone, so it cannot keep an offset from when it was
    // made.
    TimeZoneOverride india("IST-5:30");
    EXPECT_EQ(clock.LocalOffset(Utc(2024, 1, 15)), 5h + 30min);
}

// This zone has no summer time, so 5 h 30 min is right at any moment, and only the extreme years
// can upset the lookup.
TEST(SystemClock, LocalOffsetCopesWithEveryTime) {
    TimeZoneOverride tz("IST-5:30");
    host::SystemClock clock;
    for (int64_t fileTime : {kMin, kMin + 1, int64_t{-1}, int64_t{0}, kMax})
        EXPECT_EQ(clock.LocalOffset(DateTime::FromFileTime(fileTime)), 5h + 30min) << fileTime;
}

}  // namespace
