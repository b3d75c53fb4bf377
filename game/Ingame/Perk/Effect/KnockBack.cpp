/*
 * Listens to the enemy-attacked event and, each time it fires, writes the perk's current variable
 * as the gun's knock-back distance; the description shows a scaled number instead.
 */
#include "game/Ingame/Perk/Effect/KnockBack.h"

#include "game/Core/EventManager.h"
#include "game/Ingame/Gun/GunBase.h"
#include "game/Util/GetReference.h"

namespace Game::Ingame::Perk {

using Util::GetReference;

void KnockBack::PerkEffect() {
    auto* events = GetReference::EventManager();
    if (!events || !events->OnEnemyAttacked) return;
    if (FirstListenOn(events->OnEnemyAttacked.get()))
        events->OnEnemyAttacked->AddListener(*this, [this] { SetKnockBack(); });
}

void KnockBack::SetKnockBack() {
    Gun::GunBase* gun = GetReference::Gun();
    if (!gun) return;
    const int v = knockBackDistance();
    gun->Option().KnockBackDistance = static_cast<float>(v);
}

std::string KnockBack::PerkDescription(int level) const { return DescribeLevel(level, &ShowTimesTen); }

// Widened before multiplying so that a large int cannot overflow; a variable of 3 gives "30".
std::string KnockBack::ShowTimesTen(int variable) { return std::to_string(static_cast<long long>(variable) * 10); }

}  // namespace Game::Ingame::Perk
