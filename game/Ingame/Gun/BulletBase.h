#pragma once
// A bullet: flies straight from the muzzle and hits enemies.
#include <string>

#include "game/Data/Enums.h"
#include "game/Ingame/Gun/BulletOption.h"
#include "host/Component.h"
#include "host/Math.h"
#include "host/Template.h"

namespace Game::Ingame::Gun {

class BulletBase : public host::ComponentOf<BulletBase> {
public:
    static constexpr std::string_view kTypeName = "BulletBase";

    Gun::BulletOption& Option() { return BulletOption; }
    int MoveSpeed() const { return moveSpeed; }

    void LoadFields(host::FieldReader& in) override;

protected:
    std::string BulletSprite;
    host::TemplateRef gunhitTemplate;
    Data::BulletType BulletType = Data::BulletType::Pistol;
    int moveSpeed = 10;
    Data::SoundType soundType = Data::SoundType::None;
    Gun::BulletOption BulletOption;
    float displacement = 0.f;
    float range = 0.f;
    host::Vec3 moveDirection{};
    bool alreadyHitEnemy = false;
};

}  // namespace Game::Ingame::Gun
