/*
 * Writes the gem balance into a label at Init and on each UpdateGem event, reading it afresh from
 * OutGameVariables.
 */
#include "game/OutGame/UI/GemIndicator.h"

#include <string>

#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {

void GemIndicator::Init() {
    if (auto* events = Util::GetReference::OutGameEvents())
        events->UpdateGem.AddListener(*this, [this] { UpdateCoinText(); });
    UpdateCoinText();
}

void GemIndicator::UpdateCoinText() {
    auto* vars = Util::GetReference::OutGameVariables();
    host::UILabel* label = gemText.Get();
    // The whole number is written out, unlike coins, which go through CurrencyToString. If either
    // pointer is null the old text stays.
    if (vars && label) label->SetText(std::to_string(vars->Gem));
}

void GemIndicator::LoadFields(host::FieldReader& in) { in.Component("gemText", gemText, host::Need::Required); }

void GemIndicator::VisitRefs(host::RefVisitor& v) { v(gemText); }

}  // namespace Game::OutGame::UI
