/*
 * Builds the stat shop from a template, one row for each stat table, and passes later refreshes on
 * to the rows. Init joins the toggle that shows or hides the panel's object, then generates the
 * rows. They are held as references, so both update loops skip a row that is gone.
 */
#include "game/OutGame/UI/StatPanel.h"

#include "game/Core/DataManager.h"
#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/UI/StatUpgradeElement.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"
#include "host/ui/UIListLayout.h"

namespace Game::OutGame::UI {

using Util::GetReference;

void StatPanel::Init() {
    elements.clear();
    if (auto* events = GetReference::OutGameEvents())
        events->ToggleStat.AddListener(*this, [this](bool on) { Object().SetActive(on); });
    GenerateElements();
}

void StatPanel::GenerateElements() {
    if (const DataManager* data = GetReference::DataManager())
        for (const auto& table : data->GetStatTableOf()) GenerateElementOf(table.type);
    if (host::GameObject* holder = elementHolder.Get())
        if (auto* layout = holder->GetComponent<host::UIListLayout>()) layout->Arrange();
    // Comes after the rows' own Init, which sets the price that UpdateCoins compares with the
    // coins.
    UpdateCanBuy();
}

void StatPanel::GenerateElementOf(Data::StatType type) {
    host::GameObject* made = GetScene().Instantiate(elementTemplate, elementHolder.Get());
    ShopPanelElement* element = made ? made->GetComponent<StatUpgradeElement>() : nullptr;
    // Null covers both cases: nothing was instantiated, or the object lacks the component. Only
    // the second leaves something to destroy.
    if (!element) {
        // Content names the template; a wrong one is told, and leaves no stray row behind.
        if (made) made->Destroy();
        GetScene().GetLog().Write("StatPanel: template '" + elementTemplate.Name() + "' has no StatUpgradeElement");
        return;
    }
    element->Init(type);
    elements.emplace_back(element);
}

void StatPanel::UpdateCanBuy() {
    for (const auto& ref : elements)
        if (ShopPanelElement* e = ref.Get()) e->UpdateCoins();
}

void StatPanel::UpdateElementOf(Data::StatType type) {
    // The loop does not stop at the first match. UpdateDisplay leaves the button picture alone;
    // that changes through UpdateCoins.
    for (const auto& ref : elements)
        if (ShopPanelElement* e = ref.Get(); e && e->StatTypeOf() == type) e->UpdateDisplay();
}

void StatPanel::LoadFields(host::FieldReader& in) {
    in.Template("elementTemplate", elementTemplate, host::Need::Required);
    in.Object("elementHolder", elementHolder, host::Need::Required);
}

}  // namespace Game::OutGame::UI
