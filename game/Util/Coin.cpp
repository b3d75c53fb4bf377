#include "game/Util/Coin.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "game/Core/DataManager.h"
#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/OutGame/Settings/GameSettings.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/Amount.h"
#include "game/Util/GetReference.h"
#include "host/system/NumberText.h"

namespace Game::Util {

namespace {

// Index i is the unit of 1000 to the power i.
constexpr std::array<std::string_view, 7> suffix = {"", "k", "M", "G", "T", "P", "E"};

void FollowUps() {
    if (auto* events = GetReference::OutGameEvents()) events->UpdateCoin.Invoke();
    if (auto* ui = GetReference::UIManager()) ui->UpdatePanels(true);
    auto* root = GetReference::OutGameManager();
    if (root && root->SaveManager()) root->SaveManager()->Save();
}

// At most three decimals, the last one rounded to nearest, trailing zeros and
// a bare point dropped. Always with a point, whatever the device's locale.
std::string ThreeDecimals(double x) {
    std::string s = host::NumberText::Fixed(x, 3);
    if (s.empty()) return "0";
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// One digit, two decimals, and a signed exponent of at least three digits: 1.50e+021.
std::string Exponential(double v) {
    std::string s = host::NumberText::Scientific(v, 2);
    const size_t e = s.find('e');
    if (e == std::string::npos) return "0";
    std::string digits = s.substr(e + 2);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return s.substr(0, e + 2) + digits;
}

// A mantissa with two decimals and the power of ten after a bare e: 1.50e21.
// The engineering form takes the power down to a multiple of three, so the
// mantissa runs from 1.00 to 999.99.
std::string PowerOfTen(double v, bool engineering) {
    const std::string s = host::NumberText::Scientific(v, 2);
    const size_t e = s.find('e');
    if (e == std::string::npos) return "0";
    int exponent = std::atoi(s.c_str() + e + 1);
    if (!engineering) return s.substr(0, e) + "e" + std::to_string(exponent);
    int power = exponent - ((exponent % 3) + 3) % 3;
    double mantissa = v / std::pow(10.0, power);
    std::string m;
    for (int attempt = 0; attempt < 2; ++attempt) {
        m = host::NumberText::Fixed(mantissa, 2);
        // 999.995 rounds up to 1000.00: one step of three further.
        if (m.size() < 7) break;
        power += 3;
        mantissa = v / std::pow(10.0, power);
    }
    return m + "e" + std::to_string(power);
}

}  // namespace

void Coin::AddCoin(double amount) {
    auto* vars = GetReference::OutGameVariables();
    if (!vars) return;
    vars->Coin = Amount::Sum(vars->Coin, amount);
    FollowUps();
}

void Coin::AddCoinEnemyDead(double amount) {
    auto* vars = GetReference::OutGameVariables();
    if (!vars) return;
    auto* data = GetReference::DataManager();
    const double multiplier = data ? data->GetCurrentGoldMulti(vars->WaveNum) : 1.0;
    vars->Coin = Amount::Sum(vars->Coin, Amount::Product(amount, multiplier));
    FollowUps();
}

void Coin::RemoveCoin(double amount) {
    auto* vars = GetReference::OutGameVariables();
    if (!vars) return;
    vars->Coin = Amount::Sum(vars->Coin, -Amount::Saturate(amount));
    FollowUps();
}

bool Coin::CompareCoint(double amount) {
    auto* vars = GetReference::OutGameVariables();
    return vars && amount <= vars->Coin;
}

void Coin::ResetCoin() {
    auto* vars = GetReference::OutGameVariables();
    if (!vars) return;
    vars->Coin = 0.0;
    if (auto* events = GetReference::OutGameEvents()) events->UpdateCoin.Invoke();
}

std::string Coin::CurrencyToString(double valueToConvert) {
    const OutGame::SettingsStore* settings = GetReference::Settings();
    return CurrencyToString(valueToConvert, settings ? settings->Current().notation : OutGame::Notation::Suffix);
}

std::string Coin::CurrencyToString(double valueToConvert, OutGame::Notation notation) {
    if (notation != OutGame::Notation::Suffix && std::isfinite(valueToConvert) && valueToConvert >= 1000.0)
        return PowerOfTen(valueToConvert, notation == OutGame::Notation::Engineering);
    if (std::isnan(valueToConvert)) return "NaN";
    if (std::isinf(valueToConvert)) return valueToConvert > 0 ? "Infinity" : "-Infinity";
    double x = valueToConvert;
    size_t i = 0;
    while (x >= 1000.0) {
        ++i;
        x /= 1000.0;
        if (i == suffix.size()) return Exponential(valueToConvert);
    }
    return ThreeDecimals(x) + std::string(suffix[i]);
}

}  // namespace Game::Util
