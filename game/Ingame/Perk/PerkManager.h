#pragma once
// Which perks are offered in the shop and which wait to be unlocked, and the
// step that puts a perk level into force.
#include <utility>
#include <vector>

#include "game/Data/Enums.h"
#include "host/scene/Component.h"
#include "host/scene/Ref.h"

namespace Game::Data {
class PerkData;
}
namespace Game::Ingame::Gun {
class GunBase;
}

namespace Game::Ingame::Perk {

class PerkBase;

class PerkManager : public host::ComponentOf<PerkManager> {
public:
    static constexpr std::string_view kTypeName = "PerkManager";

    void Init();
    // Runs the perk's effect at `level` and unlocks what its levels 1 to
    // `level` name; then the perk panel is rebuilt. Level 0 does nothing.
    void ApplyPerk(Data::PerkType type, int level);
    void UnlockPerk(const Data::PerkData& perk, int level);
    // Tells every perk that the gun was replaced (see PerkBase::OnGunReplaced).
    void GunReplaced(Gun::GunBase& gun);

    // The perk object of a record: the one it names itself when it was wired
    // by hand, otherwise the scene's perk object of the record's type.
    PerkBase* ScriptOf(const Data::PerkData& perk) const;
    PerkBase* ScriptOf(Data::PerkType type) const;
    bool IsUnlocked(Data::PerkType type) const;

    // The level last put into force; 0 for a perk never applied.
    int AppliedLevelOf(Data::PerkType type) const;
    // Perk types offered for purchase, in the order they became unlocked.
    std::vector<Data::PerkType>& DisplayPerkList() { return unlockedPerkList; }
    std::vector<Data::PerkType>& UnlockedPerkList() { return unlockedPerkList; }
    std::vector<Data::PerkType>& LockedPerkList() { return lockedPerkList; }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

private:
    std::vector<Data::PerkType> unlockedPerkList;
    std::vector<Data::PerkType> lockedPerkList;
    std::vector<std::pair<Data::PerkType, int>> appliedLevels;

    // The one perk object of each type, authored in the scene; one field per
    // registered perk (PerkRegistry), in its order.
    std::vector<host::Ref<PerkBase>> scripts;
};

}  // namespace Game::Ingame::Perk
