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

// The leading decimal digits of `v` (a finite amount of at least 1000),
// rounded once, halves away from zero; `exponent` is the power of ten of the
// first digit. Read from more digits than a double holds, so the rounding is
// of the amount itself and not of an amount already rounded or divided.
struct Rounded {
    std::string digits;
    int exponent = 0;
};

Rounded RoundOnce(double v, size_t significant) {
    const std::string s = host::NumberText::Scientific(v, 40);
    const size_t e = s.find('e');
    Rounded r;
    if (e == std::string::npos || e < 2) return {std::string(significant, '0'), 0};
    const std::string all = s.substr(0, 1) + s.substr(2, e - 2);
    r.exponent = std::atoi(s.c_str() + e + 1);
    r.digits = all.substr(0, significant);
    if (all[significant] < '5') return r;
    size_t i = significant;
    while (i > 0 && r.digits[i - 1] == '9') r.digits[--i] = '0';
    if (i > 0) {
        ++r.digits[i - 1];
    } else {  // 9.99.. became 10.0..: one more power of ten
        r.digits.insert(r.digits.begin(), '1');
        r.digits.pop_back();
        ++r.exponent;
    }
    return r;
}

// A mantissa with two decimals and the power of ten after a bare e: 1.50e21.
// The engineering form takes the power down to a multiple of three, so the
// mantissa runs from 1.00 to 999.99. Both round the amount once, to the
// digits they show, and choose the power from the rounded amount, so they
// read the same amount: 9995 is 1.00e4 and 10.00e3.
std::string PowerOfTen(double v, bool engineering) {
    if (!engineering) {
        const Rounded r = RoundOnce(v, 3);
        return r.digits.substr(0, 1) + "." + r.digits.substr(1) + "e" + std::to_string(r.exponent);
    }
    const int exponent = RoundOnce(v, 17).exponent;
    int power = exponent - ((exponent % 3) + 3) % 3;
    // Two decimals after the group's one to three whole digits.
    Rounded r = RoundOnce(v, static_cast<size_t>(3 + exponent - power));
    // Rounding up may carry into the next group (999.995e3 is 1.00e6).
    if (r.exponent - power >= 3) power += 3;
    const size_t whole = static_cast<size_t>(r.exponent - power + 1);
    // After a carry the digits are a one and zeros, so padding is exact.
    while (r.digits.size() < whole + 2) r.digits += '0';
    return r.digits.substr(0, whole) + "." + r.digits.substr(whole, 2) + "e" + std::to_string(power);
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
