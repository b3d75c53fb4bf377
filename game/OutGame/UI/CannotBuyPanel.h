#pragma once
// A short notice that removes itself 0.4 seconds (scaled) after its set-up,
// or after the life its template authors: the display shows why a purchase
// was refused on one, which needs longer than 0.4 seconds to be read.
#include "host/scene/Component.h"

namespace Game::OutGame::UI {

class CannotBuyPanel : public host::ComponentOf<CannotBuyPanel> {
public:
    static constexpr std::string_view kTypeName = "CannotBuyPanel";
    static constexpr float kLifeTime = 0.4f;

    CannotBuyPanel() { WantsStep(); }

    void Init() { time = 0.f; }
    float Time() const { return time; }
    float LifeTime() const { return lifeTime; }

    void LoadFields(host::FieldReader& in) override;

protected:
    void Update(float dt) override;

private:
    float time = 0.f;
    float lifeTime = kLifeTime;
};

}  // namespace Game::OutGame::UI
