/*
 * Applies perk levels and keeps the lists of unlocked and locked perk types. ApplyPerk records the
 * level, runs the perk's script, moves newly unlocked types between the lists and then refreshes
 * the display. The scripts are scene components, bound by LoadFields and found by type through
 * ScriptOf.
 */
#include "game/Ingame/Perk/PerkManager.h"

#include <algorithm>

#include "game/Core/DataManager.h"
#include "game/Ingame/Perk/Effect/Dobitan.h"
#include "game/Ingame/Perk/Effect/DotDamage.h"
#include "game/Ingame/Perk/Effect/Electric.h"
#include "game/Ingame/Perk/Effect/InstantDeath.h"
#include "game/Ingame/Perk/Effect/KnockBack.h"
#include "game/Ingame/Perk/Effect/MutipleBullet.h"
#include "game/Ingame/Perk/Effect/Penetrate.h"
#include "game/Ingame/Perk/Effect/Stun.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"

namespace Game::Ingame::Perk {

using Data::PerkType;
using Util::GetReference;

// Replaces both lists outright, so it has to run before ApplyPerk, whose unlocks it would
// otherwise discard. Applied levels are left untouched.
void PerkManager::Init() {
    DataManager* data = GetReference::DataManager();
    unlockedPerkList = data->GetUnlockedPerks();
    lockedPerkList = data->GetLockedPerks();
}

void PerkManager::ApplyPerk(PerkType type, int level) {
    // A negative level never comes from the shop or a valid save; it counts as not taken.
    if (level <= 0) return;
    // One entry per type: a repeated perk overwrites its level. This happens before the data
    // lookup, so the level is recorded even when no perk data is found.
    auto applied = std::find_if(appliedLevels.begin(), appliedLevels.end(), [&](auto& e) { return e.first == type; });
    if (applied != appliedLevels.end())
        applied->second = level;
    else
        appliedLevels.emplace_back(type, level);

    const DataManager* data = GetReference::DataManager();
    const Data::PerkData* perk = data ? data->FindPerkOf(type) : nullptr;
    if (!perk) return;
    // The effect may call back into GunReplaced, as the shotgun perk does; the unlock lists still
    // hold their earlier state then.
    if (PerkBase* script = ScriptOf(*perk)) script->PerkEffect();
    UnlockPerk(*perk, level);
    if (auto* ui = GetReference::UIManager()) ui->UpdatePerkDisplay();
}

void PerkManager::UnlockPerk(const Data::PerkData& perk, int level) {
    // Every level up to the reached one is walked, so a perk applied directly at level 3 also
    // gives the unlocks of levels 1 and 2. The negative clamp comes before the cast, which would
    // otherwise wrap to a huge count; level 5 with three entries stops at 3.
    const size_t reached = std::min(static_cast<size_t>(std::max(level, 0)), perk.perkLevels.size());
    for (size_t i = 0; i < reached; ++i)
        for (PerkType t : perk.perkLevels[i].UnlockPerks) {
            // Repeated walks meet the same types again, and this keeps them from being listed
            // twice.
            if (IsUnlocked(t)) continue;
            unlockedPerkList.push_back(t);
            auto locked = std::find(lockedPerkList.begin(), lockedPerkList.end(), t);
            if (locked != lockedPerkList.end()) lockedPerkList.erase(locked);
        }
}

void PerkManager::GunReplaced(Gun::GunBase& gun) {
    // Asks scripts whether or not their perk is held, so each override has to check that itself.
    for (const auto& entry : Data::EnumEntries(PerkType{}))
        if (PerkBase* script = ScriptOf(entry.value)) script->OnGunReplaced(gun);
}

PerkBase* PerkManager::ScriptOf(const Data::PerkData& perk) const {
    // A script set in the perk data takes precedence over the scene's object for that type.
    return perk.perkScript ? perk.perkScript : ScriptOf(perk.type);
}

PerkBase* PerkManager::ScriptOf(PerkType type) const {
    switch (type) {
        case PerkType::MutipleBullet: return mutipleBullet.Get();
        case PerkType::Penetrate: return penetrate.Get();
        case PerkType::KnockBack: return knockBack.Get();
        case PerkType::Dobitan: return dobitan.Get();
        case PerkType::Electric: return electric.Get();
        case PerkType::Stun: return stun.Get();
        case PerkType::DotDamage: return dotDamage.Get();
        case PerkType::InstantDeath: return instantDeath.Get();
        case PerkType::None: break;
    }
    // Reached for None and for values outside the enum; callers treat null as nothing to run.
    return nullptr;
}

bool PerkManager::IsUnlocked(PerkType type) const {
    return std::find(unlockedPerkList.begin(), unlockedPerkList.end(), type) != unlockedPerkList.end();
}

int PerkManager::AppliedLevelOf(PerkType type) const {
    for (const auto& [t, l] : appliedLevels)
        if (t == type) return l;
    // Stored levels are above 0, so 0 can only mean not applied.
    return 0;
}

void PerkManager::LoadFields(host::FieldReader& in) {
    // Each field names the object that carries the perk of that type.
    using host::Need;
    in.Component("MutipleBullet", mutipleBullet, Need::Required);
    in.Component("Penetrate", penetrate, Need::Required);
    in.Component("KnockBack", knockBack, Need::Required);
    in.Component("Dobitan", dobitan, Need::Required);
    in.Component("Electric", electric, Need::Required);
    in.Component("Stun", stun, Need::Required);
    in.Component("DotDamage", dotDamage, Need::Required);
    in.Component("InstantDeath", instantDeath, Need::Required);
}

// Visits the same eight references that LoadFields binds; a new perk needs a line in both and a
// case in ScriptOf.
void PerkManager::VisitRefs(host::RefVisitor& v) {
    v(mutipleBullet);
    v(penetrate);
    v(knockBack);
    v(dobitan);
    v(electric);
    v(stun);
    v(dotDamage);
    v(instantDeath);
}

}  // namespace Game::Ingame::Perk
