#pragma once
#include "game/Data/Enums.h"
#include "host/scene/Template.h"

namespace Game::Data {

// One row of the bullet table: the bullet template fired for a bullet type.
struct BulletData {
    BulletType Type = BulletType::None;
    // The table stores the template's name; the owner resolves it.
    host::TemplateRef Bullet;

    friend bool operator==(const BulletData& a, const BulletData& b) {
        return a.Type == b.Type && a.Bullet.Name() == b.Bullet.Name();
    }
};

}  // namespace Game::Data
