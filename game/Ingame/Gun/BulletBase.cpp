#include "game/Ingame/Gun/BulletBase.h"

#include "game/Data/EnumField.h"

namespace Game::Ingame::Gun {

void BulletBase::LoadFields(host::FieldReader& in) {
    in.String("BulletSprite", BulletSprite);
    in.Template("gunhitTemplate", gunhitTemplate);
    Data::ReadEnum(in, "BulletType", BulletType);
    in.Int("moveSpeed", moveSpeed, host::Need::Required);
    if (moveSpeed <= 0) in.Error("moveSpeed", "must be greater than 0");
    Data::ReadEnum(in, "soundType", soundType);
}

}  // namespace Game::Ingame::Gun
