#include "game/Ingame/Perk/Effect/MutipleBullet.h"

#include "game/Ingame/Perk/PerkManager.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/Util/GetReference.h"

namespace Game::Ingame::Perk {

using Util::GetReference;

void MutipleBullet::PerkEffect() {
    auto* player = GetReference::PlayerManager();
    if (!player) return;
    player->ChangeGun(Data::GunType::ShotGun);
    // The new gun starts with cleared options; the perks that write theirs
    // only when applied put them on it now rather than at the next start.
    if (auto* perks = GetReference::PerkManager())
        if (Gun::GunBase* gun = player->CurrentGun()) perks->GunReplaced(*gun);
}

std::string MutipleBullet::PerkDescription(int level) const { return DescribeLevel(level, &ShowPlain); }

}  // namespace Game::Ingame::Perk
