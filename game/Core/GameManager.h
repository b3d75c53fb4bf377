/*
 * Gives game code one access point to the managers and to the game speed. The first instance to
 * wake becomes the one Instance returns and runs the managers' Init; a later one destroys itself.
 * The getters return references filled by LoadFields or objects made in Init, so they are of use
 * only after those steps.
 */
#pragma once
// The in-game root: the single instance that starts the in-game managers in
// a fixed order and owns the global time scale.
#include <memory>

#include "game/Core/EventManager.h"
#include "game/Core/InputManager.h"
#include "host/scene/Component.h"

namespace Game::Ingame::Player {
class PlayerManager;
}
namespace Game::Ingame::Enemy {
class EnemyManager;
}
namespace Game::Ingame::Perk {
class PerkManager;
}
namespace Game::Ingame::Effect {
class EffectManager;
}

namespace Game {

class SoundManager;
class DataManager;

class GameManager : public host::ComponentOf<GameManager> {
public:
    static constexpr std::string_view kTypeName = "GameManager";
    static constexpr float kNormalSpeed = 1.f;
    static constexpr float kFastSpeed = 2.f;

    GameManager() { WantsStep(); }
    GameManager(const GameManager& o);
    ~GameManager() override;

    // Empty until the first root is created; reset when that root's scene ends.
    static GameManager* Instance() { return instance; }

    // Inside the class these getters hide the classes of the same name, so the types are written
    // with their namespace.
    Game::SoundManager* SoundManager() const;
    // Null, like EventManager, until Init has run, and it stays null on a refused root.
    Game::InputManager* InputManager() const { return inputManager.get(); }
    Game::Ingame::Player::PlayerManager* PlayerManager() const;
    Game::Ingame::Enemy::EnemyManager* EnemyManager() const;
    Game::DataManager* DataManager() const;
    Game::Ingame::Perk::PerkManager* PerkManager() const;
    Game::Ingame::Effect::EffectManager* EffectManager() const;
    Game::EventManager* EventManager() const { return eventManager.get(); }

    void ToggleFast();
    void SetPause(bool pause);
    void Stop();
    void GameClear();
    void Quit();

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Awake() override;
    void Update(float dt) override;

private:
    // True when this root took the empty slot; otherwise it has asked for its own removal and Init
    // must not run.
    bool SetAsSingleTone();
    void Init();

    // Points at the live root without owning it.
    static GameManager* instance;

    host::Ref<Game::SoundManager> soundManager;
    host::Ref<Game::Ingame::Player::PlayerManager> playerManager;
    host::Ref<Game::Ingame::Enemy::EnemyManager> enemyManager;
    host::Ref<Game::DataManager> dataManager;
    host::Ref<Game::Ingame::Perk::PerkManager> perkManager;
    host::Ref<Game::Ingame::Effect::EffectManager> effectManager;
    std::unique_ptr<Game::InputManager> inputManager;
    std::unique_ptr<Game::EventManager> eventManager;
};

}  // namespace Game
