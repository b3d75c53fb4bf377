/*
 * Writes the coin balance into a label, once at Init and again on each UpdateCoin event. The event
 * carries no amount to the listener, so the balance is read afresh from OutGameVariables.
 */
#include "game/OutGame/UI/CoinIndicator.h"

#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/Coin.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {

void CoinIndicator::Init() {
    if (auto* events = Util::GetReference::OutGameEvents())
        events->UpdateCoin.AddListener(*this, [this] { UpdateCoinText(); });
    UpdateCoinText();
}

void CoinIndicator::UpdateCoinText() {
    auto* vars = Util::GetReference::OutGameVariables();
    host::UILabel* label = coinText.Get();
    // With the variables or the label absent, the text is left as it was.
    if (vars && label) label->SetText(Util::Coin::CurrencyToString(vars->Coin));
}

void CoinIndicator::LoadFields(host::FieldReader& in) { in.Component("coinText", coinText, host::Need::Required); }

void CoinIndicator::VisitRefs(host::RefVisitor& v) { v(coinText); }

}  // namespace Game::OutGame::UI
