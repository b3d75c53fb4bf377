// The pointer test against a screen box.
#include <gtest/gtest.h>

#include "game/Util/CommonLogic.h"
#include "host/ui/Pointer.h"
#include "tests/support/TestGame.h"

namespace {

using Game::Util::CommonLogic;

// The y axis points up, so the upper-left corner has the larger y: the first box spans x 100 to
// 300 and y 200 to 500, edges included. Swapped corners are not put in order; with left 300 and
// right 100 no x can satisfy both bounds.
TEST(CommonLogic, MouseOnCanvasHoldsTheBoxWithItsEdgesAndNothingOfABackwardBox) {
    struct Case {
        host::Vec2 upperLeft, lowerRight, pointer;
        bool inside;
    };
    const Case cases[] = {
        {{100, 500}, {300, 200}, {200, 300}, true},
        {{100, 500}, {300, 200}, {100, 500}, true},   // the upper-left corner
        {{100, 500}, {300, 200}, {300, 200}, true},   // the lower-right corner
        {{100, 500}, {300, 200}, {99.5f, 300}, false},
        {{100, 500}, {300, 200}, {200, 500.5f}, false},
        {{100, 500}, {300, 200}, {200, 199.5f}, false},
        {{150, 500}, {150, 200}, {150, 300}, true},   // a box of no width
        {{300, 500}, {100, 200}, {200, 300}, false},  // left and right swapped
        {{100, 200}, {300, 500}, {200, 300}, false},  // top and bottom swapped
    };
    // MouseOnCanvas is given only the box and reads the position from the running game's pointer,
    // so a game must be loaded first.
    testing_support::TestGame game;
    ASSERT_TRUE(game.Load());
    auto& pointer = game.Scene().Service<host::Pointer>();
    for (const Case& c : cases) {
        pointer.SetPosition(c.pointer);
        EXPECT_EQ(CommonLogic::MouseOnCanvas(c.upperLeft, c.lowerRight), c.inside)
            << "pointer " << c.pointer.x << "," << c.pointer.y;
    }
}

// No game is created here, so there is no pointer to read, and the answer is false even for a
// large box.
TEST(CommonLogic, MouseOnCanvasHoldsNothingWithoutAGame) {
    EXPECT_FALSE(CommonLogic::MouseOnCanvas({0, 1000}, {1000, 0}));
}

}  // namespace
