/*
 * Turns each enemy-attacked event into a write of two gun options, a switch and a count, with the
 * count read afresh from the perk's current level.
 */
#include "game/Ingame/Perk/Effect/Penetrate.h"

#include "game/Core/EventManager.h"
#include "game/Ingame/Gun/GunBase.h"
#include "game/Util/GetReference.h"

namespace Game::Ingame::Perk {

using Util::GetReference;

void Penetrate::PerkEffect() {
    auto* events = GetReference::EventManager();
    if (!events || !events->OnEnemyAttacked) return;
    if (FirstListenOn(events->OnEnemyAttacked.get()))
        events->OnEnemyAttacked->AddListener(*this, [this] { SetPenetrate(); });
}

// A later level needs no new listener, since the next event reads its variable.
void Penetrate::SetPenetrate() {
    Gun::GunBase* gun = GetReference::Gun();
    if (!gun) return;
    const int v = penetrateCount();
    gun->Option().AllowPenetrate = true;
    gun->Option().PenetrateCount = v;
}

std::string Penetrate::PerkDescription(int level) const { return DescribeLevel(level, &ShowPlain); }

}  // namespace Game::Ingame::Perk
