#pragma once
#include "game/Ingame/Gun/GunBase.h"

namespace Game::Ingame::Gun {

// A gun that behaves exactly as the base gun (see Rifle).
class DoublePistol : public host::ComponentOf<DoublePistol, GunBase> {
public:
    static constexpr std::string_view kTypeName = "DoublePistol";
};

}  // namespace Game::Ingame::Gun
