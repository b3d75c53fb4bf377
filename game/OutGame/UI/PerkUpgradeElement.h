#pragma once
// A perk row of the perk shop: the perk's description at its current level,
// or, while the perk is locked, an overlay with its unlock hint. Gems buy
// the next level.
#include "game/OutGame/UI/ShopPanelElement.h"
#include "host/scene/GameObject.h"

namespace Game::OutGame::UI {

class PerkUpgradeElement : public host::ComponentOf<PerkUpgradeElement, ShopPanelElement> {
public:
    static constexpr std::string_view kTypeName = "PerkUpgradeElement";
    static constexpr std::string_view kLevelPrefix = "LV.";
    static constexpr std::string_view kUnlockPrefix = "UNLOCK: ";

    void UpdateDisplay() override;
    void UpdateLocked() override;
    void UpdateCoins() override;

    host::UILabel* CurrTextLabel() const { return currText.Get(); }
    host::GameObject* LockedOverlay() const { return LockedPanel.Get(); }
    bool IsLocked() const {
        const host::GameObject* overlay = LockedPanel.Get();
        return overlay && overlay->ActiveSelf();
    }
    host::UILabel* LockedTextLabel() const { return LockedText.Get(); }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void OnUpgrade() override;

private:
    // In x10 and MAX: the levels a press takes now and their price.
    void ShowBatch();

    host::Ref<host::UILabel> currText;
    host::ObjectRef LockedPanel;
    host::Ref<host::UILabel> LockedText;
};

}  // namespace Game::OutGame::UI
