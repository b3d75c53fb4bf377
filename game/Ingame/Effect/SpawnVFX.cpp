/*
 * Ages one animated effect and destroys its object when the animator reports a full pass or the
 * time cap is exceeded, whichever comes first.
 */
#include "game/Ingame/Effect/SpawnVFX.h"

#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"

namespace Game::Ingame::Effect {

void SpawnVFX::Start() { currTime = 0.f; }

void SpawnVFX::Update(float dt) {
    currTime += dt;
    // Without an animator only the time cap applies.
    if (host::Animator* a = animator.Get(); a && a->NormalizedTime() >= 1.f) Object().Destroy();
    if (currTime > maxLifeTime) Object().Destroy();
}

void SpawnVFX::LoadFields(host::FieldReader& in) {
    in.Component("animator", animator);
    // Negated so that NaN is refused too; the default cap then applies.
    if (in.Float("maxLifeTime", maxLifeTime) && !(maxLifeTime > 0.f)) {
        in.Error("maxLifeTime", "must be above 0");
        maxLifeTime = kMaxLifeTime;
    }
}

void SpawnVFX::VisitRefs(host::RefVisitor& v) { v(animator); }

}  // namespace Game::Ingame::Effect
