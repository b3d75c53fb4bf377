#pragma once
#include <string>
#include <vector>

#include "game/Data/Enums.h"
#include "game/Data/PerkLevelData.h"

namespace Game::Ingame::Perk {
class PerkBase;
}

namespace Game::Data {

// One perk and its levels.
class PerkData {
public:
    std::string perkName;
    std::string lockedText;
    PerkType type = PerkType::None;
    std::string perkSprite;  // sprite name
    // The content names the perk's behaviour by its perk type name; the owner
    // points `perkScript` at the matching perk object once those exist. It is
    // not owned, and null until then.
    std::string perkScriptName;
    Ingame::Perk::PerkBase* perkScript = nullptr;
    std::vector<PerkLevelData> perkLevels;
    bool isUnlocked = false;

    const std::string& PerkName() const { return perkName; }
    const std::string& LockedText() const { return lockedText; }
    PerkType Type() const { return type; }
    const std::string& PerkSprite() const { return perkSprite; }
    Ingame::Perk::PerkBase* PerkScript() const { return perkScript; }
    const std::vector<PerkLevelData>& PerkLevels() const { return perkLevels; }
    bool IsUnlocked() const { return isUnlocked; }

    friend bool operator==(const PerkData&, const PerkData&) = default;
};

}  // namespace Game::Data
