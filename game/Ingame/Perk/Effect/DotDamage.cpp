/*
 * Copies the perk's current value into the gun's options; bullets already fired keep the ratio
 * they copied.
 */
#include "game/Ingame/Perk/Effect/DotDamage.h"

#include "game/Ingame/Gun/GunBase.h"
#include "game/Util/GetReference.h"

namespace Game::Ingame::Perk {

void DotDamage::PerkEffect() {
    if (Gun::GunBase* gun = Util::GetReference::Gun()) WriteOptions(*gun);
}

void DotDamage::OnGunReplaced(Gun::GunBase& gun) {
    // A perk that is not held must leave the new gun's ratio alone.
    if (IsHeld()) WriteOptions(gun);
}

void DotDamage::WriteOptions(Gun::GunBase& gun) const {
    const int v = bleedingDamageRatio();
    gun.Option().BleedingDamageRatio = v;
}

std::string DotDamage::PerkDescription(int level) const { return DescribeLevel(level, &ShowPlain); }

}  // namespace Game::Ingame::Perk
