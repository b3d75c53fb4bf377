/*
 * Pins how RichText splits tagged text into runs, each a piece of text with the style in force
 * over it. Most tests are tables of a text and its expected runs, built with the small helpers
 * below and compared by ExpectRuns. Together they fix three rules: styles nest by kind,
 * neighbouring text of equal style forms one run, and whatever is not a valid tag stays in the
 * text. StripTags is held to the same rules.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/draw/RichText.h"

namespace {

using host::Colour;
using host::RichText;
using TextRun = RichText::Run;

constexpr Colour kRed{1.f, 0.f, 0.f, 1.f};
constexpr Colour kGreen{0.f, 1.f, 0.f, 1.f};

// An empty colour or size means that no open tag sets one, which differs from a tag that sets some
// default value.
TextRun Plain(std::string text) { return {std::move(text), std::nullopt, false, std::nullopt}; }
TextRun Coloured(std::string text, Colour c, bool bold = false, std::optional<float> size = std::nullopt) {
    return {std::move(text), c, bold, size};
}
TextRun Bold(std::string text, std::optional<float> size = std::nullopt) {
    return {std::move(text), std::nullopt, true, size};
}
TextRun Sized(std::string text, float size) { return {std::move(text), std::nullopt, false, size}; }

// Writes runs out for failure messages. Colour and size appear only where a run has them, so a
// missing style can be told from a wrong one.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string s;
    for (const TextRun& r : runs) {
        s += "[" + r.text + "|";
        if (r.colour) s += "c=" + std::to_string(r.colour->r) + "," + std::to_string(r.colour->g) + "," +
                           std::to_string(r.colour->b) + "," + std::to_string(r.colour->a);
        if (r.bold) s += " b";
        if (r.size) s += " s=" + std::to_string(*r.size);
        s += "]";
    }
    return s;
}

struct Case {
    std::string text;
    std::vector<TextRun> runs;
};

// Compares whole lists, so the number of runs and where they split matter as much as the text. A
// mismatch does not stop the loop, and the later cases still run.
void ExpectRuns(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        std::vector<TextRun> runs = RichText::Parse(c.text);
        EXPECT_EQ(runs, c.runs) << c.text << "\n  got:  " << Describe(runs) << "\n  want: " << Describe(c.runs);
    }
}

TEST(RichText, TagsStyleTheTextBetweenThem) {
    // An empty pair of tags leaves no trace: "a<b></b>b" is the single run "ab". Likewise two bold
    // pieces side by side merge into one. Tag names are read in either case.
    ExpectRuns({
        {"", {}},
        {"plain", {Plain("plain")}},
        {"<color=#ff0000>-12</color> <b>crit</b> <size=40>!</size>",
         {Coloured("-12", kRed), Plain(" "), Bold("crit"), Plain(" "), Sized("!", 40.f)}},
        {"<color=#FF000080>half</color>", {Coloured("half", {1.f, 0.f, 0.f, 128 / 255.f})}},
        {"<size=12.5>s</size>", {Sized("s", 12.5f)}},
        {"<B>x</b><COLOR=#ff0000>y</Color><Size=9>z</SIZE>", {Bold("x"), Coloured("y", kRed), Sized("z", 9.f)}},
        {"a<b></b>b", {Plain("ab")}},
        {"<b>a</b><b>b</b>", {Bold("ab")}},
    });
}

// Closing a tag returns to the value that was in force before it, so "c" is red again once the
// green is closed. Bold counts its depth too: the first </b> of two leaves "c" bold, and only the
// second ends it.
TEST(RichText, NestedTagsStackAndUnwind) {
    ExpectRuns({
        {"<color=#ff0000>a<color=#00ff00>b</color>c</color>d",
         {Coloured("a", kRed), Coloured("b", kGreen), Coloured("c", kRed), Plain("d")}},
        {"<size=10>a<size=20>b</size>c</size>", {Sized("a", 10.f), Sized("b", 20.f), Sized("c", 10.f)}},
        {"<b>a<b>b</b>c</b>d", {Bold("abc"), Plain("d")}},
        {"<b><color=#ff0000><size=30>all</size></color></b>", {Coloured("all", kRed, true, 30.f)}},
        // Each kind closes on its own, whatever order the tags were opened in.
        {"<b>a<color=#ff0000>b</b>c</color>d", {Bold("a"), Coloured("b", kRed, true), Coloured("c", kRed),
                                                 Plain("d")}},
        // A tag left open lasts to the end.
        {"<b>open <size=8>ended", {Bold("open "), Bold("ended", 8.f)}},
    });
}

// A tag with a bad value is not dropped but shown with its brackets, and it opens nothing. A tag
// cannot contain another '<': in "<color=#ff0000<b>>x" the first part is plain text, <b> is a real
// tag, and the second '>' is bold text.
TEST(RichText, AnythingThatIsNotAKnownTagStaysAsWritten) {
    ExpectRuns({
        {"1 < 2 > 0", {Plain("1 < 2 > 0")}},
        {"<i>x</i>", {Plain("<i>x</i>")}},
        {"<color=red>x</color>", {Plain("<color=red>x</color>")}},
        {"<color=#f00>x", {Plain("<color=#f00>x")}},
        {"<color=>x", {Plain("<color=>x")}},
        {"<color>x", {Plain("<color>x")}},
        {"<size=abc>x", {Plain("<size=abc>x")}},
        {"<size=0>x", {Plain("<size=0>x")}},
        {"<size=-3>x", {Plain("<size=-3>x")}},
        {"<size=1e9>x", {Plain("<size=1e9>x")}},
        {"<size=.5>x<size=5.>y", {Plain("<size=.5>x<size=5.>y")}},
        {"<size= 4>x", {Plain("<size= 4>x")}},
        {"<size=4px>x", {Plain("<size=4px>x")}},
        {"<b=1>x", {Plain("<b=1>x")}},
        {"</b=1>x", {Plain("</b=1>x")}},
        {"<bold>x", {Plain("<bold>x")}},
        {"<b", {Plain("<b")}},
        {"<", {Plain("<")}},
        {"<>", {Plain("<>")}},
        {"</>", {Plain("</>")}},
        // A closing tag with nothing of its kind open.
        {"x</b>y</color></size>", {Plain("x</b>y</color></size>")}},
        {"<b>x</b></b>", {Bold("x"), Plain("</b>")}},
        // A stray '<' does not hide a real tag straight after it.
        {"<<b>x</b>", {Plain("<"), Bold("x")}},
        {"<size=<b>x", {Plain("<size="), Bold("x")}},
        {"<color=#ff0000<b>>x", {Plain("<color=#ff0000"), Bold(">x")}},
    });
}

// Only valid tags disappear. An unmatched closing tag, an unknown name or a bad size is shown to
// the reader, so it stays in the stripped text too.
TEST(RichText, StripTagsKeepsOnlyWhatIsShown) {
    const std::pair<const char*, const char*> cases[] = {
        {"<color=#ff0000>-12</color> <b>crit</b> <size=40>!</size>", "-12 crit !"},
        {"<b>a<color=#00ff00>b</b>c</color>", "abc"},
        {"x</b><i>y</i><size=q>", "x</b><i>y</i><size=q>"},
        {"", ""},
    };
    for (const auto& [text, plain] : cases) EXPECT_EQ(RichText::StripTags(text), plain) << text;
}

TEST(RichText, HostileInputIsHandled) {
    // Many stray '<' with no '>': a scan from each one to the end would take seconds here.
    std::string text(200'000, '<');
    text += "<b>end</b>";
    std::vector<TextRun> runs = RichText::Parse(text);
    // The stray brackets must merge into one run rather than make one each. The count is asserted
    // first, because the lines below index into the list.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], Plain(std::string(200'000, '<')));
    EXPECT_EQ(runs[1], Bold("end"));

    std::string deep;
    // Sizes start at 1 because <size=0> is not a tag and would stay as text. The tags are never
    // closed, so "x" takes the innermost size, 10,000.
    for (int i = 0; i < 10'000; ++i) deep += "<size=" + std::to_string(i + 1) + ">";
    deep += "x";
    runs = RichText::Parse(deep);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], Sized("x", 10'000.f));

    // Text cut off inside a tag, at every length.
    const std::string full = "<color=#ff0000>r</color><size=12>s</size>";
    // Half a tag is kept as text, so stripping may shorten the input but never lengthen it. The
    // range takes in both the empty text and the whole one.
    for (size_t n = 0; n <= full.size(); ++n) EXPECT_LE(RichText::StripTags(full.substr(0, n)).size(), n);
}

}  // namespace
