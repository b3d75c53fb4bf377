#pragma once
#include "game/Ingame/Gun/GunBase.h"

namespace Game::Ingame::Gun {

// The gun of the multiple-bullet perk: fires a spread of pellets.
class ShotGun : public host::ComponentOf<ShotGun, GunBase> {
public:
    static constexpr std::string_view kTypeName = "ShotGun";
    void LoadFields(host::FieldReader& in) override;

    float ScatterAngle() const { return scatterAngle; }
    float MinSpeed() const { return minSpeed; }
    float MaxSpeed() const { return maxSpeed; }

private:
    float scatterAngle = 20.f;  // degrees
    float minSpeed = 1.f;       // pellet speed multipliers
    float maxSpeed = 1.f;
};

}  // namespace Game::Ingame::Gun
