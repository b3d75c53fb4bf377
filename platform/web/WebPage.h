#pragma once
// What the page may ask of the game (its tests, mostly): where a button is
// drawn, by the object path the action files use. The page's calls come with
// no context, so the window that drew last is kept here, from its frame's
// drawing until it closes. And what the page tells the game between frames,
// and what the game asks of the page (its canvas's size): on the desktop
// there is no page, and these say nothing.
#include <optional>
#include <string>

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
    // The scene last drawn is about to go (the game starts again from its
    // files): the page's questions find nothing until the next is drawn.
    static void SceneEnds();

    // The browser's storage of the saves, when it changed since the last
    // call: empty once a write-back landed, else why the saves are not kept.
    static std::optional<std::string> StorageChanged();
    // Whether time the browser held the game's frames back (a hidden tab
    // gets one a second or fewer) is owed to the game.
    static bool OwesHeldBackTime();
    // The game has played `seconds` it was owed; the page says so.
    static void CaughtUp(double seconds);
    // Game seconds played since the page started, for its tests.
    static void Played(double seconds);
    // The canvas as the page lays it out now: its CSS box at the device
    // pixel ratio; none where the game runs with no page (under node).
    static std::optional<OutputView> Canvas(int logicalWidth, int logicalHeight);
};

}  // namespace platform
