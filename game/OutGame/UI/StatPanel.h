#pragma once
// The stat shop: one row per stat table, in the tables' order. Built once at
// start; its rows refresh themselves after each purchase.
#include <vector>

#include "game/Data/Enums.h"
#include "host/scene/Component.h"
#include "host/content/FieldReader.h"
#include "host/scene/Ref.h"
#include "host/scene/Template.h"

namespace Game::OutGame::UI {

class ShopPanelElement;

class StatPanel : public host::ComponentOf<StatPanel> {
public:
    static constexpr std::string_view kTypeName = "StatPanel";

    StatPanel() = default;
    // Rows belong to the panel that made them.
    StatPanel(const StatPanel& o)
        : ComponentOf(o), elementTemplate(o.elementTemplate), elementHolder(o.elementHolder) {}

    void Init();
    void GenerateElements();
    void GenerateElementOf(Data::StatType type);
    // The buy-button picture of every row, in list order.
    void UpdateCanBuy();
    // The texts of the row of `type`, after a purchase made without its button.
    void UpdateElementOf(Data::StatType type);

    // The rows in creation order; a row whose object is gone reads null.
    const std::vector<host::Ref<ShopPanelElement>>& Elements() const { return elements; }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override { v(elementHolder); }

private:
    host::TemplateRef elementTemplate;
    host::ObjectRef elementHolder;
    std::vector<host::Ref<ShopPanelElement>> elements;
};

}  // namespace Game::OutGame::UI
