/*
 * Turns the text of an action script into a list of actions in running order, and checks the
 * objects it names against a scene. Load reads the file under a size limit and passes the text to
 * Parse, which goes line by line and gives up at the first bad one. Parse can judge only the shape
 * of an object path; CheckButtons is a separate pass, run once a scene exists, that looks the
 * paths up. Both report a single error with the file, the line number and the line's text.
 */
#include "app/common/ActionScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/OutGame/Settings/GameSettings.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/system/Files.h"
#include "host/system/NumberText.h"
#include "host/ui/UIAnchor.h"
#include "host/ui/UIButton.h"

namespace app {

using Game::Data::PerkType;
using Game::Data::StatType;

namespace {

// Every name of an enumeration, for a message that says what would be accepted.
template <class E>
std::string Names(E any) {
    std::string out;
    for (const auto& e : Game::Data::EnumEntries(any)) {
        // None is left out because Parse refuses it. The test is compiled only for PerkType, since
        // another enumeration's values could not be compared with PerkType::None.
        if constexpr (std::is_same_v<E, PerkType>)
            if (e.value == PerkType::None) continue;
        out += (out.empty() ? "" : ", ") + std::string(e.name);
    }
    return out;
}

// Splits at runs of white space, so a blank line gives an empty list and no returned word is
// empty. There is no quoting: a name or value with a space in it becomes two words.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A line or a word of a file as it is written, for a message: a line of
// megabytes must not make a message of megabytes.
std::string Quoted(const std::string& text) {
    constexpr size_t kMaxQuoted = 80;
    if (text.size() <= kMaxQuoted) return text;
    // A line of 5000 characters is shown as its first 80, followed by "... (5000 characters)".
    return text.substr(0, kMaxQuoted) + "... (" + std::to_string(text.size()) + " characters)";
}

// The finite check also keeps NaN out of the list: NaN compares false with everything, which would
// break the ordering that the sort in Parse relies on.
bool ParseTime(const std::string& word, double& out) {
    return host::NumberText::Parse(word, out) && std::isfinite(out) && out >= 0.0;
}

}  // namespace

std::optional<std::vector<Action>> ActionScript::Parse(const std::string& text, const std::string& fileName,
                                                       std::string& error) {
    std::vector<Action> actions;
    // Editors on some systems open a UTF-8 file with a byte-order mark; it is
    // no part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        ++number;
        // getline leaves the carriage return of a Windows line ending in place. Words would skip
        // it as white space, but the quoted line and a.text would carry it into messages.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Without a '#' find returns npos and substr keeps the whole line. A '#' cuts wherever it
        // stands, so no name or value can contain one.
        const std::string code = line.substr(0, line.find('#'));
        const std::vector<std::string> w = Words(code);
        if (w.empty()) continue;
        // Fills in the error and returns nullopt, which converts to Parse's return type, so a
        // failed check ends the parse in one statement.
        auto fail = [&](const std::string& why) {
            error = fileName + ":" + std::to_string(number) + ": " + why + " (the line reads '" + Quoted(line) + "')";
            return std::nullopt;
        };
        Action a;
        a.line = number;
        // The line has at least one word by now, so both searches find a character and neither
        // returns npos.
        a.text = code.substr(code.find_first_not_of(" \t"));
        a.text.erase(a.text.find_last_not_of(" \t") + 1);
        if (!ParseTime(w[0], a.time)) return fail("a line starts with its time in game seconds, 0 or more");
        if (w.size() < 2) return fail("the time is followed by nothing to do");
        const std::string& verb = w[1];
        // Counts the words after the verb: "2.5 buy-stat AttackLevel" has three words, so args is
        // 1 and the argument is w[2]. A branch must test args before it reads w[2] or w[3].
        const size_t args = w.size() - 2;
        if (verb == "buy-stat") {
            a.kind = Action::Kind::BuyStat;
            if (args != 1 || !Game::Data::TryParse(w[2], a.stat))
                return fail("buy-stat takes one stat: " + Names(StatType{}));
        } else if (verb == "buy-perk") {
            a.kind = Action::Kind::BuyPerk;
            if (args != 1 || !Game::Data::TryParse(w[2], a.perk) || a.perk == PerkType::None)
                return fail("buy-perk takes one perk: " + Names(PerkType{}));
        } else if (verb == "fast") {
            a.kind = Action::Kind::Fast;
            if (args != 0) return fail("fast takes nothing more");
        } else if (verb == "sound") {
            a.kind = Action::Kind::Sound;
            if (args != 1 || (w[2] != "on" && w[2] != "off")) return fail("sound takes on or off");
            a.on = w[2] == "on";
        } else if (verb == "press" || verb == "release" || verb == "tap") {
            a.kind = verb == "press" ? Action::Kind::Press : verb == "release" ? Action::Kind::Release : Action::Kind::Tap;
            if (args != 1) return fail(verb + " takes one button: an object path, stat:TYPE or perk:TYPE");
            a.button = w[2];
            const std::string_view name = a.button;
            // These two only receive the result of the check. The action keeps the text, and the
            // player parses it again when the press is due.
            StatType stat{};
            PerkType perk{};
            if (name.rfind("stat:", 0) == 0 && !Game::Data::TryParse(std::string(name.substr(5)), stat))
                return fail("stat:TYPE takes one of " + Names(StatType{}));
            if (name.rfind("perk:", 0) == 0 &&
                (!Game::Data::TryParse(std::string(name.substr(5)), perk) || perk == PerkType::None))
                return fail("perk:TYPE takes one of " + Names(PerkType{}));
            // A slash at either end or two in a row would mean an empty object name, as in
            // "UI//Close". The word is never empty, so front and back have a character to read.
            if (name.front() == '/' || name.back() == '/' || name.find("//") != std::string_view::npos)
                return fail("a button's path is its object names joined by '/', from a root object");
        } else if (verb == "buy-mode") {
            a.kind = Action::Kind::BuyMode;
            // The parsed mode is thrown away; the word itself is kept, in the form of a setting's
            // name and value, which the player hands to the settings.
            Game::OutGame::BuyMode mode{};
            if (args != 1 || !Game::OutGame::GameSettings::TryParse(w[2], mode))
                return fail("buy-mode takes x1, x10 or max");
            a.name = "BuyMode";
            a.value = w[2];
        } else if (verb == "setting") {
            a.kind = Action::Kind::Setting;
            std::string names;
            for (std::string_view n : Game::OutGame::GameSettings::Names())
                names += (names.empty() ? "" : ", ") + std::string(n);
            if (args != 2) return fail("setting takes a name and a value; the names are " + names);
            // Checked now on a scratch copy, so a bad value is told before the run.
            Game::OutGame::GameSettings scratch;
            std::string why;
            if (!scratch.Set(w[2], w[3], why)) return fail(why);
            a.name = w[2];
            a.value = w[3];
        } else if (verb == "export" || verb == "import" || verb == "reset-progress") {
            a.kind = verb == "export" ? Action::Kind::Export
                     : verb == "import" ? Action::Kind::Import
                                        : Action::Kind::ResetProgress;
            if (args != 0)
                return fail(verb + " takes nothing more (it works on the data folder, as the settings panel's button does)");
        } else if (verb == "scroll") {
            a.kind = Action::Kind::Scroll;
            // NaN needs its own test, since comparing it with the limit is false and it would pass
            // as in range. Fractions of a row are accepted.
            if (args != 2 || !host::NumberText::Parse(w[3], a.rows) || !std::isfinite(a.rows) ||
                std::fabs(a.rows) > kMaxScrollRows)
                return fail("scroll takes a panel's object path and a number of rows, from -" +
                            std::to_string(kMaxScrollRows) + " to " + std::to_string(kMaxScrollRows) +
                            " (positive shows what lies further down)");
            a.button = w[2];
            if (a.button.front() == '/' || a.button.back() == '/' || a.button.find("//") != std::string::npos)
                return fail("a panel's path is its object names joined by '/', from a root object");
        } else if (verb == "quit") {
            a.kind = Action::Kind::Quit;
            if (args != 0) return fail("quit takes nothing more");
        } else {
            return fail("unknown action '" + Quoted(verb) +
                        "'; actions: buy-stat, buy-perk, buy-mode, setting, fast, sound, press, release, tap, "
                        "export, import, reset-progress, scroll and quit");
        }
        actions.push_back(std::move(a));
    }
    // RunDue depends on this order. Lines "10 fast", "2 export" and "2 quit" become export, quit,
    // fast: the two at 2 stay as they were written, so the export still comes before the quit.
    std::stable_sort(actions.begin(), actions.end(), [](const Action& a, const Action& b) { return a.time < b.time; });
    return actions;
}

