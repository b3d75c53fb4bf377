#include "game/OutGame/UI/StatUpgradeElement.h"

#include <algorithm>
#include <string>

#include "game/Core/DataManager.h"
#include "game/Data/StatTable.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/Util/Coin.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {

using Util::GetReference;

void StatUpgradeElement::UpdateDisplay() {
    const DataManager* data = GetReference::DataManager();
    if (!data) return;
    cost = ShopPurchase::StatCost(statType);
    price = ShopPurchase::StatPrice(statType);
    if (host::UIImage* icon = Sprite.Get()) icon->SetSprite(data->GetSpriteOfStat(statType));
    SetText(Name, data->GetNameOf(statType));
    const int lv = GetReference::GetPlayerLevelOf(statType);
    SetText(Level, std::string(kLevelPrefix) + std::to_string(lv));
    SetText(MaxLevel, std::string(kMaxLevelPrefix) + std::to_string(LastLevelOf(statType)));
    SetText(currStat, data->GetStatTextOf(statType, lv));
    SetText(afterStat,
            std::string(kNextValueOpen) + data->GetStatTextOf(statType, lv + 1) + std::string(kNextValueClose));
    // The price as the table has it, before it was cut to whole coins.
    SetText(Cost, Util::Coin::CurrencyToString(data->GetCoinOfStat(statType)));
    isBought = data->CheckStatMaxLevel(statType);
    if (isBought) {
        SetText(Cost, std::string(kMaxLevelCost));
        SetText(afterStat, "");
        return;
    }
    ShowBatch();
}

int StatUpgradeElement::LastLevelOf(Data::StatType type) {
    const DataManager* data = GetReference::DataManager();
    const Data::StatTable* table = data ? data->FindStatTableOf(type) : nullptr;
    return table ? static_cast<int>(table->statDatas.size()) : 0;
}

void StatUpgradeElement::ShowBatch() {
    const BuyMode mode = CurrentBuyMode();
    if (mode == BuyMode::X1) return;
    // Nothing affordable: the one level a press would try, and its price.
    const BatchQuote quote = ShopPurchase::QuoteStat(statType, mode);
    SetText(Cost, BatchText(std::max(1, quote.levels), Util::Coin::CurrencyToString(quote.price)));
}

void StatUpgradeElement::UpdateCoins() {
    if (isBought) {
        ShowButtonSprite(boughtSprite);
        return;
    }
    ShowButtonSprite(Util::Coin::CompareCoint(price) ? canBuySprite : cannotBuySprite);
    // How many levels the coins pay for changes with the coins.
    ShowBatch();
}

// The row's own button picture waits for the next coin change, which comes
// with the purchase itself before the level rises.
void StatUpgradeElement::OnUpgrade() {
    if (isBought) {
        // Nothing is bought; the display says why.
        ShopPurchase::RefuseAtMaxLevel(statType);
        return;
    }
    // One press takes as many levels as the buy mode says.
    ShopPurchase::BuyStatBatch(statType, CurrentBuyMode(), audioSource.Get());
    UpdateDisplay();
}

void StatUpgradeElement::LoadFields(host::FieldReader& in) {
    ShopPanelElement::LoadFields(in);
    in.Component("currStat", currStat, host::Need::Required);
    in.Component("afterStat", afterStat, host::Need::Required);
}

void StatUpgradeElement::VisitRefs(host::RefVisitor& v) {
    ShopPanelElement::VisitRefs(v);
    v(currStat);
    v(afterStat);
}

}  // namespace Game::OutGame::UI
