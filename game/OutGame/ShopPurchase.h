#pragma once
// The purchases of the two shops, as the shop elements run them: test the
// price, spend it through Coin or Gem (which refreshes the counters and buy
// buttons and saves), play the upgrade sound, raise the level (which applies
// it to the player or the perk and unlocks further perks). The save of the
// spending waits for the level, so a purchase reaches the disk whole. The interface and
// a scripted run call the same operations; each answers what happened.
#include <string_view>
#include <vector>

#include "game/Data/Enums.h"
#include "game/OutGame/Settings/GameSettings.h"

namespace host {
class AudioSource;
}

namespace Game::OutGame {

enum class PurchaseResult {
    Bought,
    MaxLevel,     // the item is at its last level
    TooFewCoins,  // a stat price above the coins held
    TooFewGems,   // a perk price above the gems held
    Locked,       // a perk not unlocked yet
};

// The picture a buy button shows.
enum class BuyButtonState { Bought, CanBuy, CannotBuy };

struct StatBuyButton {
    Data::StatType type;
    int cost;
    BuyButtonState state;
};

struct PerkBuyButton {
    Data::PerkType type;
    bool unlocked;
    int cost;
    BuyButtonState state;
};

// What one press of a buy button would take in a buy mode: how many levels
// and their whole price (coins for a stat, gems for a perk). No levels when
// not even the next one can be bought; `price` is then that one level's.
struct BatchQuote {
    int levels = 0;
    double price = 0.0;
};

// What one press did: the levels bought, and the result of the purchase that
// ended the batch (Bought when every level asked for was bought).
struct BatchResult {
    int levels = 0;
    PurchaseResult result = PurchaseResult::Bought;
};

class ShopPurchase {
public:
    ShopPurchase() = delete;

    // The most levels one press in MAX takes: a table whose prices stop
    // growing (a last price of 0 without an end) must not make a press endless.
    static constexpr int kMaxBatchLevels = 10'000;
    static constexpr int kX10Levels = 10;

    // The upgrade sound plays on `audioSource`, the element's own source; a
    // caller without one passes null and no sound plays.
    static PurchaseResult BuyStat(Data::StatType type, host::AudioSource* audioSource);
    static PurchaseResult BuyPerk(Data::PerkType type, host::AudioSource* audioSource);
    // A press on a row at its last level, which the row ignores: told like
    // any refusal, nothing else happens.
    static PurchaseResult RefuseAtMaxLevel(Data::StatType type);
    static PurchaseResult RefuseAtMaxLevel(Data::PerkType type);

    // The price of the next level: whole coins, cut toward zero from the table.
    // A press in `mode`: the levels of the quote, each bought through BuyStat
    // or BuyPerk in turn, exactly as that many single presses would (each
    // level's sound, events, trace and saves). With nothing affordable it is
    // one single press, refused as that would be.
    static BatchResult BuyStatBatch(Data::StatType type, BuyMode mode, host::AudioSource* audioSource);
    static BatchResult BuyPerkBatch(Data::PerkType type, BuyMode mode, host::AudioSource* audioSource);
    static BatchQuote QuoteStat(Data::StatType type, BuyMode mode);
    static BatchQuote QuotePerk(Data::PerkType type, BuyMode mode);
    // The levels a press takes at most in `mode`.
    static int LevelsOf(BuyMode mode);

    static int StatCost(Data::StatType type);
    // The coins a stat level takes: the table's price cut toward zero, also
    // beyond the range of StatCost, which saturates there.
    static double StatPrice(Data::StatType type);
    static int PerkCost(Data::PerkType type);
    static BuyButtonState StatButton(Data::StatType type);
    static BuyButtonState PerkButton(Data::PerkType type);
    // Every buy button of a panel, in the panel's order: the stat tables'
    // order; the unlocked perks in the order they were unlocked, then the
    // locked ones.
    static std::vector<StatBuyButton> StatButtons();
    static std::vector<PerkBuyButton> PerkButtons();

    static std::string_view NameOf(PurchaseResult result);
};

}  // namespace Game::OutGame
