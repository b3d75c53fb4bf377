/*
 * Checks how WindowContent is read from JSON, either through Load from a content folder or through
 * Parse from text plus the file name its errors should carry. Each test passes in a new object and
 * an empty error list, then looks at the fields or at the first error. Refusals go through one
 * parameterised test fed by a table, so another bad input needs only another row.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/content/WindowContent.h"

namespace {

using host::WindowContent;

TEST(WindowContent, TheGamesOwnFileLoads) {
    WindowContent c;
    std::vector<std::string> errors;
    ASSERT_TRUE(WindowContent::Load(IDLE_TEST_CONTENT, c, errors)) << (errors.empty() ? "" : errors[0]);
    EXPECT_FALSE(c.font.empty());
    EXPECT_GT(c.artPixelsPerUnit, 0.f);
    // The fast button is pressed by Space, through its own button.
    ASSERT_TRUE(c.keys.count("Space"));
    EXPECT_EQ(c.keys.at("Space").front(), "UI/FastButton");
}

TEST(WindowContent, DefaultsStandForWhatIsLeftOut) {
    WindowContent c;
    std::vector<std::string> errors;
    ASSERT_TRUE(WindowContent::Parse(R"({"font": "fonts/a.ttf"})", "window.json", c, errors));
    EXPECT_EQ(c.windowWidth, 540);
    EXPECT_EQ(c.windowHeight, 960);
    EXPECT_EQ(c.artFolder, "art");
    EXPECT_TRUE(c.keys.empty());
    EXPECT_EQ(c.FontPath("/game/content"), "/game/content/fonts/a.ttf");
    // An absolute font path comes back unchanged; the content folder is put in front of a relative
    // one only.
    c.font = "/usr/share/x.ttf";
    EXPECT_EQ(c.FontPath("/game/content"), "/usr/share/x.ttf");
}

struct BadCase {
    const char* json;
    const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// It makes a failing row show its JSON.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.json; }

class BadWindowContent : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadWindowContent, IsRefusedNamingFileAndField) {
    WindowContent c;
    std::vector<std::string> errors;
    EXPECT_FALSE(WindowContent::Parse(GetParam().json, "content/window.json", c, errors));
    ASSERT_FALSE(errors.empty());
    // The message is searched for as a part of the first error, so a row may give the whole text
    // or just the field.
    EXPECT_NE(errors[0].find(GetParam().message), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BadWindowContent,
    ::testing::Values(BadCase{"{}", "content/window.json: field 'font': is missing"},
                      BadCase{"[1]", "content/window.json: not a JSON object"},
                      BadCase{"{\"font\": \"\"}", "field 'font': must be a non-empty text"},
                      BadCase{R"({"font": "f", "artPixelsPerUnit": 0})", "field 'artPixelsPerUnit'"},
                      BadCase{R"({"font": "f", "windowSize": [540]})", "field 'windowSize'"},
                      BadCase{R"({"font": "f", "windowSize": [0, 960]})", "field 'windowSize'"},
                      BadCase{R"({"font": "f", "clearColour": "green"})", "field 'clearColour'"},
                      BadCase{R"({"font": "f", "keys": {"Space": "UI/FastButton"}})", "field 'keys.Space'"},
                      BadCase{R"({"font": "f", "keys": {"M": []}})", "field 'keys.M'"}));

}  // namespace
