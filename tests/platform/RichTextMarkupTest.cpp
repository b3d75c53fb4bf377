/*
 * Sends label markup through Normalise and compares the text that comes back, then hands such text
 * to host::RichText::Parse to see which colour and size reach each run. The table cases cover the
 * rewriting alone, the second test both steps together, and the last looks up colour names
 * directly.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "host/draw/RichText.h"
#include "platform/RichTextMarkup.h"

namespace {

using platform::RichTextMarkup;

struct MarkupCase {
    const char* in;
    const char* out;
};
// googletest finds this through the argument's namespace and shows a failing case by its markup;
// without it the two pointers would be dumped as bytes.
void PrintTo(const MarkupCase& c, std::ostream* os) { *os << c.in; }

class Normalise : public ::testing::TestWithParam<MarkupCase> {};

// Base size 30 for the percentages.
TEST_P(Normalise, RewritesNamesAndPercentagesAndKeepsTheRest) {
    EXPECT_EQ(RichTextMarkup::Normalise(GetParam().in, 30.f), GetParam().out);
}

// A percentage becomes that share of the base with two decimals: 120% of 30 gives 36.00 and 50%
// gives 15.00. A negative or missing number leaves the tag untouched.
INSTANTIATE_TEST_SUITE_P(
    Tags, Normalise,
    ::testing::Values(
        MarkupCase{"Count\n5   <color=green>6</color>", "Count\n5   <color=#00ff00>6</color>"},
        MarkupCase{"<COLOR=Yellow>MAX</color>", "<color=#ffff00>MAX</color>"},
        MarkupCase{"<size=120%><color=#C41E3A>3</color></size> / 50", "<size=36.00><color=#C41E3A>3</color></size> / 50"},
        MarkupCase{"<size=50%>a</size>", "<size=15.00>a</size>"},
        MarkupCase{"<color=teal>x</color>", "<color=teal>x</color>"},  // not a name we know: as written
        MarkupCase{"<size=-5%>x", "<size=-5%>x"},
        MarkupCase{"<size=%>x", "<size=%>x"},
        MarkupCase{"a < b <color=red", "a < b <color=red"},  // unclosed: as written
        MarkupCase{"", ""}));

TEST(RichTextMarkup, TheGamesLabelsParseIntoColouredAndSizedRuns) {
    auto runs = host::RichText::Parse(RichTextMarkup::Normalise("<size=120%><color=#C41E3A>7</color></size> / 50", 30.f));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "7");
    ASSERT_TRUE(runs[0].colour.has_value());
    // 0xC4 is 196, so red is about 0.769; the tolerance absorbs float rounding.
    EXPECT_NEAR(runs[0].colour->r, 0xC4 / 255.f, 1e-4f);
    ASSERT_TRUE(runs[0].size.has_value());
    EXPECT_FLOAT_EQ(*runs[0].size, 36.f);
    EXPECT_EQ(runs[1].text, " / 50");
    EXPECT_FALSE(runs[1].colour.has_value());

    auto perk = host::RichText::Parse(RichTextMarkup::Normalise("Shock Range\n1   <color=green>2</color>", 30.f));
    ASSERT_EQ(perk.size(), 2u);
    EXPECT_EQ(perk[0].text, "Shock Range\n1   ");
    ASSERT_TRUE(perk[1].colour.has_value());
    EXPECT_EQ(*perk[1].colour, (host::Colour{0.f, 1.f, 0.f, 1.f}));
}

TEST(RichTextMarkup, ColourNamesIgnoreCaseAndUnknownNamesAreNothing) {
    EXPECT_EQ(RichTextMarkup::NamedColour("RED"), (host::Colour{1.f, 0.f, 0.f, 1.f}));
    EXPECT_TRUE(RichTextMarkup::NamedColour("grey").has_value());
    EXPECT_EQ(RichTextMarkup::NamedColour("grey"), RichTextMarkup::NamedColour("gray"));
    EXPECT_FALSE(RichTextMarkup::NamedColour("").has_value());
    EXPECT_FALSE(RichTextMarkup::NamedColour("reddish").has_value());
}

}  // namespace
