/*
 * Plays one effect for a limited time. Either Init creates the effect under the carrier's object,
 * starts its particle emitter and sets the clock to zero. Update then counts up to lifeTime and
 * destroys the effect and the carrier together. Init belongs once to each carrier, since only the
 * latest effect is remembered.
 */
#include "game/Ingame/Effect/EffectSpawner.h"

#include <cstdio>
#include <string>

#include "host/content/FieldReader.h"
#include "host/draw/ParticleEmitter.h"
#include "host/scene/Scene.h"

namespace Game::Ingame::Effect {

namespace {

// The log's text form of a rotation: its four quaternion parts.
std::string RotationText(const host::Quat& q) {
    // Parts of a unit quaternion take at most 8 characters each, as in -0.70711, so the text needs
    // about 40; snprintf cuts off anything beyond the buffer.
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w);
    return buf;
}

}  // namespace

host::GameObject* EffectSpawner::CreateEffect() {
    effect = VFXTemplate ? GetScene().Instantiate(VFXTemplate, &Object()) : nullptr;
    return effect.Get();
}

void EffectSpawner::PlayEffect() {
    if (host::GameObject* e = effect.Get())
        if (auto* emitter = e->GetComponent<host::ParticleEmitter>()) emitter->Play();
}

void EffectSpawner::Init() {
    CreateEffect();
    PlayEffect();
    currtime = 0.f;
}

void EffectSpawner::Init(host::Quat getAngle, host::Vec3 getSize) {
    if (host::GameObject* e = CreateEffect()) {
        // Tilt and scale are set before PlayEffect, so the emitter starts in its final pose.
        e->SetRotation(host::Quat::Euler(kTiltDegrees, 0.f, 0.f));
        e->SetLocalScale(getSize);
    }
    GetScene().GetLog().Write(RotationText(getAngle));
    PlayEffect();
    currtime = 0.f;
}

void EffectSpawner::Update(float dt) {
    currtime += dt;
    // A lifeTime of 0 ends the carrier on its first Update.
    if (currtime < lifeTime) return;
    if (host::GameObject* e = effect.Get()) e->Destroy();
    Object().Destroy();
}

void EffectSpawner::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Template("VFXTemplate", VFXTemplate, Need::Required);
    // The negated comparison also refuses NaN, which a plain test for below zero would let
    // through.
    if (in.Float("lifeTime", lifeTime, Need::Required) && !(lifeTime >= 0.f)) {
        in.Error("lifeTime", "must not be negative");
        lifeTime = 0.f;
    }
}

void EffectSpawner::VisitRefs(host::RefVisitor& v) { v(effect); }

}  // namespace Game::Ingame::Effect
