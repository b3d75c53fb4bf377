/*
 * Turns requests from the game into instances of authored templates. Numbered effects pass through
 * EffectAt, which checks the number, and InitCarrier, which starts the new carrier's
 * EffectSpawner. Banners, chain arcs and damage numbers have templates of their own, and the last
 * two are initialised right after they are made. The finale also schedules the smoke field. A
 * number or template that is not there gives no effect, so callers need no check beforehand.
 */
#include "game/Ingame/Effect/EffectManager.h"

#include <string>

#include "game/Core/SoundManager.h"
#include "game/Ingame/Effect/ChainArc.h"
#include "game/Ingame/Effect/DamageEffect.h"
#include "game/Ingame/Effect/EffectSpawner.h"
#include "game/OutGame/UI/ColourBlindPalette.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace Game::Ingame::Effect {

// Null covers both a number outside the list and an entry whose template is empty. With four
// entries, 3 is looked up while 4 and -1 give null. The result points into the list itself, so it
// is good only as long as that entry exists.
const host::TemplateRef* EffectManager::EffectAt(int effectNum) const {
    if (effectNum < 0 || static_cast<size_t>(effectNum) >= effects.size()) return nullptr;
    const host::TemplateRef& t = effects[static_cast<size_t>(effectNum)];
    return t ? &t : nullptr;
}

// Accepts null so that the result of Instantiate can be passed in unchecked. A carrier without an
// EffectSpawner is left as instantiated.
void EffectManager::InitCarrier(host::GameObject* carrier) {
    if (!carrier) return;
    if (auto* spawner = carrier->GetComponent<EffectSpawner>()) spawner->Init();
}

void EffectManager::SpawnEffect(int effectNum, host::GameObject& parent) {
    const host::TemplateRef* t = EffectAt(effectNum);
    if (!t) return;
    InitCarrier(GetScene().Instantiate(*t, &parent));
}

// The carrier is started first and moved to spawnPoint afterwards, the reverse of the overload
// that takes no parent.
void EffectManager::SpawnEffect(int effectNum, host::GameObject& parent, host::Vec3 spawnPoint) {
    const host::TemplateRef* t = EffectAt(effectNum);
    if (!t) return;
    host::GameObject* carrier = GetScene().Instantiate(*t, &parent);
    InitCarrier(carrier);
    if (carrier) carrier->SetPosition(spawnPoint);
}

// The manager's own object becomes the parent, so an effect requested by a dying enemy is not
// attached to that enemy.
void EffectManager::SpawnEffect(int effectNum, host::Vec3 spawnPoint) {
    const host::TemplateRef* t = EffectAt(effectNum);
    if (!t) return;
    host::GameObject* carrier = GetScene().Instantiate(*t, &Object());
    if (!carrier) return;
    carrier->SetPosition(spawnPoint);
    InitCarrier(carrier);
}

void EffectManager::SpawnBossAppear() {
    // Only the latest banner is remembered; a second call replaces the reference and leaves the
    // earlier object to end by itself.
    if (bossAppearVFX) bossBadge = host::ObjectRef(GetScene().Instantiate(bossAppearVFX, host::Vec3{}, host::Quat::Identity()));
}

void EffectManager::SpawnEffectFinale() {
    if (finaleVFX) finaleBadge = host::ObjectRef(GetScene().Instantiate(finaleVFX, host::Vec3{}, host::Quat::Identity()));
    // Not cancelled by a wave that ends or starts meanwhile: every finale
    // gets its smoke.
    GetScene().Invoke(*this, kSmokeDelay, [this] { SpawnSmoke(); });
}

// The reference can still yield an object that has already been told to go, hence the IsDestroyed
// test besides the null test.
host::GameObject* EffectManager::BossBadge() const {
    host::GameObject* o = bossBadge.Get();
    return o && !o->IsDestroyed() ? o : nullptr;
}

host::GameObject* EffectManager::FinaleBadge() const {
    host::GameObject* o = finaleBadge.Get();
    return o && !o->IsDestroyed() ? o : nullptr;
}

void EffectManager::SpawnSmoke() {
    if (const host::TemplateRef* t = EffectAt(kSmokeEffect)) {
        // With an extent of 5 both loops run from -5 to 5, which makes 11 x 11 = 121 carriers, one
        // unit apart. Raising the extent grows the count with its square.
        for (int x = -kSmokeExtent; x <= kSmokeExtent; ++x)
            for (int y = -kSmokeExtent; y <= kSmokeExtent; ++y) {
                host::Vec3 at{static_cast<float>(x), static_cast<float>(y), 0.f};
                InitCarrier(GetScene().Instantiate(*t, at, host::Quat::Identity()));
            }
    }
    // Stands outside the loops so that the whole field makes one sound, and it plays even if the
    // smoke template is empty.
    if (auto* sound = Util::GetReference::SoundManager())
        if (auto* source = audioSource2.Get()) sound->PlaySoundWith(*source, Data::SoundType::Smoke, false);
}

void EffectManager::SpawnChainArc(const std::vector<host::LineRenderer::Segment>& segments) {
    if (segments.empty() || !chainArcVFX) return;
    host::GameObject* arc = GetScene().Instantiate(chainArcVFX, host::Vec3{}, host::Quat::Identity());
    if (!arc) return;
    if (auto* a = arc->GetComponent<ChainArc>()) a->Init(segments);
}

void EffectManager::SpawnDamage(host::Vec3 pos, int damage, Data::DamageType type) {
    if (type == Data::DamageType::InstantDeath || !damageEffect) return;
    host::GameObject* number = GetScene().Instantiate(damageEffect, pos, host::Quat::Identity());
    if (!number) return;
    auto* effect = number->GetComponent<DamageEffect>();
    if (!effect) return;
    // Init must run before SetTextColour, because it stores its own colour in fadeTextColor and
    // would overwrite the palette's. Without an active palette the colour from Init stays.
    effect->Init(damage, type);
    // Set once as the number is made; it lives a second.
    if (const auto* palette = OutGame::UI::ColourBlindPalette::Active()) effect->SetTextColour(palette->Damage(type));
}

void EffectManager::LoadFields(host::FieldReader& in) {
    using host::Need;
    // The minimum count is checked only if Records reports success, so a list that could not be
    // read does not get a second error about its length. Three entries would end at index 2 and
    // leave kSmokeEffect, 3, without a template.
    bool listed = in.Records(
        "effects",
        [this](host::FieldReader& r, size_t) {
            // The entry is added before its template is read, so each record takes up its own
            // index even if the template fails to load, and later effects keep their numbers.
            effects.emplace_back();
            r.Template("template", effects.back(), Need::Required);
        },
        Need::Required);
    // The game itself asks for effects 0, 2 and 3.
    if (listed && effects.size() < static_cast<size_t>(kMinEffects))
        in.Error("effects", "must hold at least " + std::to_string(kMinEffects) + " effects");
    in.Template("finaleVFX", finaleVFX, Need::Required);
    in.Template("bossAppearVFX", bossAppearVFX, Need::Required);
    in.Template("damageEffect", damageEffect, Need::Required);
    // May be left out of the content; SpawnChainArc then returns without drawing.
    in.Template("chainArcVFX", chainArcVFX);
    in.Component("audioSource1", audioSource1);
    in.Component("audioSource2", audioSource2, Need::Required);
}

void EffectManager::VisitRefs(host::RefVisitor& v) {
    v(bossBadge);
    v(finaleBadge);
    v(audioSource1);
    v(audioSource2);
}

}  // namespace Game::Ingame::Effect
