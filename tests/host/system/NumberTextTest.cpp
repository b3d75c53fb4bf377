// Numbers as text: one table of values and the texts every build must give
// for them (the browser build runs it too), and, where the C++ library has
// floating-point to_chars and from_chars, agreement with them on a large
// sample of every kind of value.
#include "host/system/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

using host::NumberText;

TEST(NumberText, ShortestTextsOfATableOfDoubles) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {2.0 / 3.0, "0.6666666666666666"},
        {1873.5, "1873.5"},
        {-12.25, "-12.25"},
        {100.0, "100"},
        {123456.0, "123456"},
        {0.001, "0.001"},                 // fixed and scientific as long: fixed
        {0.0001, "1e-04"},               // scientific is shorter
        {0.0025, "0.0025"},
        {1e21, "1e+21"},
        {1e22, "1e+22"},
        {9007199254740993.0, "9007199254740992"},
        // A whole number whose fixed form is as long as its scientific one:
        // its own digits, not the shortest digits padded with zeros.
        {std::ldexp(0x1.4a04168f00f06p+0, 67), "190241253886999592960"},
        // The nearest 16-digit decimal does not read back; the one on the other side does.
        {std::ldexp(1.0, -1017), "7.120236347223045e-307"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::lowest(), "-1.7976931348623157e+308"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::Shortest(c.value), c.text) << c.text;
}

TEST(NumberText, ShortestTextsOfATableOfFloats) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.f, "0"},
        {1.1f, "1.1"},  // not the double expansion 1.100000023841858
        {0.3f, "0.3"},
        {2.5f, "2.5"},
        {120.f, "120"},
        {16777216.f, "16777216"},
        {90962329600.f, "90962329600"},
        {1e10f, "1e+10"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-0.0625f, "-0.0625"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::Shortest(c.value), c.text) << c.text;
}

TEST(NumberText, FixedAndScientificRoundToNearest) {
    const struct {
        double value;
        int decimals;
        const char* fixed;
        const char* scientific;
    } cases[] = {
        {2.5, 2, "2.50", "2.50e+00"},
        {1.2346, 3, "1.235", "1.235e+00"},
        {0.0005, 3, "0.001", "5.000e-04"},  // 0.0005 is a little above 0.0005 as a double
        {9.995, 2, "9.99", "9.99e+00"},      // and 9.995 a little below 9.995
        {-0.0001, 3, "-0.000", "-1.000e-04"},
        {1.5e21, 2, "1500000000000000000000.00", "1.50e+21"},
        {2.5e100, 0, "24999999999999999426237831631133415711171067998103750153249899368299836304519747782581532362037788672", "2e+100"},
        {0.0, 1, "0.0", "0.0e+00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.fixed) << c.fixed;
        EXPECT_EQ(NumberText::Scientific(c.value, c.decimals), c.scientific) << c.scientific;
    }
}

TEST(NumberText, ParseTakesTheWholeTextOrNothing) {
    const struct {
        const char* text;
        double value;
    } good[] = {
        {"0", 0.0},     {"1.5", 1.5},        {"-2", -2.0},   {".5", 0.5},       {"5.", 5.0},
        {"1e3", 1000.}, {"1E-3", 0.001},     {"2.5e+2", 250}, {"007", 7.0},     {"0.1", 0.1},
        {"inf", INFINITY}, {"-Infinity", -INFINITY},
    };
    for (const auto& c : good) {
        double d = -1;
        EXPECT_TRUE(NumberText::Parse(c.text, d)) << c.text;
        EXPECT_EQ(d, c.value) << c.text;
    }
    double nan = 0;
    EXPECT_TRUE(NumberText::Parse("nan", nan));
    EXPECT_TRUE(std::isnan(nan));

    const char* bad[] = {"", "+1", " 1", "1 ", "1e", "1e+", "0x10", "1,5", ".", "-", "--1", "1.2.3", "e5", "1e400",
                         "1e-400", "infinite", "nan(", "1f"};
    for (const char* text : bad) {
        double d = 42;
        EXPECT_FALSE(NumberText::Parse(text, d)) << text;
        EXPECT_EQ(d, 42) << "a refused text leaves the value alone: " << text;
    }
    float f = 0;
    EXPECT_TRUE(NumberText::Parse("3.4e38", f));
    EXPECT_FALSE(NumberText::Parse("3.5e38", f)) << "beyond the largest float";
    EXPECT_FALSE(NumberText::Parse("1e-50", f)) << "below the smallest float";
    EXPECT_TRUE(NumberText::Parse("1e-45", f)) << "the smallest float, not a normal one";
    EXPECT_TRUE(NumberText::Parse("1.1", f));
    EXPECT_EQ(f, 1.1f) << "read as a float, not a double narrowed";
}

#if defined(__cpp_lib_to_chars)
// The library's own conversions, the texts the game wrote before this helper.
template <typename T>
std::string LibraryShortest(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

TEST(NumberText, AgreesWithTheLibrarysToCharsAndFromChars) {
    std::mt19937_64 bits(20261225);
    int checked = 0;
    auto check = [&](double d) {
        const std::string text = NumberText::Shortest(d);
        ASSERT_EQ(text, LibraryShortest(d)) << std::hexfloat << d;
        const float f = static_cast<float>(d);
        ASSERT_EQ(NumberText::Shortest(f), LibraryShortest(f)) << std::hexfloat << f;
        if (std::isfinite(d)) {
            double back = 0;
            ASSERT_TRUE(NumberText::Parse(text, back)) << text;
            ASSERT_EQ(std::memcmp(&back, &d, sizeof d), 0) << text;
        }
        ++checked;
    };
    for (int i = 0; i < 100000; ++i) {
        const uint64_t b = bits();
        double d;
        std::memcpy(&d, &b, sizeof d);
        check(d);                                                               // any bits at all
        check(static_cast<double>(b % 100000000) / 1000.0);                     // amounts of coins
        check(std::ldexp(static_cast<double>(b >> 11), static_cast<int>(b % 80)));  // whole numbers
    }
    for (int e = -1074; e <= 1023; ++e) check(std::ldexp(1.0, e));  // powers of two, where the gaps change
    EXPECT_EQ(checked, 300000 + 2098);

    for (int i = 0; i < 20000; ++i) {
        const uint64_t b = bits();
        double d;
        std::memcpy(&d, &b, sizeof d);
        if (!std::isfinite(d)) continue;
        d = std::fmod(d, 1e30);
        char buf[400];
        auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, 3);
        ASSERT_EQ(NumberText::Fixed(d, 3), std::string(buf, r.ptr));
        r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 2);
        ASSERT_EQ(NumberText::Scientific(d, 2), std::string(buf, r.ptr));
    }
}
#endif

}  // namespace