std::optional<std::vector<Action>> ActionScript::Load(const std::string& path, std::string& error) {
    std::string text;
    // A failed read leaves ReadAll's own message in error. The limit, 4u << 20, is 4,194,304
    // bytes.
    if (!host::Files::ReadAll(path, text, error, kMaxFileBytes)) return std::nullopt;
    return Parse(text, path, error);
}

bool ActionScript::CheckButtons(const std::vector<Action>& actions, const host::Scene& scene,
                                const std::string& fileName, std::string& error) {
    // Stops at the first name that does not fit, in the order of the list, which after Parse is by
    // time and not by line. An empty list passes.
    for (const Action& a : actions) {
        if (a.kind == Action::Kind::Scroll) {
            const host::GameObject* object = scene.FindPath(a.button);
            const auto* anchor = object ? object->GetComponent<host::UIAnchor>() : nullptr;
            // Being shown is not asked for here, since a panel hidden now may be open by then; the
            // player tests that when the scroll is due.
            if (anchor && anchor->Scrolling()) continue;
            error = fileName + ":" + std::to_string(a.line) + ": " +
                    (object ? "the object " + Quoted(a.button) + " is not a panel that scrolls"
                            : "there is no panel " + Quoted(a.button) + " in the scene") +
                    " (the line reads '" + Quoted(a.text) + "')";
            return false;
        }
        // The remaining kinds name no object of the scene, so there is nothing to look up.
        if (a.kind != Action::Kind::Press && a.kind != Action::Kind::Release && a.kind != Action::Kind::Tap) continue;
        // Shop rows are made as the game starts; their types were checked as the file was read.
        if (a.button.rfind("stat:", 0) == 0 || a.button.rfind("perk:", 0) == 0) continue;
        const host::GameObject* object = scene.FindPath(a.button);
        if (object && object->GetComponent<host::UIButton>()) continue;
        error = fileName + ":" + std::to_string(a.line) + ": " +
                (object ? "the object " + Quoted(a.button) + " is not a button"
                        : "there is no button " + Quoted(a.button) + " in the scene") +
                " (the line reads '" + Quoted(a.text) + "')";
        return false;
    }
    return true;
}

}  // namespace app
