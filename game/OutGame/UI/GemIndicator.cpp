/*
 * Shows the gem count in its label, written once at Init and again each time the UpdateGem event
 * fires; nothing is polled. A missing label or missing variables leave the text as it was.
 */
#include "game/OutGame/UI/GemIndicator.h"

#include <string>

#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Settings/GameSettings.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/Util/Coin.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {

void GemIndicator::Init() {
    if (auto* events = Util::GetReference::OutGameEvents())
        events->UpdateGem.AddListener(*this, [this] { UpdateCoinText(); });
    // The event reports only later changes, so the count that already stands is written here.
    UpdateCoinText();
}

void GemIndicator::UpdateCoinText() {
    auto* vars = Util::GetReference::OutGameVariables();
    host::UILabel* label = gemText.Get();
    if (!vars || !label) return;
    // The unit letters are for coins: in them the gems stay whole digits.
    const auto* settings = Util::GetReference::Settings();
    // Without a settings store the Suffix notation applies, so 1500 gems show as "1500".
    const Notation notation = settings ? settings->Current().notation : Notation::Suffix;
    label->SetText(notation == Notation::Suffix ? std::to_string(vars->Gem)
                                                : Util::Coin::CurrencyToString(vars->Gem, notation));
}

void GemIndicator::LoadFields(host::FieldReader& in) { in.Component("gemText", gemText, host::Need::Required); }

void GemIndicator::VisitRefs(host::RefVisitor& v) { v(gemText); }

}  // namespace Game::OutGame::UI
