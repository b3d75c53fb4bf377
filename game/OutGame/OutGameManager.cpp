#include "game/OutGame/OutGameManager.h"

#include "host/FieldReader.h"

namespace Game::OutGame {

OutGameManager* OutGameManager::instance = nullptr;

OutGameManager::~OutGameManager() {
    if (instance == this) instance = nullptr;
}

void OutGameManager::Awake() {
    if (SetAsSingleTone()) Init();
}

bool OutGameManager::SetAsSingleTone() {
    if (instance == nullptr) {
        instance = this;
        return true;
    }
    Destroy();
    return false;
}

void OutGameManager::Init() {
    outGameEvents = std::make_unique<Game::OutGame::OutGameEvents>();
    outGameEvents->Init();
    outGameVariables = std::make_unique<Game::OutGame::OutGameVariables>();
}

void OutGameManager::LoadFields(host::FieldReader& in) { in.Component("audioSource", audioSource); }

}  // namespace Game::OutGame
