/*
 * Carries what stat and perk rows share: price, type, button wiring and reading of the authored
 * fields. Each Init stores the type before it fills the row, because the subclass's UpdateDisplay
 * may look its texts up by that type. A press then comes back through the listener to OnUpgrade,
 * which the subclass supplies.
 */
#include "game/OutGame/UI/ShopPanelElement.h"

#include "game/Core/DataManager.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/OutGame/UI/PurchaseButton.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {

PurchaseButton* ShopPanelElement::UpgradeButton() const { return upgradeButton.Get(); }

void ShopPanelElement::Init(Data::StatType type) {
    cost = ShopPurchase::StatCost(type);
    isBought = false;
    statType = type;
    InitButton();
    UpdateDisplay();
}

void ShopPanelElement::Init(Data::PerkType type, bool isUnlocked) {
    cost = ShopPurchase::PerkCost(type);
    isBought = false;
    perkType = type;
    InitButton();
    // A locked row skips UpdateDisplay. The base UpdateLocked is empty, so without an override the
    // labels keep what they had.
    if (isUnlocked)
        UpdateDisplay();
    else
        UpdateLocked();
}

void ShopPanelElement::InitButton() {
    PurchaseButton* button = upgradeButton.Get();
    // Without a button the row is still filled in by Init, but no press reaches OnUpgrade.
    if (!button) return;
    button->Init();
    button->Pressed().AddListener(*this, [this] { OnUpgrade(); });
}

void ShopPanelElement::SetText(const host::Ref<host::UILabel>& label, std::string text) {
    if (host::UILabel* l = label.Get()) l->SetText(std::move(text));
}

void ShopPanelElement::ShowButtonSprite(const std::string& sprite) {
    if (host::UIImage* image = buttonImage.Get()) image->SetSprite(sprite);
}

// Ten levels at "1.25k" give "<size=70%>x10</size>", a line break and "1.25k". The tag closes
// before the price, which so keeps its full size.
std::string ShopPanelElement::BatchText(int levels, const std::string& price) {
    return std::string(kBatchOpen) + std::to_string(levels) + std::string(kBatchClose) + price;
}

BuyMode ShopPanelElement::CurrentBuyMode() {
    const SettingsStore* settings = Util::GetReference::Settings();
    return settings ? settings->Current().buyMode : BuyMode::X1;
}

void ShopPanelElement::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("Sprite", Sprite, Need::Required);
    in.Component("Cost", Cost, Need::Required);
    in.Component("Name", Name, Need::Required);
    in.Component("Level", Level, Need::Required);
    in.Component("MaxLevel", MaxLevel, Need::Required);
    in.Component("upgradeButton", upgradeButton, Need::Required);
    in.Component("buttonImage", buttonImage, Need::Required);
    // The empty test runs only after a successful read, so a key that could not be read gets no
    // second message from here.
    for (auto [key, sprite] : {std::pair<std::string_view, std::string*>{"boughtSprite", &boughtSprite},
                               {"canBuySprite", &canBuySprite},
                               {"cannotBuySprite", &cannotBuySprite}})
        if (in.Sprite(key, *sprite, Need::Required) && sprite->empty()) in.Error(key, "must name a sprite");
    in.Component("audioSource", audioSource, Need::Required);
}

void ShopPanelElement::VisitRefs(host::RefVisitor& v) {
    v(Sprite);
    v(Cost);
    v(Name);
    v(Level);
    v(MaxLevel);
    v(upgradeButton);
    v(buttonImage);
    v(audioSource);
}

}  // namespace Game::OutGame::UI
