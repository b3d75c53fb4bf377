/*
 * Writes the number of enemies at the defence line, over the limit, into a label. The checker's
 * count event and the colour-blind palette both lead to UpdateText, which asks for the count and
 * the colour anew each time, so neither is stored here.
 */
#include "game/OutGame/UI/EnemyBounded.h"

#include "game/Ingame/Player/EnemyChecker.h"
#include "game/OutGame/UI/ColourBlindPalette.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {

namespace {

// Reached through the player manager on each call; null while there is no manager.
Ingame::Player::EnemyChecker* DefenceLine() {
    auto* pm = Util::GetReference::PlayerManager();
    return pm ? pm->Checker() : nullptr;
}

}  // namespace

int EnemyBounded::count() const {
    auto* line = DefenceLine();
    return line ? line->EnemyCount() : 0;
}

std::string EnemyBounded::CountText(int n) { return CountText(n, kCountColour); }

std::string EnemyBounded::CountText(int n, std::string_view colour) {
    // Only the count is enlarged and coloured; the slash and the limit keep the label's own style.
    return "<size=120%><color=" + std::string(colour) + ">" + std::to_string(n) + "</color></size> / " +
           std::to_string(Ingame::Player::EnemyChecker::kLimit);
}

void EnemyBounded::Init() {
    // Joined only if the line exists by now, so Init belongs after the player's set-up.
    if (auto* line = DefenceLine()) line->OnCountChange().AddListener(*this, [this] { UpdateText(); });
    UpdateText();
}

void EnemyBounded::UpdateText() {
    const ColourBlindPalette* palette = ColourBlindPalette::Active();
    if (host::UILabel* label = text.Get())
        label->SetText(palette ? CountText(count(), palette->CountColour()) : CountText(count()));
}

void EnemyBounded::LoadFields(host::FieldReader& in) { in.Component("text", text, host::Need::Required); }

void EnemyBounded::VisitRefs(host::RefVisitor& v) { v(text); }

}  // namespace Game::OutGame::UI
