#pragma once
// A one-shot animated effect (a shell, a muzzle flash, a hit spark, the
// wave-end and boss-arrival animations) that removes itself once its
// animation has played, and after one second at the latest (or the longest
// life its template authors: a banner read by the player).
#include "host/draw/Animator.h"
#include "host/scene/Component.h"
#include "host/scene/Ref.h"

namespace Game::Ingame::Effect {

class SpawnVFX : public host::ComponentOf<SpawnVFX> {
public:
    static constexpr std::string_view kTypeName = "SpawnVFX";
    static constexpr float kMaxLifeTime = 1.f;

    SpawnVFX() { WantsStep(); }

    float CurrTime() const { return currTime; }
    float MaxLifeTime() const { return maxLifeTime; }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Start() override;
    void Update(float dt) override;

private:
    host::Ref<host::Animator> animator;
    float currTime = 0.f;
    float maxLifeTime = kMaxLifeTime;
};

}  // namespace Game::Ingame::Effect
