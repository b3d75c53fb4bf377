#pragma once
// The perk shop: a row for every unlocked perk, in the order they were
// unlocked, then one for every locked perk. Rebuilt whole whenever a perk
// level is put into force after start.
#include <vector>

#include "game/Data/Enums.h"
#include "host/scene/Component.h"
#include "host/content/FieldReader.h"
#include "host/scene/Ref.h"
#include "host/scene/Template.h"

namespace Game::OutGame::UI {

class ShopPanelElement;

class PerkPanel : public host::ComponentOf<PerkPanel> {
public:
    static constexpr std::string_view kTypeName = "PerkPanel";

    PerkPanel() = default;
    // Rows belong to the panel that made them.
    PerkPanel(const PerkPanel& o)
        : ComponentOf(o), elementTemplate(o.elementTemplate), elementHolder(o.elementHolder) {}

    void Init();
    void GenerateElements();
    void GenerateElementOf(Data::PerkType type, bool isUnlocked);
    void UpdateCanBuy();
    // Destroys every row and builds a fresh set in the current order. The old
    // rows go at the end of the frame, so the row whose purchase asked for
    // this still finishes its own handler.
    void UpdatePanels();

    const std::vector<host::Ref<ShopPanelElement>>& Elements() const { return elements; }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override { v(elementHolder); }

private:
    host::TemplateRef elementTemplate;
    host::ObjectRef elementHolder;
    std::vector<host::Ref<ShopPanelElement>> elements;
};

}  // namespace Game::OutGame::UI
