/*
 * Each purchase runs its refusal checks first, then takes the price, plays the sound and raises
 * the level, and ends in Traced, which tells the trace and the ShopEvents listeners the outcome.
 * The quotes walk the same prices on a local copy of the coins or gems and change nothing. A batch
 * turns its quote into a count and repeats the single purchase that often, so its levels go
 * through the same checks as a lone press. Nothing is kept here between calls: coins, gems and
 * perk levels are read from OutGameVariables, prices and level limits from DataManager.
 */
#include "game/OutGame/ShopPurchase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/Core/DataManager.h"
#include "game/Core/GameTrace.h"
#include "game/Core/SoundManager.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/SaveBatch.h"
#include "game/OutGame/ShopEvents.h"
#include "game/Util/Amount.h"
#include "game/Util/Calculation.h"
#include "game/Util/Coin.h"
#include "game/Util/Gem.h"
#include "game/Util/GetReference.h"
#include "host/audio/AudioSource.h"
#include "host/scene/Scene.h"

namespace Game::OutGame {

using Data::PerkType;
using Data::StatType;
using Util::GetReference;

namespace {

void PlayUpgradeSound(host::AudioSource* source, Data::SoundType sound) {
    if (!source) return;
    if (auto* sounds = GetReference::SoundManager()) sounds->PlaySoundWith(*source, sound, false);
}

// A scene without a perk manager counts as locked, so BuyPerk refuses and QuotePerk offers no
// levels.
bool PerkUnlocked(PerkType type) {
    const auto* perks = GetReference::PerkManager();
    return perks && perks->IsUnlocked(type);
}

// Every purchase asked for, made or refused, as the trace tells it (the
// level held afterwards and the price of the level asked for) and as the
// display shows it.
PurchaseResult Traced(PurchaseResult result, const DataManager* data, std::string_view kind, std::string what,
                      int level, double price, const PurchaseReport& report) {
    // The scene is reached through the data manager, so without one the result goes back untold.
    if (!data) return result;
    if (auto* trace = GameTrace::Of(data->GetScene()))
        trace->Purchase(kind, what, level, price,
                        result == PurchaseResult::Bought ? std::string_view{} : ShopPurchase::NameOf(result));
    if (auto* events = data->GetScene().TryService<ShopEvents>()) {
        // The result is filled in on a copy here, so StatReport and PerkReport can leave it at its
        // default.
        PurchaseReport told = report;
        told.result = result;
        events->Purchased.Invoke(told);
    }
    return result;
}

// `perk` stays false, which is how a listener knows to read `stat` and to take the price as coins.
PurchaseReport StatReport(StatType type, double price) {
    PurchaseReport r;
    r.stat = type;
    r.price = price;
    return r;
}

PurchaseReport PerkReport(PerkType type, int price) {
    PurchaseReport r;
    r.perk = true;
    r.perkType = type;
    r.price = price;
    return r;
}

}  // namespace

int ShopPurchase::StatCost(StatType type) {
    const DataManager* data = GetReference::DataManager();
    return data ? Util::Calculation::SaturatingInt(data->GetCoinOfStat(type)) : 0;
}

// A table price of 12.9 costs 12 coins. QuoteStat cuts its prices by the same formula; the two
// must stay alike, or a quote would promise a different number of levels than the presses buy.
double ShopPurchase::StatPrice(StatType type) {
    const DataManager* data = GetReference::DataManager();
    return data ? std::trunc(Util::Amount::Saturate(data->GetCoinOfStat(type))) : 0.0;
}

int ShopPurchase::PerkCost(PerkType type) {
    const DataManager* data = GetReference::DataManager();
    return data ? data->FindPerkCostOf(type) : 0;
}

PurchaseResult ShopPurchase::BuyStat(StatType type, host::AudioSource* audioSource) {
    const DataManager* data = GetReference::DataManager();
    auto* vars = GetReference::OutGameVariables();
    // Without these services there is no level or price to tell, so this answer skips Traced.
    if (!data || !vars) return PurchaseResult::TooFewCoins;
    // A late level can cost more than the int price holds: the coins test and
    // spend the whole price, never the saturated one, and the trace tells it.
    const double price = StatPrice(type);
    // The level is read when `done` runs, the price was fixed before. With level 4 held, a refusal
    // tells level 4, while a purchase tells level 5 with the price paid to leave level 4; asking
    // StatPrice again at that point would give the next level's price.
    auto done = [&](PurchaseResult r) {
        return Traced(r, data, "stat", Data::NameOf(type), GetReference::GetPlayerLevelOf(type), price,
                      StatReport(type, price));
    };
    // Tested before the coins, so a finished stat answers MaxLevel even when the player is also
    // short of coins.
    if (data->CheckStatMaxLevel(type)) return done(PurchaseResult::MaxLevel);
    if (!Util::Coin::CompareCoint(price)) return done(PurchaseResult::TooFewCoins);
    // Has to be opened before the coins go and stay in scope past StatLevelUp; a narrower scope
    // would split the two changes over separate saves.
    const Save::SaveBatch whole;  // the price and the level in one save
    Util::Coin::RemoveCoin(price);
    PlayUpgradeSound(audioSource, Data::SoundType::UpgradeStat);
    vars->StatLevelUp(type);
    return done(PurchaseResult::Bought);
}

// Tests nothing itself: the caller has already found the row at its last level.
PurchaseResult ShopPurchase::RefuseAtMaxLevel(StatType type) {
    const DataManager* data = GetReference::DataManager();
    return Traced(PurchaseResult::MaxLevel, data, "stat", Data::NameOf(type), GetReference::GetPlayerLevelOf(type),
                  StatPrice(type), StatReport(type, StatPrice(type)));
}

PurchaseResult ShopPurchase::RefuseAtMaxLevel(PerkType type) {
    const DataManager* data = GetReference::DataManager();
    const auto* vars = GetReference::OutGameVariables();
    const int cost = PerkCost(type);
    return Traced(PurchaseResult::MaxLevel, data, "perk", Data::NameOf(type), vars ? vars->FindLevelOfPerk(type) : 0,
                  cost, PerkReport(type, cost));
}

PurchaseResult ShopPurchase::BuyPerk(PerkType type, host::AudioSource* audioSource) {
    const DataManager* data = GetReference::DataManager();
    auto* vars = GetReference::OutGameVariables();
    if (!data || !vars) return PurchaseResult::TooFewGems;
    // Read once, before ApplyPerk raises the level, so the gems tested, taken and told are the
    // same number.
    const int cost = PerkCost(type);
    auto done = [&](PurchaseResult r) {
        return Traced(r, data, "perk", Data::NameOf(type), vars->FindLevelOfPerk(type), cost, PerkReport(type, cost));
    };
    // Refused before anything is spent: nothing of a locked perk is for sale.
    if (!PerkUnlocked(type)) return done(PurchaseResult::Locked);
    // Locked comes before the maximum level, and that before the gems, so the first reason that
    // applies is the one told.
    if (data->IsPerkLevelMax(type)) return done(PurchaseResult::MaxLevel);
    if (!Util::Gem::CompareGem(cost)) return done(PurchaseResult::TooFewGems);
    const Save::SaveBatch whole;  // the price and the level in one save
    Util::Gem::RemoveGem(cost);
    PlayUpgradeSound(audioSource, Data::SoundType::UpgadePerk);
    vars->ApplyPerk(type);
    return done(PurchaseResult::Bought);
}

int ShopPurchase::LevelsOf(BuyMode mode) {
    switch (mode) {
        case BuyMode::X1: return 1;
        case BuyMode::X10: return kX10Levels;
        case BuyMode::Max: return kMaxBatchLevels;
    }
    // Reached only by a value outside the enumeration, which then counts as a single level.
    return 1;
}

// Walks the levels from the one held, spending as the purchases would: each
// price tested against what is left and taken off the same way, so the quote
// is what pressing that often would buy.
BatchQuote ShopPurchase::QuoteStat(StatType type, BuyMode mode) {
    BatchQuote q;
    const DataManager* data = GetReference::DataManager();
    const auto* vars = GetReference::OutGameVariables();
    if (!data || !vars) return q;
    const int held = GetReference::GetPlayerLevelOf(type);
    // With 25 coins and prices of 10, 12 and 15, the walk leaves 15, then 3, and stops at the
    // third: 2 levels for 22.
    double left = vars->Coin;
    const int most = LevelsOf(mode);
    for (int i = 0; i < most; ++i) {
        const int level = held + i;
        // When the level held is already the last, this ends the walk at once and the quote stays
        // at 0 levels and price 0.
        if (data->CheckStatMaxLevelAt(type, level)) break;
        const double price = std::trunc(Util::Amount::Saturate(data->GetCoinOfStat(type, level)));
        // Written as a negation so that a price that is not a number would also end the walk.
        if (!(price <= left)) {
            // Only a refusal of the very first level puts its price in the quote; later on `price`
            // already holds the sum of the levels counted.
            if (q.levels == 0) q.price = price;
            break;
        }
        left = Util::Amount::Sum(left, -price);
        q.price += price;
        ++q.levels;
    }
    return q;
}

BatchQuote ShopPurchase::QuotePerk(PerkType type, BuyMode mode) {
    BatchQuote q;
    const DataManager* data = GetReference::DataManager();
    const auto* vars = GetReference::OutGameVariables();
    if (!data || !vars) return q;
    const int held = vars->FindLevelOfPerk(type);
    if (!PerkUnlocked(type)) {
        // A locked perk still quotes the price of its next level, with no levels to buy, whatever
        // gems are held.
        q.price = data->FindPerkCostAtLevel(type, held);
        return q;
    }
    // Gem prices are whole ints, so this walk needs none of the cutting that QuoteStat does.
    int64_t left = vars->Gem;
    const int most = LevelsOf(mode);
    for (int i = 0; i < most; ++i) {
        const int level = held + i;
        if (data->IsPerkLevelMaxAt(type, level)) break;
        const int price = data->FindPerkCostAtLevel(type, level);
        if (price > left) {
            if (q.levels == 0) q.price = price;
            break;
        }
        left -= price;
        q.price += price;
        ++q.levels;
    }
    return q;
}

namespace {

// `levels` single purchases in a row, until one is refused. A batch tries at
// least one level, so that a refusal says why.
template <class BuyOne>
BatchResult BuyLevels(int levels, BuyOne buyOne) {
    // If the third of 3 purchases is refused, the result is 2 levels with that refusal's reason. A
    // count of 0 would answer Bought with no levels, which is why the callers ask for at least 1.
    BatchResult r;
    for (int i = 0; i < levels; ++i) {
        r.result = buyOne();
        if (r.result != PurchaseResult::Bought) break;
        ++r.levels;
    }
    return r;
}

}  // namespace

BatchResult ShopPurchase::BuyStatBatch(StatType type, BuyMode mode, host::AudioSource* audioSource) {
    // One press in X1 is one level whatever the quote says, so the walk is spared.
    const int levels = mode == BuyMode::X1 ? 1 : std::max(1, QuoteStat(type, mode).levels);
    return BuyLevels(levels, [&] { return BuyStat(type, audioSource); });
}

BatchResult ShopPurchase::BuyPerkBatch(PerkType type, BuyMode mode, host::AudioSource* audioSource) {
    const int levels = mode == BuyMode::X1 ? 1 : std::max(1, QuotePerk(type, mode).levels);
    return BuyLevels(levels, [&] { return BuyPerk(type, audioSource); });
}

std::string_view ShopPurchase::NameOf(PurchaseResult result) {
    switch (result) {
        case PurchaseResult::Bought: return "bought";
        case PurchaseResult::MaxLevel: return "maximum level";
        case PurchaseResult::TooFewCoins: return "too few coins";
        case PurchaseResult::TooFewGems: return "too few gems";
        case PurchaseResult::Locked: return "locked";
    }
    return "";
}

}  // namespace Game::OutGame
