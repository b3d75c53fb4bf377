#pragma once
#include "game/Data/Enums.h"
#include "host/scene/Template.h"

namespace Game::Data {

// One row of the gun table: the gun template created for a gun type.
struct GunData {
    GunType Type = GunType::None;
    // The table stores the template's name; the owner resolves it.
    host::TemplateRef Gun;

    friend bool operator==(const GunData& a, const GunData& b) {
        return a.Type == b.Type && a.Gun.Name() == b.Gun.Name();
    }
};

}  // namespace Game::Data
