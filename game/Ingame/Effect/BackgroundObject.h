#pragma once
// A piece of scenery that draws an enemy walking through its area behind
// itself while the enemy is in the upper half, and in front of itself below.
#include "host/physics/Collider.h"
#include "host/scene/Component.h"
#include "host/scene/Math.h"
#include "host/scene/Ref.h"
#include "host/draw/SpriteRenderer.h"

namespace Game::Ingame::Effect {

class BackgroundObject : public host::ComponentOf<BackgroundObject> {
public:
    static constexpr std::string_view kTypeName = "BackgroundObject";


    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void OnContactStart(host::Collider& mine, host::Collider& other) override;
    void OnContactStay(host::Collider& mine, host::Collider& other) override;

private:
    bool IsArea(const host::Collider& mine) const;
    void UpdateOrder(host::Vec3 enemyPosition);

    host::Ref<host::SpriteRenderer> spriteRenderer;
    host::Ref<host::Collider> boxCollider;
    // The enemy that entered last; every enemy in the area re-sorts this one.
    host::Ref<host::SpriteRenderer> enemySpriteRenderer;
};

}  // namespace Game::Ingame::Effect
