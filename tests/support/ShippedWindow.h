#pragma once
// The shipped game, its waves quiet, in a window of a given size drawn by
// SDL's software renderer on the dummy video driver: what the tests of the
// drawn screen (text sizes, the wide field) look at.
#include <gtest/gtest.h>

#include "host/content/WindowContent.h"
#include "platform/GameWindow.h"
#include "tests/support/TestGame.h"

namespace testing_support {

struct ShippedWindow {
    TestGame game;
    host::WindowContent content;  // the shipped window.json, at the size opened
    platform::GameWindow window;

    // Loads the game, runs its first frame and opens the window at
    // `width` x `height`; the failure says why.
    ::testing::AssertionResult Open(int width, int height);
};

}  // namespace testing_support
