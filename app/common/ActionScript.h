#pragma once
// A text file of timed actions for the headless runner: one per line, game
// seconds first, then what a player's hands would do.
//
//   # a comment; blank lines are ignored
//   2.5  buy-stat AttackLevel
//   10   buy-perk Penetrate
//   12   fast            (the fast button: toggles)
//   14   sound off       (the sound button, pressed only if the sound is on)
//   16   press UI/StatShopButton     (a button, by its object path)
//   16.1 release UI/StatShopButton   (ends the press; a press it ends is a click)
//   17   tap stat:AttackLevel        (press and release at once; stat:TYPE and
//                                     perk:TYPE name the buy button of a shop row)
//   18   buy-mode x10    (the shops' x1 / x10 / MAX switch: x1, x10 or max)
//   19   setting MusicVolume 40      (one setting by name; see GameSettings)
//   19.5 export          (the settings panel's export, to the data folder)
//   19.6 import         (its import: the newest export in the data folder)
//   19.7 reset-progress  (its reset of all progress, as confirmed)
//   19.8 scroll UI/Statistics 3   (a panel too tall for its place, by rows:
//                                   positive shows what lies further down)
//   20   quit
//
// Actions run in the order of their times; lines with the same time keep
// their order in the file.
#include <optional>
#include <string>
#include <vector>

#include "game/Data/Enums.h"

namespace host {
class Scene;
}

namespace app {

struct Action {
    enum class Kind {
        BuyStat, BuyPerk, Fast, Sound, Press, Release, Tap, Quit,
        BuyMode, Setting, Export, Import, ResetProgress, Scroll,
    };
    double time = 0.0;  // game seconds since the start
    Kind kind = Kind::Quit;
    Game::Data::StatType stat = Game::Data::StatType::AttackLevel;
    Game::Data::PerkType perk = Game::Data::PerkType::None;
    bool on = false;  // for Sound
    std::string button;  // for Press, Release and Tap; the panel for Scroll
    double rows = 0.0;   // for Scroll
    std::string name;    // for Setting (BuyMode: "BuyMode")
    std::string value;   // for Setting and BuyMode
    int line = 0;     // in the file, from 1
    std::string text;  // the line as written, for logs

    bool operator==(const Action&) const = default;
};

class ActionScript {
public:
    // Nothing, with `error` naming the file, the line and what is wrong, for a
    // malformed line; the actions in running order otherwise.
    static std::optional<std::vector<Action>> Parse(const std::string& text, const std::string& fileName,
                                                    std::string& error);
    // Reads a regular file of at most kMaxFileBytes (a pipe or a device is refused, never waited on).
    static std::optional<std::vector<Action>> Load(const std::string& path, std::string& error);
    // Every button named by an object path is a button of `scene`: told at
    // start, with the line, rather than in the log when its time comes.
    static bool CheckButtons(const std::vector<Action>& actions, const host::Scene& scene,
                             const std::string& fileName, std::string& error);

    // Far more than a script of a day's play.
    static constexpr size_t kMaxFileBytes = 4u << 20;
    // More rows than any panel holds; a bigger number is a typing slip.
    static constexpr int kMaxScrollRows = 1000;
};

}  // namespace app
