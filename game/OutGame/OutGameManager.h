#pragma once
// The out-game root: the single instance that holds the progression state.
#include <memory>

#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/OutGameVariables.h"
#include "host/AudioSource.h"
#include "host/Component.h"
#include "host/FieldReader.h"

namespace Game::OutGame {

class OutGameManager : public host::ComponentOf<OutGameManager> {
public:
    static constexpr std::string_view kTypeName = "OutGameManager";

    OutGameManager() = default;
    OutGameManager(const OutGameManager& o) : ComponentOf(o), audioSource(o.audioSource) {}
    ~OutGameManager() override;

    static OutGameManager* Instance() { return instance; }
    Game::OutGame::OutGameEvents* OutGameEvents() const { return outGameEvents.get(); }
    Game::OutGame::OutGameVariables* OutGameVariables() const { return outGameVariables.get(); }
    host::AudioSource* OGMAudioSource() const { return audioSource.Get(); }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override { v(audioSource); }

protected:
    void Awake() override;

private:
    bool SetAsSingleTone();
    void Init();

    static OutGameManager* instance;
    host::Ref<host::AudioSource> audioSource;
    std::unique_ptr<Game::OutGame::OutGameEvents> outGameEvents;
    std::unique_ptr<Game::OutGame::OutGameVariables> outGameVariables;
};

}  // namespace Game::OutGame
