#pragma once
// Class-wide accessors to both roots' managers. Each call reads the roots
// afresh; nothing is cached. An accessor whose root does not exist yet
// returns null.
#include <vector>

#include "game/Data/Enums.h"
#include "host/scene/Math.h"

namespace Game {
class GameManager;
class SoundManager;
class DataManager;
class EventManager;
}  // namespace Game
namespace Game::Ingame::Player {
class PlayerManager;
struct PlayerStat;
}  // namespace Game::Ingame::Player
namespace Game::Ingame::Enemy {
class EnemyManager;
}
namespace Game::Ingame::Perk {
class PerkManager;
}
namespace Game::Ingame::Effect {
class EffectManager;
}
namespace Game::Ingame::Gun {
class GunBase;
struct GunStat;
}  // namespace Game::Ingame::Gun
namespace Game::OutGame::UI {
class UIManager;
}
namespace Game::OutGame {
class OutGameManager;
class OutGameEvents;
class OutGameVariables;
class SettingsStore;
class StatisticsKeeper;
}  // namespace Game::OutGame

namespace Game::Util {

class GetReference {
public:
    GetReference() = delete;

    static Game::Ingame::Player::PlayerManager* PlayerManager();
    static Game::EventManager* EventManager();
    static Game::Ingame::Perk::PerkManager* PerkManager();
    static Game::Ingame::Enemy::EnemyManager* EnemyManager();
    static Game::DataManager* DataManager();
    static Game::SoundManager* SoundManager();
    static Game::Ingame::Effect::EffectManager* EffectManager();
    static host::Vec3 PlayerPos();
    static Game::Ingame::Player::PlayerStat* PStat();
    static Game::Ingame::Gun::GunBase* Gun();
    static const Game::Ingame::Gun::GunStat* GStat();
    static std::vector<Data::PerkType>* DisplayPerkTypes();
    static std::vector<Data::PerkType>* LockedPerkTypes();
    static Game::OutGame::UI::UIManager* UIManager();
    static Game::OutGame::OutGameManager* OutGameManager();
    static Game::OutGame::OutGameEvents* OutGameEvents();
    static Game::OutGame::OutGameVariables* OutGameVariables();
    static Game::OutGame::SettingsStore* Settings();
    static Game::OutGame::StatisticsKeeper* Statistics();
    // The saved level of a stat; 0 for a value that names no stat.
    static int GetPlayerLevelOf(Data::StatType type);
};

}  // namespace Game::Util
