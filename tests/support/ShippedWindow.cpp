#include "tests/support/ShippedWindow.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/FightHelpers.h"

namespace testing_support {

::testing::AssertionResult ShippedWindow::Open(int width, int height) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    QuietWaves(game);
    if (!game.Load()) return ::testing::AssertionFailure() << "the shipped game does not load";
    game.Run(1);
    std::vector<std::string> errors;
    if (!host::WindowContent::Load(game.ContentDir().string(), content, errors))
        return ::testing::AssertionFailure() << "window.json: " << (errors.empty() ? "" : errors.front());
    content.windowWidth = width;
    content.windowHeight = height;
    std::string error;
    if (window.Open(content, game.ContentDir().string(), false, error) != platform::GameWindow::Opened::Yes)
        return ::testing::AssertionFailure() << "no window: " << error;
    return ::testing::AssertionSuccess();
}

}  // namespace testing_support
