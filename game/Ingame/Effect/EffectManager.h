#pragma once
// Creates the game's short-lived visual effects on request.
#include "game/Data/Enums.h"
#include "host/Component.h"
#include "host/Math.h"

namespace host {
class GameObject;
}

namespace Game::Ingame::Effect {

class EffectManager : public host::ComponentOf<EffectManager> {
public:
    static constexpr std::string_view kTypeName = "EffectManager";

    // A numbered effect that follows `parent`.
    void SpawnEffect(int effectNum, host::GameObject& parent);
    void SpawnEffect(int effectNum, host::GameObject& parent, host::Vec3 spawnPoint);
    // A numbered effect at a world position.
    void SpawnEffect(int effectNum, host::Vec3 spawnPoint);
    void SpawnBossAppear();
    void SpawnEffectFinale();
    // A floating damage number (none for instant kills).
    void SpawnDamage(host::Vec3 pos, int damage, Data::DamageType type);
};

}  // namespace Game::Ingame::Effect
