#pragma once
// A carrier that plays one particle effect and removes it, and itself, once
// its life time is up.
#include "host/scene/Component.h"
#include "host/scene/Math.h"
#include "host/scene/Ref.h"
#include "host/scene/Template.h"

namespace Game::Ingame::Effect {

class EffectSpawner : public host::ComponentOf<EffectSpawner> {
public:
    static constexpr std::string_view kTypeName = "EffectSpawner";
    static constexpr float kTiltDegrees = -30.f;

    EffectSpawner() { WantsStep(); }

    // Creates the effect as a child and starts it; the life time counts from here.
    void Init();
    // As Init, but tilted back and scaled, for effects seen at an angle. The
    // tilt is fixed; `getAngle` only goes to the debug log.
    void Init(host::Quat getAngle, host::Vec3 getSize);

    float LifeTime() const { return lifeTime; }
    float CurrTime() const { return currtime; }
    host::GameObject* Effect() const { return effect.Get(); }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Update(float dt) override;

private:
    host::GameObject* CreateEffect();
    void PlayEffect();

    host::TemplateRef VFXTemplate;
    float lifeTime = 1.f;
    float currtime = 0.f;
    host::ObjectRef effect;
};

}  // namespace Game::Ingame::Effect
