#pragma once
// A short notice that removes itself 0.4 seconds (scaled) after its set-up.
// Nothing in the game makes one yet; a template carrying it is ready for use.
#include "host/scene/Component.h"

namespace Game::OutGame::UI {

class CannotBuyPanel : public host::ComponentOf<CannotBuyPanel> {
public:
    static constexpr std::string_view kTypeName = "CannotBuyPanel";
    static constexpr float kLifeTime = 0.4f;

    CannotBuyPanel() { WantsStep(); }

    void Init() { time = 0.f; }
    float Time() const { return time; }

protected:
    void Update(float dt) override;

private:
    float time = 0.f;
};

}  // namespace Game::OutGame::UI
