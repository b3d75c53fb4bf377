#pragma once
// The one place coins are earned, spent, tested and written as text.
#include <string>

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
    static std::string CurrencyToString(double valueToConvert);
};

}  // namespace Game::Util
