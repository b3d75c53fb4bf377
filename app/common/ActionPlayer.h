#pragma once
// Plays an action file into a running game: at each action's game time it
// does what the player's hand would, through the same operations the shop
// elements, the fast button and the sound button run.
#include <cstddef>
#include <vector>

#include "app/common/ActionScript.h"
#include "host/scene/Ref.h"

namespace host {
class Log;
class UIButton;
}  // namespace host

namespace app {

class ActionPlayer {
public:
    explicit ActionPlayer(std::vector<Action> actions) : actions_(std::move(actions)) {}

    // Runs, in order, every action not yet run whose time is at most
    // `gameTime`, writing one log line for each. Stops after a quit and
    // returns true; the actions after it never run. A button held down by a
    // press that a panel has come over since is let go (without a click),
    // as a finger under a panel would be.
    bool RunDue(double gameTime, host::Log& log);
    // The actions still waiting for their time.
    size_t Pending() const { return actions_.size() - next_; }

    // Refreshes the stat shop's row of `type` after a purchase made without its button.
    static void ShowStatBought(Game::Data::StatType type);

private:
    void Perform(const Action& action, host::Log& log);
    void LetGoCovered(host::Log& log);

    std::vector<Action> actions_;
    // Buttons held down by a press, until their release.
    std::vector<host::Ref<host::UIButton>> held_;
    size_t next_ = 0;
};

}  // namespace app
