#pragma once
// The shipped game, with the tables of the tests' balance fixture, started
// with its interface set up and no enemy coming, for the interface tests:
// the display, its panels and rows, and clicks.
#include <gtest/gtest.h>

#include <string>

#include "game/Data/Enums.h"
#include "tests/support/TestGame.h"

namespace host {
class GameObject;
class UIButton;
}  // namespace host
namespace Game::OutGame {
class OutGameVariables;
}
namespace Game::OutGame::UI {
class UIManager;
class StatUpgradeElement;
class PerkUpgradeElement;
}  // namespace Game::OutGame::UI

namespace ui_test {

class UiGame : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    // Loads (again, on the same data folder) and runs the first frame.
    void Start();

    Game::OutGame::UI::UIManager& Ui() { return *ui; }
    Game::OutGame::OutGameVariables& Vars();
    host::GameObject& Hud() { return *hud; }
    // A button of the display by its path under the display's root.
    host::UIButton& Button(const std::string& path);
    void Click(const std::string& path);
    const std::string& Text(const std::string& path);

    Game::OutGame::UI::StatUpgradeElement& StatRow(Game::Data::StatType type);
    Game::OutGame::UI::PerkUpgradeElement& PerkRow(size_t index);
    // The buy button of a row, as a finger presses it.
    static host::UIButton& BuyButtonOf(const Game::OutGame::UI::StatUpgradeElement& row);
    static host::UIButton& BuyButtonOf(const Game::OutGame::UI::PerkUpgradeElement& row);
    int Lines(const std::string& line);

    testing_support::TestGame game;
    host::GameObject* hud = nullptr;
    Game::OutGame::UI::UIManager* ui = nullptr;
};

}  // namespace ui_test
