#include "game/OutGame/OutGameManager.h"

#include "game/Core/SoundManager.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace Game::OutGame {

using Util::GetReference;

OutGameManager* OutGameManager::instance = nullptr;

OutGameManager::~OutGameManager() {
    if (instance == this) instance = nullptr;
}

UI::UIManager* OutGameManager::UIManager() const {
    return uiManager.Get();
}

void OutGameManager::Awake() {
    if (SetAsSingleTone()) Init();
}

bool OutGameManager::SetAsSingleTone() {
    if (instance == nullptr) {
        instance = this;
        return true;
    }
    // A second root removes itself: the component, not the object carrying it.
    Destroy();
    return false;
}

void OutGameManager::Init() {
    outGameEvents = std::make_unique<Game::OutGame::OutGameEvents>();
    outGameVariables = std::make_unique<Game::OutGame::OutGameVariables>();
    saveManager = std::make_unique<Save::SaveManager>(GetScene(), *outGameVariables);
    settings = std::make_unique<SettingsStore>(GetScene());
    statistics = std::make_unique<StatisticsKeeper>(GetScene(), this);
    saveManager->AddCompanion(*statistics);
    saveManager->AddCompanion(*settings);
    outGameEvents->Init();
    saveManager->Init();
    auto click = [this](bool toggle) { PlayButtonSound(toggle); };
    outGameEvents->ToggleSetting.AddListener(*this, click);
    outGameEvents->ToggleStat.AddListener(*this, click);
    outGameEvents->TogglePerk.AddListener(*this, click);
    outGameEvents->ToggleStatistics.AddListener(*this, click);
}

// By now every object of the scene has been created, so the in-game root has
// finished its own start-up and the saved state can be applied to it.
void OutGameManager::Start() {
    if (instance != this) return;
    saveManager->Load();
    // Beside the save, in its folder: read once the load has found it.
    settings->Load(*saveManager);
    statistics->Load(*saveManager);
    statistics->Returned(saveManager->MinutesAway(), saveManager->OfflineCoin());
    if (UI::UIManager* ui = UIManager()) ui->Init();
    if (auto* waves = GetReference::EnemyManager()) waves->PlayWave(outGameVariables->WaveNum);
}

void OutGameManager::Update(float) {
    if (instance == this && saveManager) saveManager->Poll();
}

void OutGameManager::OnApplicationQuit() {
    if (!saveManager) return;
    saveManager->Save();
    // Quitting must not outrun the writer: the newest state has to be on disk.
    saveManager->Flush();
}

void OutGameManager::PlayButtonSound(bool) {
    auto* sound = GetReference::SoundManager();
    if (sound && audioSource) sound->PlaySoundWith(*audioSource, Data::SoundType::ButtonClick, false);
}

void OutGameManager::LoadFields(host::FieldReader& in) {
    in.Component("uiManager", uiManager);
    in.Component("audioSource", audioSource);
}

}  // namespace Game::OutGame
