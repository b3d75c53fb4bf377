#pragma once
// The one place coins are earned, spent, tested and written as text.
#include <string>

namespace Game::OutGame {
enum class Notation;
}

namespace Game::Util {

class Coin {
public:
    Coin() = delete;
    static void AddCoin(double amount);
    // A kill reward: `amount` times the running wave's gold multiplier.
    static void AddCoinEnemyDead(double amount);
    static void RemoveCoin(double amount);
    static bool CompareCoint(double amount);
    static void ResetCoin();
    // In the notation the player chose in the settings (the unit letters
    // until a setting says otherwise).
    static std::string CurrencyToString(double valueToConvert);
    // Below 1000, and for amounts that are not positive, every notation
    // writes the number as the unit letters do: 999, 12.5, -1234567.
    static std::string CurrencyToString(double valueToConvert, OutGame::Notation notation);
};

}  // namespace Game::Util
