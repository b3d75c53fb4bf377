/*
 * Resolves managers from two separate roots, GameManager for the running game and OutGameManager
 * for the rest, at the moment of each call. The longer lookups chain through the simple ones and
 * hand a null on, so a missing link gives null instead of a crash. PlayerPos and GetPlayerLevelOf
 * return values, not pointers, and fall back to a default that callers cannot tell from a real
 * answer.
 */
#include "game/Util/GetReference.h"

#include "game/Core/GameManager.h"
#include "game/Ingame/Gun/GunBase.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/Ingame/Player/PlayerObject.h"
#include "game/OutGame/OutGameManager.h"
#include "host/scene/GameObject.h"

namespace Game::Util {

namespace {
GameManager* Root() { return GameManager::Instance(); }
}  // namespace

Ingame::Player::PlayerManager* GetReference::PlayerManager() { return Root() ? Root()->PlayerManager() : nullptr; }
Game::EventManager* GetReference::EventManager() { return Root() ? Root()->EventManager() : nullptr; }
Ingame::Perk::PerkManager* GetReference::PerkManager() { return Root() ? Root()->PerkManager() : nullptr; }
Ingame::Enemy::EnemyManager* GetReference::EnemyManager() { return Root() ? Root()->EnemyManager() : nullptr; }
Game::DataManager* GetReference::DataManager() { return Root() ? Root()->DataManager() : nullptr; }
Game::SoundManager* GetReference::SoundManager() { return Root() ? Root()->SoundManager() : nullptr; }
Ingame::Effect::EffectManager* GetReference::EffectManager() { return Root() ? Root()->EffectManager() : nullptr; }

host::Vec3 GetReference::PlayerPos() {
    // Inside this class the name PlayerManager means the accessor, which hides the type of that
    // name; hence `auto`.
    auto* pm = PlayerManager();
    auto* po = pm ? pm->PlayerObject() : nullptr;
    return po ? po->Object().Position() : host::Vec3{};
}

Ingame::Player::PlayerStat* GetReference::PStat() {
    auto* pm = PlayerManager();
    // Points at the live stats, not a copy: writes through it change them, and it must not be kept
    // beyond the manager's life.
    return pm ? &pm->Stat : nullptr;
}

Ingame::Gun::GunBase* GetReference::Gun() {
    auto* pm = PlayerManager();
    return pm ? pm->CurrentGun() : nullptr;
}

const Ingame::Gun::GunStat* GetReference::GStat() {
    auto* g = Gun();
    // Belongs to the gun that is current now, so ask again after a gun change.
    return g ? &g->Stat() : nullptr;
}

std::vector<Data::PerkType>* GetReference::DisplayPerkTypes() {
    auto* p = PerkManager();
    // The manager's own unlocked list, open to changes; adding to it may invalidate iterators held
    // elsewhere.
    return p ? &p->UnlockedPerkList() : nullptr;
}

std::vector<Data::PerkType>* GetReference::LockedPerkTypes() {
    auto* p = PerkManager();
    return p ? &p->LockedPerkList() : nullptr;
}

OutGame::UI::UIManager* GetReference::UIManager() {
    auto* o = OutGameManager();
    return o ? o->UIManager() : nullptr;
}

// The second root, which does not depend on GameManager; the accessors below start from it.
OutGame::OutGameManager* GetReference::OutGameManager() { return OutGame::OutGameManager::Instance(); }

OutGame::OutGameEvents* GetReference::OutGameEvents() {
    auto* o = OutGameManager();
    return o ? o->OutGameEvents() : nullptr;
}

OutGame::OutGameVariables* GetReference::OutGameVariables() {
    auto* o = OutGameManager();
    return o ? o->OutGameVariables() : nullptr;
}

OutGame::SettingsStore* GetReference::Settings() {
    auto* o = OutGameManager();
    return o ? o->Settings() : nullptr;
}

OutGame::StatisticsKeeper* GetReference::Statistics() {
    auto* o = OutGameManager();
    return o ? o->Statistics() : nullptr;
}

int GetReference::GetPlayerLevelOf(Data::StatType type) {
    auto* v = OutGameVariables();
    // Without the variables the level reads as 0, the same as for a value that names no stat.
    if (!v) return 0;
    // The const reference limits this lookup to reading, so it cannot alter the levels.
    const auto& levels = v->Stat;
    return levels.LevelOf(type);
}

}  // namespace Game::Util
