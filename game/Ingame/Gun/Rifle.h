#pragma once
#include "game/Ingame/Gun/GunBase.h"

namespace Game::Ingame::Gun {

// A gun that behaves exactly as the base gun; kept as its own kind so that
// content can say what a gun is.
class Rifle : public host::ComponentOf<Rifle, GunBase> {
public:
    static constexpr std::string_view kTypeName = "Rifle";
};

}  // namespace Game::Ingame::Gun
