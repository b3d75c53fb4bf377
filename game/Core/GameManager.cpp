/*
 * Claims the single root slot, starts the managers and turns pause, speed and stop into the
 * scene's time scale. Awake runs Init only for the root that claimed `instance`, so a second root
 * starts no manager. Six managers are references read from content, while the input and event
 * managers are created and owned here. Pause, fast speed and stop keep no flag of their own: the
 * time scale is the only state, and Update reads it back.
 */
#include "game/Core/GameManager.h"

#include "game/Core/DataManager.h"
#include "game/Core/SoundManager.h"
#include "game/Ingame/Effect/EffectManager.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace Game {

GameManager* GameManager::instance = nullptr;

// The input and event managers are left out: each has a single owner, and Init creates them for
// the root that wins the slot.
GameManager::GameManager(const GameManager& o)
    : ComponentOf(o),
      soundManager(o.soundManager),
      playerManager(o.playerManager),
      enemyManager(o.enemyManager),
      dataManager(o.dataManager),
      perkManager(o.perkManager),
      effectManager(o.effectManager) {}

GameManager::~GameManager() {
    // A refused second root ends here too and must not clear the live root's entry.
    if (instance == this) instance = nullptr;
}

SoundManager* GameManager::SoundManager() const { return soundManager.Get(); }
Ingame::Player::PlayerManager* GameManager::PlayerManager() const { return playerManager.Get(); }
Ingame::Enemy::EnemyManager* GameManager::EnemyManager() const { return enemyManager.Get(); }
DataManager* GameManager::DataManager() const { return dataManager.Get(); }
Ingame::Perk::PerkManager* GameManager::PerkManager() const { return perkManager.Get(); }
Ingame::Effect::EffectManager* GameManager::EffectManager() const { return effectManager.Get(); }

void GameManager::Awake() {
    if (SetAsSingleTone()) Init();
}

bool GameManager::SetAsSingleTone() {
    if (instance == nullptr) {
        instance = this;
        return true;
    }
    // A second root removes itself: the component, not the object carrying it.
    Destroy();
    return false;
}

void GameManager::Init() {
    host::Log& log = GetScene().GetLog();
    // Both objects exist, and the event manager is initialised, before the first of the referenced
    // managers runs its Init, so that code can already get them from this root.
    inputManager = std::make_unique<Game::InputManager>();
    eventManager = std::make_unique<Game::EventManager>();
    eventManager->Init();
    playerManager->Init();
    inputManager->Init(log);
    dataManager->Init();
    soundManager->Init();
    enemyManager->Init();
    perkManager->Init();
}

void GameManager::Update(float) {
    if (GetScene().TimeScale() == 0.f) return;
    enemyManager->SetTargetIndicator();
}

void GameManager::ToggleFast() {
    host::Scene& s = GetScene();
    // Scale 1 becomes 2 and 2 becomes 1; a paused game, at 0, also goes to 1 and so runs again.
    s.SetTimeScale(s.TimeScale() == kNormalSpeed ? kFastSpeed : kNormalSpeed);
}

void GameManager::SetPause(bool pause) { GetScene().SetTimeScale(pause ? 0.f : kNormalSpeed); }

void GameManager::Stop() {
    GetScene().GetLog().Write("Stop Game");
    GetScene().SetTimeScale(0.f);
}

void GameManager::GameClear() {
    GetScene().GetLog().Write("Game Cleared");
    Stop();
}

void GameManager::Quit() { GetScene().RequestQuit(); }

void GameManager::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("soundManager", soundManager, Need::Required);
    in.Component("playerManager", playerManager, Need::Required);
    in.Component("enemyManager", enemyManager, Need::Required);
    in.Component("dataManager", dataManager, Need::Required);
    in.Component("perkManager", perkManager, Need::Required);
    in.Component("effectManager", effectManager, Need::Required);
}

// Visits the same six references that LoadFields fills and the copy constructor copies; a new
// reference belongs in all three.
void GameManager::VisitRefs(host::RefVisitor& v) {
    v(soundManager);
    v(playerManager);
    v(enemyManager);
    v(dataManager);
    v(perkManager);
    v(effectManager);
}

}  // namespace Game
