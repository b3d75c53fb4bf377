#pragma once
// What the page may ask of the game (its tests, mostly): where a button is
// drawn, by the object path the action files use. The page's calls come with
// no context, so the window that drew last is kept here, from its frame's
// drawing until it closes. And what the game asks of the page: its canvas's
// size.
#include "platform/OutputView.h"

namespace host {
class Scene;
}

namespace platform {

class GameWindow;

class WebPage {
public:
    static void Drawn(const GameWindow& window, host::Scene& scene);
    static void Closed(const GameWindow& window);
    // The canvas as the page lays it out now: its CSS box at the device
    // pixel ratio.
    static OutputView Canvas(int logicalWidth, int logicalHeight);
};

}  // namespace platform
