#include "game/Util/Calculation.h"

#include "game/Ingame/Gun/GunStat.h"
#include "game/Ingame/Player/PlayerStat.h"
#include "game/Util/GetReference.h"

namespace Game::Util {

float Calculation::AimTime() { return GetReference::PStat()->AimDelay; }
float Calculation::FireDelay() { return GetReference::PStat()->FireDelay; }
float Calculation::AttackRange() { return GetReference::PStat()->AttackRange; }
int Calculation::MaxBulletCount() { return GetReference::GStat()->MaxBulletCount; }

}  // namespace Game::Util
