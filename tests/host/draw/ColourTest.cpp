/*
 * Pins how ParseHtmlColour turns text into a Colour: one table of texts with the channels they
 * must give, one of texts that must give an empty result. Both tables run in loops, so a message
 * carries the text that failed.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "host/draw/Colour.h"

namespace {

using host::Colour;
using host::ParseHtmlColour;

TEST(HtmlColour, ReadsEachChannelFromItsOwnDigitPair) {
    struct Case {
        std::string_view text;
        Colour expected;
    };
    // A channel is its digit pair over 255: "10" is hex 16, so 16/255. Without a fourth pair alpha
    // is 1.
    const Case cases[] = {
        {"#000000", {0.f, 0.f, 0.f, 1.f}},
        {"#ffffff", {1.f, 1.f, 1.f, 1.f}},
        {"#ff0000", {1.f, 0.f, 0.f, 1.f}},
        {"#00ff00", {0.f, 1.f, 0.f, 1.f}},
        {"#0000ff", {0.f, 0.f, 1.f, 1.f}},
        {"#102030", {16 / 255.f, 32 / 255.f, 48 / 255.f, 1.f}},
        {"#AbCdEf", {0xab / 255.f, 0xcd / 255.f, 0xef / 255.f, 1.f}},
        {"#11223380", {0x11 / 255.f, 0x22 / 255.f, 0x33 / 255.f, 0x80 / 255.f}},
        {"#ffffff00", {1.f, 1.f, 1.f, 0.f}},
        {"#0A0b0C0d", {10 / 255.f, 11 / 255.f, 12 / 255.f, 13 / 255.f}},
    };
    for (const Case& c : cases) {
        auto parsed = ParseHtmlColour(c.text);
        // Must stop here on failure, since the next line dereferences the optional.
        ASSERT_TRUE(parsed.has_value()) << c.text;
        EXPECT_EQ(*parsed, c.expected) << c.text;
    }
}

TEST(HtmlColour, RejectsAnythingButSixOrEightHexDigitsAfterAHash) {
    const std::string_view bad[] = {
        "",           "#",         "#fff",      "#ffff",     "#fffff",     "#fffffff",  "#fffffffff",
        "ffffff",     "fffffff",   "#gggggg",   "#12345g",   "#1234567g",  "# 12345",   "#12345 ",
        " #123456",   "#123456 ",  "#-12345",   "#+12345",   "#0x1234",    "red",       "##123456",
        "#12\x00" "456",
    };
    for (std::string_view text : bad) EXPECT_FALSE(ParseHtmlColour(text).has_value()) << '"' << text << '"';
}

}  // namespace
