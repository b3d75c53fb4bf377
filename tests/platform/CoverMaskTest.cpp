// The mask of pixels that opaque paint drawn later covers: what is covered
// is exactly what was added, across word boundaries and the output's edges.
#include <gtest/gtest.h>

#include <vector>

#include "platform/CoverMask.h"

namespace {

// Checks platform::CoverMask with a table of cases on an output of 200 by 100 pixels. Each case
// adds its rectangles to a fresh mask, then asks whether another rectangle is covered and, if not,
// which box holds its bare pixels. An empty rectangle counts as covered, and so does the part of
// one that lies outside the output.
struct Case {
    const char* name;
    std::vector<SDL_Rect> added;
    SDL_Rect asked;
    bool covered;
    SDL_Rect bare;  // the uncovered part's box, when not covered
};

TEST(CoverMask, CoversExactlyWhatWasAddedAndBoxesTheRest) {
    // In "two gaps far apart", row 10 is bare throughout and column 90 is bare in rows 11 to 14,
    // so one box, {20, 10, 150, 5}, encloses both.
    const std::vector<Case> cases = {
        {"nothing added", {}, {10, 10, 5, 5}, false, {10, 10, 5, 5}},
        {"one rectangle over it", {{0, 0, 100, 20}}, {10, 5, 30, 10}, true, {}},
        {"its own rectangle", {{60, 3, 10, 4}}, {60, 3, 10, 4}, true, {}},
        {"one column short on the right", {{0, 0, 69, 20}}, {60, 3, 10, 4}, false, {69, 3, 1, 4}},
        {"one row short at the bottom", {{0, 0, 100, 6}}, {60, 3, 10, 4}, false, {60, 6, 10, 1}},
        {"two halves meeting at a word boundary", {{0, 0, 64, 10}, {64, 0, 64, 10}}, {30, 2, 70, 5}, true, {}},
        {"a gap of one pixel at bit 63", {{0, 0, 63, 10}, {64, 0, 64, 10}}, {30, 2, 70, 5}, false, {63, 2, 1, 5}},
        {"a gap of one pixel at bit 64", {{0, 0, 64, 10}, {65, 0, 64, 10}}, {30, 2, 70, 5}, false, {64, 2, 1, 5}},
        {"two gaps far apart", {{0, 0, 200, 10}, {0, 11, 90, 10}, {91, 11, 109, 10}}, {20, 5, 150, 10}, false,
         {20, 10, 150, 5}},
        {"past the output's edges counts only what is inside", {{190, 90, 10, 10}}, {195, 95, 50, 50}, true, {}},
        {"wholly outside the output", {}, {300, 0, 10, 10}, true, {}},
        {"empty", {}, {10, 10, 0, 4}, true, {}},
        {"added past the edges is clipped", {{-10, -10, 30, 30}}, {0, 0, 21, 20}, false, {20, 0, 1, 20}},
    };
    for (const Case& c : cases) {
        platform::CoverMask mask;
        // A width of 200 is three words of 64 bits and 8 bits more, so the last word is only
        // partly used.
        mask.Reset(200, 100);
        for (const SDL_Rect& r : c.added) mask.Add(r);
        EXPECT_EQ(mask.Covers(c.asked), c.covered) << c.name;
        // No case expects -1, so a box left unwritten fails the comparison.
        SDL_Rect bare{-1, -1, -1, -1};
        EXPECT_EQ(mask.Uncovered(c.asked, bare), !c.covered) << c.name;
        if (!c.covered) {
            EXPECT_EQ(bare.x, c.bare.x) << c.name;
            EXPECT_EQ(bare.y, c.bare.y) << c.name;
            EXPECT_EQ(bare.w, c.bare.w) << c.name;
            EXPECT_EQ(bare.h, c.bare.h) << c.name;
        }
    }
}

TEST(CoverMask, ResetForgetsWhatWasCovered) {
    platform::CoverMask mask;
    mask.Reset(100, 100);
    mask.Add({0, 0, 100, 100});
    ASSERT_TRUE(mask.Covers({10, 10, 10, 10}));
    // The same size again, so the clearing can't depend on a change of size.
    mask.Reset(100, 100);
    EXPECT_FALSE(mask.Covers({10, 10, 10, 10}));
}

}  // namespace
