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

    // The level at which a stat whose table ends is at its last level: the
    // table's row count (its rows are labelled from 0, level n reads row n - 1).
    static int LastLevelOf(Data::StatType type);

    host::UILabel* CurrStatLabel() const { return currStat.Get(); }
    host::UILabel* AfterStatLabel() const { return afterStat.Get(); }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void OnUpgrade() override;

private:
    // In x10 and MAX: the levels a press takes now and their price.
    void ShowBatch();

    // The whole price, which `cost` cannot hold beyond the int range.
    double price = 0.0;
    host::Ref<host::UILabel> currStat;
    host::Ref<host::UILabel> afterStat;
};

}  // namespace Game::OutGame::UI
