/*
 * Writes the stun switch and chance straight into the gun's options, without listening to an
 * event.
 */
#include "game/Ingame/Perk/Effect/Stun.h"

#include "game/Ingame/Gun/GunBase.h"
#include "game/Util/GetReference.h"

namespace Game::Ingame::Perk {

void Stun::PerkEffect() {
    if (Gun::GunBase* gun = Util::GetReference::Gun()) WriteOptions(*gun);
}

void Stun::OnGunReplaced(Gun::GunBase& gun) {
    // The perk manager calls this for unheld perks too, which must not switch stun on.
    if (IsHeld()) WriteOptions(gun);
}

void Stun::WriteOptions(Gun::GunBase& gun) const {
    const int v = stunChance();
    gun.Option().AllowStun = true;
    gun.Option().StunChance = v;
}

std::string Stun::PerkDescription(int level) const { return DescribeLevel(level, &ShowPlain); }

}  // namespace Game::Ingame::Perk
