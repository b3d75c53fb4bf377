/*
 * Builds the perk shop's rows from a template and keeps references to them. Init starts listening
 * for the toggle that shows or hides the panel and builds the first set; UpdatePanels replaces the
 * set later. Both go through GenerateElements, which takes unlocked perks first, then locked ones,
 * and ends by refreshing what each row shows as affordable.
 */
#include "game/OutGame/UI/PerkPanel.h"

#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/UI/PerkUpgradeElement.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"
#include "host/ui/UIListLayout.h"

namespace Game::OutGame::UI {

using Util::GetReference;

void PerkPanel::Init() {
    elements.clear();
    if (auto* events = GetReference::OutGameEvents())
        events->TogglePerk.AddListener(*this, [this](bool on) { Object().SetActive(on); });
    GenerateElements();
}

void PerkPanel::GenerateElements() {
    // Copies: a row's set-up must not see the lists change under it.
    if (const auto* shown = GetReference::DisplayPerkTypes())
        for (Data::PerkType type : std::vector<Data::PerkType>(*shown)) GenerateElementOf(type, true);
    if (const auto* locked = GetReference::LockedPerkTypes())
        for (Data::PerkType type : std::vector<Data::PerkType>(*locked)) GenerateElementOf(type, false);
    // Arranged once, after both lists, so that the layout sees the whole set of rows.
    if (host::GameObject* holder = elementHolder.Get())
        if (auto* layout = holder->GetComponent<host::UIListLayout>()) layout->Arrange();
    UpdateCanBuy();
}

void PerkPanel::GenerateElementOf(Data::PerkType type, bool isUnlocked) {
    host::GameObject* made = GetScene().Instantiate(elementTemplate, elementHolder.Get());
    // A failed Instantiate and a template without the component both end up as a null element.
    ShopPanelElement* element = made ? made->GetComponent<PerkUpgradeElement>() : nullptr;
    if (!element) {
        // Content names the template; a wrong one is told, and leaves no stray row behind.
        if (made) made->Destroy();
        GetScene().GetLog().Write("PerkPanel: template '" + elementTemplate.Name() + "' has no PerkUpgradeElement");
        return;
    }
    element->Init(type, isUnlocked);
    elements.emplace_back(element);
}

// Changes no row's level or order, only its look for the current gems, so it is much cheaper than
// UpdatePanels.
void PerkPanel::UpdateCanBuy() {
    for (const auto& ref : elements)
        if (ShopPanelElement* e = ref.Get()) e->UpdateCoins();
}

void PerkPanel::UpdatePanels() {
    for (const auto& ref : elements)
        if (ShopPanelElement* e = ref.Get()) e->Object().Destroy();
    // Destroyed rows live until the frame ends, so their references are dropped here; otherwise
    // the refresh at the end of GenerateElements would reach the old rows too.
    elements.clear();
    GenerateElements();
}

void PerkPanel::LoadFields(host::FieldReader& in) {
    in.Template("elementTemplate", elementTemplate, host::Need::Required);
    in.Object("elementHolder", elementHolder, host::Need::Required);
}

}  // namespace Game::OutGame::UI
