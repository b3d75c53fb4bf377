#pragma once
// A stat row of the stat shop: the value at the current level and, in green,
// the value at the next one. Coins buy the next level.
#include "game/OutGame/UI/ShopPanelElement.h"

namespace Game::OutGame::UI {

class StatUpgradeElement : public host::ComponentOf<StatUpgradeElement, ShopPanelElement> {
public:
    static constexpr std::string_view kTypeName = "StatUpgradeElement";
    static constexpr std::string_view kLevelPrefix = "Lv.";
    static constexpr std::string_view kNextValueOpen = "<color=green>";
    static constexpr std::string_view kNextValueClose = "</color>";

    void UpdateDisplay() override;
    void UpdateCoins() override;

    host::UILabel* CurrStatLabel() const { return currStat.Get(); }
    host::UILabel* AfterStatLabel() const { return afterStat.Get(); }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void OnUpgrade() override;

private:
    host::Ref<host::UILabel> currStat;
    host::Ref<host::UILabel> afterStat;
};

}  // namespace Game::OutGame::UI
