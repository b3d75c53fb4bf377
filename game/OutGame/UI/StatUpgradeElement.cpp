#include "game/OutGame/UI/StatUpgradeElement.h"

#include <string>

#include "game/Core/DataManager.h"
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
    SetText(MaxLevel, std::string(kMaxLevelPrefix) + std::to_string(data->FindMaxLevelOf(statType)));
    SetText(currStat, data->GetStatTextOf(statType, lv));
    SetText(afterStat,
            std::string(kNextValueOpen) + data->GetStatTextOf(statType, lv + 1) + std::string(kNextValueClose));
    // The price as the table has it, before it was cut to whole coins.
    SetText(Cost, Util::Coin::CurrencyToString(data->GetCoinOfStat(statType)));
    isBought = data->CheckStatMaxLevel(statType);
    if (isBought) {
        SetText(Cost, std::string(kMaxLevelCost));
        SetText(afterStat, "");
    }
}

void StatUpgradeElement::UpdateCoins() {
    if (isBought)
        ShowButtonSprite(boughtSprite);
    else
        ShowButtonSprite(Util::Coin::CompareCoint(price) ? canBuySprite : cannotBuySprite);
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
    const auto* settings = GetReference::Settings();
    ShopPurchase::BuyStatBatch(statType, settings ? settings->Current().buyMode : BuyMode::X1, audioSource.Get());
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
