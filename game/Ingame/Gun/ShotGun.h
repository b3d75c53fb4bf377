#pragma once
#include "game/Ingame/Gun/GunBase.h"

namespace Game::Ingame::Gun {

// The gun of the multiple-bullet perk: every shot is a fan of pellets with
// random spreads and speeds, as many as the perk's level allows.
class ShotGun : public host::ComponentOf<ShotGun, GunBase> {
public:
    static constexpr std::string_view kTypeName = "ShotGun";
    void LoadFields(host::FieldReader& in) override;

protected:
    void MakeBullet(Enemy::EnemyBase& target) override;

private:
    // The pellet count: the perk's variable, read again for every pellet.
    int bulletNum() const;

    int scatterAngle = 20;  // half-width of the spread, whole degrees
    float minSpeed = 1.f;   // pellet speed factors
    float maxSpeed = 1.f;
};

}  // namespace Game::Ingame::Gun
