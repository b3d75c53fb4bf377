/*
 * Subscribes to the enemy-attacked event at most once in a row per event hub, then copies the
 * current perk variable into the gun's options at each event.
 */
#include "game/Ingame/Perk/Effect/InstantDeath.h"

#include "game/Core/EventManager.h"
#include "game/Ingame/Gun/GunBase.h"
#include "game/Util/GetReference.h"

namespace Game::Ingame::Perk {

using Util::GetReference;

void InstantDeath::PerkEffect() {
    auto* events = GetReference::EventManager();
    if (!events || !events->OnEnemyAttacked) return;
    if (FirstListenOn(events->OnEnemyAttacked.get()))
        events->OnEnemyAttacked->AddListener(*this, [this] { EnableInstKill(); });
}

void InstantDeath::EnableInstKill() {
    // Looked up at each event rather than kept, so the write follows a gun change.
    Gun::GunBase* gun = GetReference::Gun();
    if (!gun) return;
    const int v = instKillChance();
    gun->Option().InstantKillChanceForRichochet = static_cast<float>(v);
}

std::string InstantDeath::PerkDescription(int level) const { return DescribeLevel(level, &ShowPlain); }

}  // namespace Game::Ingame::Perk
