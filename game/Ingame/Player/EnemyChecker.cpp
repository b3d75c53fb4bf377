#include "game/Ingame/Player/EnemyChecker.h"

#include "host/FieldReader.h"

namespace Game::Ingame::Player {

void EnemyChecker::Init() {
    count = 0;
    onCountChange = host::Event<>{};
}

void EnemyChecker::LoadFields(host::FieldReader& in) { in.Object("fadeInOutImage", fadeInOutImage); }

}  // namespace Game::Ingame::Player
