/*
 * Puts perk levels into force and keeps two lists of perk types, those unlocked and those still
 * locked. Init takes both lists from the data manager. ApplyPerk then records the level, runs the
 * effect, moves newly unlocked types between the lists and refreshes the display. The perk objects
 * sit in scripts in PerkRegistry order, which is why a registry index finds the object of a type.
 */
#include "game/Ingame/Perk/PerkManager.h"

#include <algorithm>

#include "game/Core/DataManager.h"
#include "game/Ingame/Perk/PerkBase.h"
#include "game/Ingame/Perk/PerkRegistry.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"

namespace Game::Ingame::Perk {

using Data::PerkType;
using Util::GetReference;

void PerkManager::Init() {
    DataManager* data = GetReference::DataManager();
    unlockedPerkList = data->GetUnlockedPerks();
    lockedPerkList = data->GetLockedPerks();
}

void PerkManager::ApplyPerk(PerkType type, int level) {
    // A negative level never comes from the shop or a valid save; it counts as not taken.
    if (level <= 0) return;
    auto applied = std::find_if(appliedLevels.begin(), appliedLevels.end(), [&](auto& e) { return e.first == type; });
    if (applied != appliedLevels.end())
        applied->second = level;
    else
        appliedLevels.emplace_back(type, level);

    // The level is already recorded here, so an effect that asks AppliedLevelOf gets the new one.
    // It also stays recorded when the data has no record of the type; only the effect, the unlocks
    // and the display update are skipped.
    const DataManager* data = GetReference::DataManager();
    const Data::PerkData* perk = data ? data->FindPerkOf(type) : nullptr;
    if (!perk) return;
    if (PerkBase* script = ScriptOf(*perk)) script->PerkEffect();
    UnlockPerk(*perk, level);
    if (auto* ui = GetReference::UIManager()) ui->UpdatePerkDisplay();
}

void PerkManager::UnlockPerk(const Data::PerkData& perk, int level) {
    // The negative case is cut to 0 before the cast, since as a size_t it would turn huge and
    // select every row. With three rows, level 2 reads rows 0 and 1, and level 5 stops at three.
    const size_t reached = std::min(static_cast<size_t>(std::max(level, 0)), perk.perkLevels.size());
    // Starts from the first row each time, so a perk applied straight at level 3 also unlocks what
    // levels 1 and 2 name. Types already unlocked are passed over, which keeps a repeated call
    // from listing them twice.
    for (size_t i = 0; i < reached; ++i)
        for (PerkType t : perk.perkLevels[i].UnlockPerks) {
            if (IsUnlocked(t)) continue;
            unlockedPerkList.push_back(t);
            auto locked = std::find(lockedPerkList.begin(), lockedPerkList.end(), t);
            if (locked != lockedPerkList.end()) lockedPerkList.erase(locked);
        }
}

void PerkManager::GunReplaced(Gun::GunBase& gun) {
    for (const auto& script : scripts)
        if (PerkBase* s = script.Get()) s->OnGunReplaced(gun);
}

PerkBase* PerkManager::ScriptOf(const Data::PerkData& perk) const {
    return perk.perkScript ? perk.perkScript : ScriptOf(perk.type);
}

PerkBase* PerkManager::ScriptOf(PerkType type) const {
    const std::size_t at = PerkRegistry::IndexOf(type);
    // An unregistered type gets the registry's size as its index, and before LoadFields the vector
    // is empty; this check turns both into null.
    return at < scripts.size() ? scripts[at].Get() : nullptr;
}

bool PerkManager::IsUnlocked(PerkType type) const {
    return std::find(unlockedPerkList.begin(), unlockedPerkList.end(), type) != unlockedPerkList.end();
}

int PerkManager::AppliedLevelOf(PerkType type) const {
    for (const auto& [t, l] : appliedLevels)
        if (t == type) return l;
    return 0;
}

void PerkManager::LoadFields(host::FieldReader& in) {
    // Each field names the object that carries the perk of that type.
    scripts.assign(PerkRegistry::All().size(), {});
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        const PerkKind& kind = PerkRegistry::All()[i];
        kind.readEffect(in, kind.name, scripts[i]);
    }
}

void PerkManager::VisitRefs(host::RefVisitor& v) {
    for (auto& script : scripts) v(script);
}

}  // namespace Game::Ingame::Perk
