#pragma once
// One row of a shop panel: icon, name, level, last level, price and a buy
// button whose picture says whether the item is at its last level,
// affordable or not. A stat row or a perk row, made from an authored template.
#include <string>

#include "game/Data/Enums.h"
#include "game/OutGame/Settings/GameSettings.h"
#include "host/audio/AudioSource.h"
#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/ui/UIImage.h"
#include "host/ui/UILabel.h"

namespace Game::OutGame::UI {

class PurchaseButton;

class ShopPanelElement : public host::Component {
public:
    static constexpr std::string_view kMaxLevelCost = "Max Level";
    static constexpr std::string_view kMaxLevelPrefix = "MAX LV.";
    // In the x10 and MAX buy modes the price shows under the levels a press
    // takes, which are written smaller: "x10" over "1.25k".
    static constexpr std::string_view kBatchOpen = "<size=82%>x";
    static constexpr std::string_view kBatchClose = "</size>\n";

    // The price text of a press that takes `levels` levels for `price`.
    static std::string BatchText(int levels, const std::string& price);

    // Set-up as a perk row; the perk's texts when it is unlocked, the lock
    // overlay otherwise.
    virtual void Init(Data::PerkType type, bool isUnlocked);
    // Set-up as a stat row.
    void Init(Data::StatType type);
    virtual void UpdateDisplay() = 0;
    // Shows the row as locked; only perk rows can be.
    virtual void UpdateLocked() {}
    // The buy button's picture.
    virtual void UpdateCoins() = 0;

    Data::StatType StatTypeOf() const { return statType; }
    Data::PerkType PerkTypeOf() const { return perkType; }
    bool IsBought() const { return isBought; }
    int CostValue() const { return cost; }
    host::UIImage* Icon() const { return Sprite.Get(); }
    host::UILabel* CostLabel() const { return Cost.Get(); }
    host::UILabel* NameLabel() const { return Name.Get(); }
    host::UILabel* LevelLabel() const { return Level.Get(); }
    host::UILabel* MaxLevelLabel() const { return MaxLevel.Get(); }
    host::UIImage* ButtonImage() const { return buttonImage.Get(); }
    PurchaseButton* UpgradeButton() const;
    const std::string& BoughtSprite() const { return boughtSprite; }
    const std::string& CanBuySprite() const { return canBuySprite; }
    const std::string& CannotBuySprite() const { return cannotBuySprite; }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    ShopPanelElement() = default;
    ShopPanelElement(const ShopPanelElement&) = default;

    // The purchase, run at every step of the buy button.
    virtual void OnUpgrade() = 0;
    // Readies the buy button and joins its steps.
    void InitButton();
    static void SetText(const host::Ref<host::UILabel>& label, std::string text);
    void ShowButtonSprite(const std::string& sprite);
    // The buy mode of the shops' switch (x1 without settings).
    static BuyMode CurrentBuyMode();

    host::Ref<host::UIImage> Sprite;
    host::Ref<host::UILabel> Cost;
    host::Ref<host::UILabel> Name;
    host::Ref<host::UILabel> Level;
    host::Ref<host::UILabel> MaxLevel;
    host::Ref<PurchaseButton> upgradeButton;
    host::Ref<host::UIImage> buttonImage;
    std::string boughtSprite;
    std::string canBuySprite;
    std::string cannotBuySprite;
    host::Ref<host::AudioSource> audioSource;
    Data::StatType statType{};
    Data::PerkType perkType{};
    bool isBought = false;
    int cost = 0;
};

}  // namespace Game::OutGame::UI
