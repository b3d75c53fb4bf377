/*
 * Reads the required Animator reference, which PlayerManager::InitData picks up for its animation
 * triggers.
 */
#include "game/Ingame/Player/PlayerObject.h"

#include "host/content/FieldReader.h"

namespace Game::Ingame::Player {

void PlayerObject::LoadFields(host::FieldReader& in) { in.Component("Animator", animator, host::Need::Required); }

}  // namespace Game::Ingame::Player
