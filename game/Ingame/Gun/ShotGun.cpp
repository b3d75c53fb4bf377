#include "game/Ingame/Gun/ShotGun.h"

#include "host/FieldReader.h"

namespace Game::Ingame::Gun {

void ShotGun::LoadFields(host::FieldReader& in) {
    GunBase::LoadFields(in);
    in.Float("scatterAngle", scatterAngle, host::Need::Required);
    in.Float("minSpeed", minSpeed, host::Need::Required);
    in.Float("maxSpeed", maxSpeed, host::Need::Required);
    if (minSpeed <= 0.f) in.Error("minSpeed", "must be greater than 0");
    if (maxSpeed < minSpeed) in.Error("maxSpeed", "must not be below minSpeed");
}

}  // namespace Game::Ingame::Gun
