/*
 * Sorts an enemy's sprite against a piece of scenery by comparing the enemy's height with the
 * middle of the scenery's area. Contact start remembers the enemy's renderer and sorts it once;
 * contact stay sorts again from the current position, using the remembered renderer. Both ignore
 * contacts from other colliders on this object and from objects without the enemy tag.
 */
#include "game/Ingame/Effect/BackgroundObject.h"

#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"

namespace Game::Ingame::Effect {

namespace {
constexpr std::string_view kEnemyTag = "Enemy";
}

bool BackgroundObject::IsArea(const host::Collider& mine) const {
    // Other colliders on the same object (a solid base, say) do not sort.
    return &mine == boxCollider.Get();
}

void BackgroundObject::OnContactStart(host::Collider& mine, host::Collider& other) {
    if (!IsArea(mine) || !other.Object().CompareTag(kEnemyTag)) return;
    enemySpriteRenderer = other.Object().GetComponent<host::SpriteRenderer>();
    UpdateOrder(other.Object().Position());
}

void BackgroundObject::OnContactStay(host::Collider& mine, host::Collider& other) {
    if (!IsArea(mine) || !other.Object().CompareTag(kEnemyTag)) return;
    UpdateOrder(other.Object().Position());
}

void BackgroundObject::UpdateOrder(host::Vec3 enemyPosition) {
    host::SpriteRenderer* enemy = enemySpriteRenderer.Get();
    host::SpriteRenderer* own = spriteRenderer.Get();
    host::Collider* area = boxCollider.Get();
    if (!enemy || !own || !area) return;
    host::Bounds b = area->GetBounds();
    float middle = b.min.y + (b.max.y - b.min.y) * 0.5f;
    // An area from y 2 to 6 has its middle at 4. With an own order of 10, an enemy at 5 gets 9,
    // and one at exactly 4 gets 11.
    enemy->SetSortingOrder(enemyPosition.y > middle ? own->SortingOrder() - 1 : own->SortingOrder() + 1);
}

void BackgroundObject::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("spriteRenderer", spriteRenderer, Need::Required);
    in.Component("boxCollider", boxCollider, Need::Required);
}

void BackgroundObject::VisitRefs(host::RefVisitor& v) {
    v(spriteRenderer);
    v(boxCollider);
    v(enemySpriteRenderer);
}

}  // namespace Game::Ingame::Effect
