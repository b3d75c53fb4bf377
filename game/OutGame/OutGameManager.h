#pragma once
// The out-game root: the single instance that holds the progression state,
// the out-game events and the save manager. At its first start it loads the
// save, sets up the interface and starts the saved wave.
#include <memory>

#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/Statistics/StatisticsKeeper.h"
#include "host/audio/AudioSource.h"
#include "host/scene/Component.h"
#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {
class UIManager;
}

namespace Game::OutGame {

class OutGameManager : public host::ComponentOf<OutGameManager> {
public:
    static constexpr std::string_view kTypeName = "OutGameManager";

    OutGameManager() { WantsStep(); }
    // Only the authored references travel with a copy; each copy makes its own state.
    OutGameManager(const OutGameManager& o)
        : ComponentOf(o), uiManager(o.uiManager), audioSource(o.audioSource) {}
    ~OutGameManager() override;

    static OutGameManager* Instance() { return instance; }
    UI::UIManager* UIManager() const;
    Save::SaveManager* SaveManager() const { return saveManager.get(); }
    Game::OutGame::OutGameEvents* OutGameEvents() const { return outGameEvents.get(); }
    Game::OutGame::OutGameVariables* OutGameVariables() const { return outGameVariables.get(); }
    SettingsStore* Settings() const { return settings.get(); }
    StatisticsKeeper* Statistics() const { return statistics.get(); }
    host::AudioSource* OGMAudioSource() const { return audioSource.Get(); }

    // The host has no quit callback yet: the runner calls this at exit.
    void OnApplicationQuit();
    void PlayButtonSound(bool toggle);

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override {
        v(uiManager);
        v(audioSource);
    }

protected:
    void Awake() override;
    void Start() override;
    // Tells what became of the saves written since the last frame.
    void Update(float dt) override;

private:
    bool SetAsSingleTone();
    void Init();

    static OutGameManager* instance;
    host::Ref<UI::UIManager> uiManager;
    host::Ref<host::AudioSource> audioSource;
    // The save manager holds the settings and statistics as companions, so
    // they are declared first and go after it.
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<StatisticsKeeper> statistics;
    std::unique_ptr<Save::SaveManager> saveManager;
    std::unique_ptr<Game::OutGame::OutGameEvents> outGameEvents;
    std::unique_ptr<Game::OutGame::OutGameVariables> outGameVariables;
};

}  // namespace Game::OutGame
