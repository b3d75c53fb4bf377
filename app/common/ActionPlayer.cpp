/*
 * Carries out a list of timed actions against the running game and logs what came of them. RunDue
 * first lets go of held buttons that a panel has covered, then hands the due actions one by one to
 * Perform, a switch that calls the shop, settings, progress and UI code. Game objects are looked
 * up through GetReference when an action runs, so nothing is kept between actions except next_,
 * the place in the list, and held_, the buttons a press left down. The free functions at the top
 * find buttons and build the wording of the log lines.
 */
#include "app/common/ActionPlayer.h"

#include <cstdio>
#include <string>

#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/ProgressActions.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/PurchaseButton.h"
#include "game/OutGame/UI/ShopPanelElement.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/system/Log.h"
#include "host/scene/Scene.h"
#include "host/ui/UIAnchor.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIHitTest.h"

namespace app {

using Game::OutGame::BuyMode;
using Game::OutGame::PurchaseResult;
using Game::OutGame::ShopPurchase;
using Game::Util::GetReference;

namespace {

// Prints three decimals, then strips the trailing zeros and a point left bare: 2.5 goes from
// "2.500" to "2.5", and 10 from "10.000" through "10." to "10". The point ends the loop, so the
// zero of the 10 itself stays.
std::string Seconds(double t) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// buy-stat and buy-perk buy without a row's button (its panel may be closed),
// so no row lends its own audio source; the out-game root's plays the
// upgrade sound in its place.
host::AudioSource* ShopSource() {
    auto* root = GetReference::OutGameManager();
    return root ? root->OGMAudioSource() : nullptr;
}

// Gives the tail of a refusal line: the price and what the player holds, for a lack of coins or
// gems. Other results, or no variables to read, give an empty string, so callers can append it
// unconditionally.
std::string Held(PurchaseResult result, double price) {
    auto* vars = GetReference::OutGameVariables();
    // With %.0f the largest double prints 309 digits, so two such numbers and the words around
    // them still fit in 720 characters.
    char buf[720] = "";
    if (vars && result == PurchaseResult::TooFewCoins)
        std::snprintf(buf, sizeof buf, " (costs %.0f coins, %.0f held)", price, vars->Coin);
    if (vars && result == PurchaseResult::TooFewGems)
        std::snprintf(buf, sizeof buf, " (costs %.0f gems, %d held)", price, vars->Gem);
    return buf;
}

// Without settings the mode falls back to X1, so a purchase then asks for a single level.
BuyMode CurrentMode() {
    const auto* settings = GetReference::Settings();
    return settings ? settings->Current().buyMode : BuyMode::X1;
}

// "for 40 coins" for one level, "x3 for 150 coins" for a batch.
std::string Bought(int levels, double price, const char* currency) {
    char amount[48];
    std::snprintf(amount, sizeof amount, "%.0f", price);
    return (levels == 1 ? std::string() : "x" + std::to_string(levels) + " ") + "for " + amount + " " + currency;
}

// Returns the buy button of the first row that matches. Empty references are skipped, and a
// matching row without a button does not end the search. The result is null when there is no panel
// or nothing fits.
template <class Panel>
host::UIButton* RowButton(const Panel* panel, auto matches) {
    if (!panel) return nullptr;
    for (const auto& ref : panel->Elements())
        if (Game::OutGame::UI::ShopPanelElement* row = ref.Get(); row && matches(*row))
            if (Game::OutGame::UI::PurchaseButton* buy = row->UpgradeButton()) return buy->Button();
    return nullptr;
}

// Climbs from the object to its root, putting each parent's name in front, so the result reads
// root first, in the same form as the paths a script uses.
std::string PathOf(const host::GameObject& object) {
    std::string path = object.Name();
    for (const host::GameObject* p = object.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// "stat:TYPE" and "perk:TYPE" are a shop row's buy button; anything else is
// an object path from a root, "UI/Settings/Close".
host::UIButton* FindButton(const std::string& name) {
    auto* ui = GetReference::UIManager();
    if (!ui) return nullptr;
    // rfind with position 0 tests only the start of the name, so this is a prefix check. The
    // prefix has five characters, which is why the type's name begins at 5.
    if (name.rfind("stat:", 0) == 0) {
        Game::Data::StatType type{};
        if (!Game::Data::TryParse(name.substr(5), type)) return nullptr;
        return RowButton(ui->GetStatPanel(), [&](const auto& row) { return row.StatTypeOf() == type; });
    }
    if (name.rfind("perk:", 0) == 0) {
        Game::Data::PerkType type{};
        if (!Game::Data::TryParse(name.substr(5), type)) return nullptr;
        return RowButton(ui->GetPerkPanel(), [&](const auto& row) { return row.PerkTypeOf() == type; });
    }
    // A missing object and an object without a button component both end as null, and Perform logs
    // them with the same words.
    host::GameObject* object = ui->GetScene().FindPath(name);
    return object ? object->GetComponent<host::UIButton>() : nullptr;
}

}  // namespace

// A purchase made without the row's button leaves the row's texts as they
// were; the row says what was bought as if its button had been pressed.
void ActionPlayer::ShowStatBought(Game::Data::StatType type) {
    // With no UI or no stat panel there is no row to refresh; the purchase stands all the same.
    if (auto* ui = GetReference::UIManager())
        if (auto* panel = ui->GetStatPanel()) panel->UpdateElementOf(type);
}

// Keeps an entry of held_ only while its button exists, is still pressed and lies uncovered.
// Covered buttons are released and logged; buttons that are gone or no longer pressed are dropped
// without a word.
void ActionPlayer::LetGoCovered(host::Log& log) {
    auto* ui = GetReference::UIManager();
    for (auto it = held_.begin(); it != held_.end();) {
        host::UIButton* b = it->Get();
        // Without a UI manager nothing counts as covered, so pressed buttons stay held.
        const host::GameObject* cover = b && ui ? host::UIHitTest::CoveredBy(ui->GetScene(), *b) : nullptr;
        if (b && b->IsPressed() && !cover) {
            ++it;
            continue;
        }
        if (b && cover) {
            b->Release();
            log.Write("Action: " + PathOf(b->Object()) + " is covered by " + PathOf(*cover) + ": let go");
        }
        // erase returns the entry after the removed one, so the iterator moves on by hand only
        // where an entry is kept.
        it = held_.erase(it);
    }
}

bool ActionPlayer::RunDue(double gameTime, host::Log& log) {
    // This comes before the due actions, so that a release due in the same call does not click a
    // button that a panel has already covered.
    if (!held_.empty()) LetGoCovered(log);
    // The loop stops at the first action that lies ahead, so it needs the list in ascending time.
    // With actions at 2.5, 10 and 12 and a game time of 11, it runs two and leaves next_ at 2.
    while (next_ < actions_.size() && actions_[next_].time <= gameTime) {
        // next_ moves on before the action runs, so a refused action counts as done and is not
        // tried again.
        const Action& a = actions_[next_++];
        Perform(a, log);
        // The caller has to stop at true: next_ already points past the quit, and another call
        // would go on from there.
        if (a.kind == Action::Kind::Quit) return true;
    }
    return false;
}

void ActionPlayer::Perform(const Action& a, host::Log& log) {
    const std::string head = "Action at " + Seconds(a.time) + " s (line " + std::to_string(a.line) + "): ";
    switch (a.kind) {
        case Action::Kind::BuyStat: {
            // One press of the row's button, in the buy mode set.
            const std::string item = "stat " + std::string(Game::Data::NameOf(a.stat));
            // This is the price of one level, used only to explain a refusal. It is read before
            // the purchase, as is the quote for the whole batch, because buying raises the level
            // and with it the price.
            const double price = ShopPurchase::StatPrice(a.stat);
            const BuyMode mode = CurrentMode();
            const Game::OutGame::BatchQuote quote = ShopPurchase::QuoteStat(a.stat, mode);
            const Game::OutGame::BatchResult r = ShopPurchase::BuyStatBatch(a.stat, mode, ShopSource());
            // Success is judged by the levels gained, not by the result code, which only serves to
            // name the reason when no level was bought.
            if (r.levels > 0) {
                ShowStatBought(a.stat);
                log.Write(head + "bought " + item + " " + Bought(r.levels, quote.price, "coins") + ", now level " +
                          std::to_string(GetReference::GetPlayerLevelOf(a.stat)));
            } else
                log.Write(head + "refused " + item + ": " + std::string(ShopPurchase::NameOf(r.result)) +
                          Held(r.result, price));
            return;
        }
        case Action::Kind::BuyPerk: {
            const std::string item = "perk " + std::string(Game::Data::NameOf(a.perk));
            const int price = ShopPurchase::PerkCost(a.perk);
            const BuyMode mode = CurrentMode();
            const Game::OutGame::BatchQuote quote = ShopPurchase::QuotePerk(a.perk, mode);
            const Game::OutGame::BatchResult r = ShopPurchase::BuyPerkBatch(a.perk, mode, ShopSource());
            // The variables are needed only for the wording here; without them the line reports
            // level 0.
            auto* vars = GetReference::OutGameVariables();
            if (r.levels > 0)
                log.Write(head + "bought " + item + " " + Bought(r.levels, quote.price, "gems") + ", now level " +
                          std::to_string(vars ? vars->FindLevelOfPerk(a.perk) : 0));
            else
                log.Write(head + "refused " + item + ": " + std::string(ShopPurchase::NameOf(r.result)) +
                          Held(r.result, price));
            return;
        }
        case Action::Kind::BuyMode:
        case Action::Kind::Setting: {
            // The buy mode is a setting like the others: the parser stored it under the name
            // "BuyMode", so one call to Set serves both kinds and only the log wording differs.
            auto* settings = GetReference::Settings();
            std::string error;
            if (!settings)
                log.Write(head + "there are no settings to change");
            else if (!settings->Set(a.name, a.value, error))
                log.Write(head + "refused: " + error);
            else
                log.Write(head + (a.kind == Action::Kind::BuyMode ? "buy mode " + a.value
                                                                   : "set " + a.name + " to " + a.value));
            return;
        }
        case Action::Kind::Export:
        case Action::Kind::Import:
        case Action::Kind::ResetProgress: {
            using Game::OutGame::ProgressActions;
            // The three operations return the same kind of outcome, whose message is used only on
            // refusal.
            const ProgressActions::Outcome o = a.kind == Action::Kind::Export   ? ProgressActions::Export()
                                               : a.kind == Action::Kind::Import ? ProgressActions::ImportNewest()
                                                                                : ProgressActions::ResetAll();
            // What happened is in the line the operation itself writes, just before.
            const char* verb = a.kind == Action::Kind::Export   ? "export"
                               : a.kind == Action::Kind::Import ? "import"
                                                                : "reset-progress";
            log.Write(head + verb + (o.ok ? " done" : " refused: " + o.message));
            return;
        }
        case Action::Kind::Fast:
            if (auto* ui = GetReference::UIManager()) {
                ui->ToggleFast();
                log.Write(head + "pressed the fast button");
            } else {
                log.Write(head + "there is no fast button to press");
            }
            return;
        case Action::Kind::Sound: {
            auto* vars = GetReference::OutGameVariables();
            const char* want = a.on ? "on" : "off";
            if (!vars) {
                // The action names the state wanted, while the button only flips the present one.
                // Pressing it when the state already matches would turn the sound the wrong way.
                log.Write(head + "there is no sound button to press");
            } else if (vars->SoundOn == a.on) {
                log.Write(head + "the sound is " + want + " already; the sound button is not pressed");
            } else {
                // What the sound button does when pressed: the switch turned over.
                vars->ChangeSound(!vars->SoundOn);
                log.Write(head + "pressed the sound button: sound " + want);
            }
            return;
        }
        case Action::Kind::Press:
        case Action::Kind::Release:
        case Action::Kind::Tap: {
            // The button is looked up as the action runs, so a shop row is found as the panel
            // holds it at that moment.
            host::UIButton* button = FindButton(a.button);
            if (!button) {
                log.Write(head + "there is no button " + a.button);
                return;
            }
            // A release is dealt with before the cover test below, which concerns only new presses
            // and taps.
            if (a.kind == Action::Kind::Release) {
                // Lifted over the button it went down on: a click.
                const bool held = button->IsPressed();
                // The pressed state was read first because Release ends it. All entries for this
                // button go at once, since two presses in a row can have added two.
                std::erase(held_, host::Ref<host::UIButton>(button));
                button->Release();
                if (held) button->Click();
                log.Write(head + (held ? "released " : "released (it was not pressed) ") + a.button);
                return;
            }
            // A finger on a button under a panel lands on the panel.
            if (auto* ui = GetReference::UIManager())
                if (const host::GameObject* cover = host::UIHitTest::CoveredBy(ui->GetScene(), *button)) {
                    log.Write(head + a.button + " is covered by " + PathOf(*cover) + ": not pressed");
                    return;
                }
            bool taken = false;
            if (a.kind == Action::Kind::Tap) {
                taken = button->Tap();
            } else {
                // Press gives no answer, so the button's own state tells whether it took the
                // press. Only then is it remembered in held_, where LetGoCovered watches it.
                button->Press();
                taken = button->IsPressed();
                if (taken) held_.emplace_back(button);
            }
            if (!taken)
                log.Write(head + a.button + " does not take the press: hidden or not interactable");
            else
                log.Write(head + (a.kind == Action::Kind::Tap ? "tapped " : "pressed ") + a.button);
            return;
        }
        case Action::Kind::Scroll: {
            auto* ui = GetReference::UIManager();
            host::GameObject* object = ui ? ui->GetScene().FindPath(a.button) : nullptr;
            host::UIAnchor* panel = object ? object->GetComponent<host::UIAnchor>() : nullptr;
            if (!panel || !panel->Scrolling()) {
                log.Write(head + "there is no panel that scrolls at " + a.button);
                return;
            }
            // The object cannot be null here, because the panel tested above was taken from it.
            if (!object->ActiveInHierarchy()) {
                log.Write(head + a.button + " is not shown: not scrolled");
                return;
            }
            // Rows become a distance through the panel's own row step: 3 rows at a step of 40 move
            // it by 120, and a negative count moves it back up.
            panel->ScrollBy(static_cast<float>(a.rows) * panel->RowStep());
            char at[96];
            // The offset is read after the scroll, so the log tells where the panel stands and not
            // how far it was asked to go.
            std::snprintf(at, sizeof at, " scrolled to %.0f of %.0f", panel->ScrollOffset(), panel->ScrollRange());
            log.Write(head + a.button + at);
            return;
        }
        case Action::Kind::Quit:
            // Only the log line is written here; RunDue sees the kind and ends the run.
            log.Write(head + "quit");
            return;
    }
}

}  // namespace app
