/*
 * Sets up and drives a small game for the perk tests, with perks, enemies and bullet hits produced
 * on demand instead of through play. Start has to run first, because the accessors dereference
 * whatever the running game has registered. Hits are raised straight on the event manager, so a
 * test sees what the listeners do without waiting for a collision.
 */
#include "tests/perk/PerkGame.h"

#include <vector>

#include "game/Core/EventManager.h"
#include "game/Core/DataManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Gun/BulletBase.h"
#include "game/Ingame/Gun/GunBase.h"
#include "game/Ingame/Perk/Effect/Electric.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"
#include "tests/support/FightHelpers.h"

namespace perk_test {

using Game::Util::GetReference;

// The edit comes after the fixture and the quiet waves, so it can override both, and before the
// load, which reads the result.
void PerkGame::Start(const std::function<void(testing_support::TestGame&)>& edit) {
    game.UseFixture("balance");
    testing_support::QuietWaves(game);
    if (edit) edit(game);
    ASSERT_TRUE(game.Load());
    game.Run(1);
}

Game::OutGame::OutGameVariables& PerkGame::Vars() { return *GetReference::OutGameVariables(); }
Game::Ingame::Perk::PerkManager& PerkGame::Perks() { return *GetReference::PerkManager(); }
Game::Ingame::Gun::GunBase& PerkGame::Gun() { return *GetReference::Gun(); }

Game::Ingame::Perk::Electric& PerkGame::ElectricPerk() {
    // The cast is unchecked and relies on the script held for this type being an Electric.
    return *static_cast<Game::Ingame::Perk::Electric*>(Perks().ScriptOf(Game::Data::PerkType::Electric));
}

void PerkGame::Hold(Game::Data::PerkType type, int level) {
    // The level is stored first, so anything that reads the held level while the perk is applied
    // sees the new one.
    Vars().SetPerkLevel(type, level);
    Perks().ApplyPerk(type, level);
}

Game::Ingame::Enemy::EnemyBase& PerkGame::EnemyAt(const std::string& name, host::Vec3 pos, float hpMulti) {
    auto& enemy = testing_support::SpawnAt(game.Scene(), Game::Data::EnemyType::Enemy1, pos, hpMulti);
    enemy.Object().SetName(name);
    return enemy;
}

// Runs one frame of 0.00001 seconds, so per-frame work happens while timers and movement hardly
// advance.
void PerkGame::Settle() { game.Run(1, 1e-5f); }

// Lets 31 frames pass, then puts the enemies back where they stood. They are held by reference
// because one may be destroyed meanwhile, and such an enemy is skipped.
void PerkGame::PastArrival() {
    std::vector<std::pair<host::ObjectRef, host::Vec3>> places;
    for (auto* o : game.Scene().FindWithTag("Enemy")) places.emplace_back(o, o->Position());
    game.Run(31);
    for (auto& [ref, pos] : places)
        if (host::GameObject* o = ref.Get()) o->SetPosition(pos);
    Settle();
}

Game::Ingame::Gun::BulletBase& PerkGame::SomeBullet() {
    const host::TemplateRef* tpl = GetReference::DataManager()->FindBulletOf(Game::Data::BulletType::Pistol);
    host::GameObject* obj = game.Scene().Instantiate(*tpl, host::Vec3{-40.f, -40.f, 0.f}, host::Quat::Identity());
    auto* bullet = obj->GetComponent<Game::Ingame::Gun::BulletBase>();
    bullet->Init({-41.f, -40.f, 0.f}, 5.f, Game::Ingame::Gun::BulletOption::New());
    return *bullet;
}

void PerkGame::BulletHits(Game::Ingame::Enemy::EnemyBase& enemy, Game::Ingame::Gun::BulletBase& bullet) {
    GetReference::EventManager()->OnBulletHitByEnemy->Invoke(bullet, enemy);
}

// Spawns a new bullet with default options for each hit.
void PerkGame::BulletHits(Game::Ingame::Enemy::EnemyBase& enemy) { BulletHits(enemy, SomeBullet()); }

int PerkGame::Lines(const std::string& line) { return testing_support::CountLogLines(game.Scene(), line); }

int PerkGame::LinesStartingWith(const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at the start of the line, and the
    // comparison adds 1 or 0.
    for (const std::string& l : game.Scene().GetLog().Lines()) n += l.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace perk_test
