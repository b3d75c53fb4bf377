#pragma once
// Creates the game's short-lived visual effects on request.
#include <deque>
#include <vector>

#include "game/Data/Enums.h"
#include "host/audio/AudioSource.h"
#include "host/draw/LineRenderer.h"
#include "host/scene/Component.h"
#include "host/scene/Math.h"
#include "host/scene/Template.h"

namespace host {
class GameObject;
}

namespace Game::Ingame::Effect {

class EffectManager : public host::ComponentOf<EffectManager> {
public:
    static constexpr std::string_view kTypeName = "EffectManager";
    // Numbered effects the game asks for by index.
    static constexpr int kInstantKillEffect = 0;
    static constexpr int kElectricEffect = 2;
    static constexpr int kSmokeEffect = 3;
    static constexpr int kMinEffects = 4;
    // The smoke field covers the integer points from -kSmokeExtent to kSmokeExtent.
    static constexpr int kSmokeExtent = 5;
    static constexpr float kSmokeDelay = 0.3f;

    // A numbered effect that follows `parent`.
    void SpawnEffect(int effectNum, host::GameObject& parent);
    void SpawnEffect(int effectNum, host::GameObject& parent, host::Vec3 spawnPoint);
    // A numbered effect at a world position.
    void SpawnEffect(int effectNum, host::Vec3 spawnPoint);
    void SpawnBossAppear();
    void SpawnEffectFinale();
    // The arc of an electric chain along `segments`, each from the enemy a
    // shock came from to the enemy it reached; nothing without an arc
    // template or segments.
    void SpawnChainArc(const std::vector<host::LineRenderer::Segment>& segments);
    // A floating damage number (none for instant kills).
    void SpawnDamage(host::Vec3 pos, int damage, Data::DamageType type);

    size_t EffectCount() const { return effects.size(); }
    // The boss-arrival and wave-end banners while they are shown, else null.
    host::GameObject* BossBadge() const;
    host::GameObject* FinaleBadge() const;
    host::AudioSource* SmokeAudioSource() const { return audioSource2.Get(); }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

private:
    // Runs as a delayed call after the finale.
    void SpawnSmoke();
    // The carrier template of a numbered effect, or null when the number is
    // not in the list (callers then get no effect instead of a crash).
    const host::TemplateRef* EffectAt(int effectNum) const;
    static void InitCarrier(host::GameObject* carrier);

    // A deque: the loader keeps the address of every entry while it resolves
    // template names, so entries must not move as the list grows.
    std::deque<host::TemplateRef> effects;
    host::TemplateRef finaleVFX;
    host::TemplateRef bossAppearVFX;
    host::TemplateRef damageEffect;
    host::TemplateRef chainArcVFX;
    host::ObjectRef bossBadge;
    host::ObjectRef finaleBadge;
    host::Ref<host::AudioSource> audioSource1;  // authored, unused by the code
    host::Ref<host::AudioSource> audioSource2;  // the smoke sound
};

}  // namespace Game::Ingame::Effect
