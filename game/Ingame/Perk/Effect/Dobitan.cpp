/*
 * PerkEffect only registers a listener, guarded against being added twice; the options are written
 * later, each time the event fires.
 */
#include "game/Ingame/Perk/Effect/Dobitan.h"

#include "game/Core/EventManager.h"
#include "game/Ingame/Gun/GunBase.h"
#include "game/Util/GetReference.h"

namespace Game::Ingame::Perk {

using Util::GetReference;

void Dobitan::PerkEffect() {
    auto* events = GetReference::EventManager();
    if (!events || !events->OnEnemyAttacked) return;
    if (FirstListenOn(events->OnEnemyAttacked.get()))
        events->OnEnemyAttacked->AddListener(*this, [this] { EnableRicochet(); });
}

void Dobitan::EnableRicochet() {
    Gun::GunBase* gun = GetReference::Gun();
    if (!gun) return;
    // Read at each event, so a new level counts from then on. A value of 2 lets later bullets
    // bounce twice.
    const int v = dobiCount();
    gun->Option().AllowRecochet = true;
    gun->Option().RicochetCount = v;
    gun->Option().MaxRicochetCount = v;
}

std::string Dobitan::PerkDescription(int level) const { return DescribeLevel(level, &ShowPlain); }

}  // namespace Game::Ingame::Perk
