#include "game/OutGame/UI/PerkUpgradeElement.h"

#include <algorithm>
#include <string>

#include "game/Core/DataManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/Util/Gem.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {

using Util::GetReference;

void PerkUpgradeElement::UpdateDisplay() {
    const DataManager* data = GetReference::DataManager();
    const auto* vars = GetReference::OutGameVariables();
    if (!data || !vars) return;
    if (host::GameObject* overlay = LockedPanel.Get(); overlay && overlay->ActiveSelf()) overlay->SetActive(false);
    cost = ShopPurchase::PerkCost(perkType);
    const int lv = vars->FindLevelOfPerk(perkType);
    SetText(currText, data->FindPerkTextOf(perkType, lv));
    if (host::UIImage* icon = Sprite.Get()) icon->SetSprite(data->FindPerkSpriteOf(perkType));
    SetText(Name, data->GetNameOf(perkType));
    SetText(Level, std::string(kLevelPrefix) + std::to_string(lv));
    SetText(MaxLevel, std::string(kMaxLevelPrefix) + std::to_string(data->FindMaxLevelOf(perkType)));
    SetText(Cost, Util::Gem::DisplayGem(static_cast<float>(data->FindPerkCostOf(perkType))));
    isBought = data->IsPerkLevelMax(perkType);
    if (isBought)
        SetText(Cost, std::string(kMaxLevelCost));
    else
        ShowBatch();
}

void PerkUpgradeElement::ShowBatch() {
    const BuyMode mode = CurrentBuyMode();
    if (mode == BuyMode::X1 || IsLocked()) return;
    const BatchQuote quote = ShopPurchase::QuotePerk(perkType, mode);
    SetText(Cost, BatchText(std::max(1, quote.levels), Util::Gem::DisplayGem(static_cast<float>(quote.price))));
}

void PerkUpgradeElement::UpdateLocked() {
    if (host::GameObject* overlay = LockedPanel.Get(); overlay && !overlay->ActiveSelf()) overlay->SetActive(true);
    const DataManager* data = GetReference::DataManager();
    SetText(LockedText, std::string(kUnlockPrefix) + (data ? data->GetLockedTextOf(perkType) : std::string()));
    // The row is this perk's, not the template's: its icon shows beside the
    // veil and its name is the row's, though level and price stay hidden.
    if (!data) return;
    if (host::UIImage* icon = Sprite.Get()) icon->SetSprite(data->FindPerkSpriteOf(perkType));
    SetText(Name, data->GetNameOf(perkType));
}

void PerkUpgradeElement::UpdateCoins() {
    if (isBought) {
        ShowButtonSprite(boughtSprite);
        return;
    }
    ShowButtonSprite(Util::Gem::CompareGem(cost) ? canBuySprite : cannotBuySprite);
    // How many levels the gems pay for changes with the gems.
    ShowBatch();
}

// A level bought rebuilds the whole perk panel, this row included; the row is
// freed at the end of the frame, so its last refresh below is safe and
// touches only itself.
void PerkUpgradeElement::OnUpgrade() {
    if (isBought) {
        // Nothing is bought; the display says why.
        ShopPurchase::RefuseAtMaxLevel(perkType);
        return;
    }
    // A locked perk is not for sale, and its row keeps its overlay: showing
    // its texts would make it look unlocked.
    if (ShopPurchase::BuyPerkBatch(perkType, CurrentBuyMode(), audioSource.Get()).result == PurchaseResult::Locked)
        return;
    UpdateDisplay();
}

void PerkUpgradeElement::LoadFields(host::FieldReader& in) {
    ShopPanelElement::LoadFields(in);
    using host::Need;
    in.Component("currText", currText, Need::Required);
    in.Object("LockedPanel", LockedPanel, Need::Required);
    in.Component("LockedText", LockedText, Need::Required);
}

void PerkUpgradeElement::VisitRefs(host::RefVisitor& v) {
    ShopPanelElement::VisitRefs(v);
    v(currText);
    v(LockedPanel);
    v(LockedText);
}

}  // namespace Game::OutGame::UI
