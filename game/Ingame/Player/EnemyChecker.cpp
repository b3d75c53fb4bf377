/*
 * Counts the living enemies that touch the line and raises the player's death event when the count
 * reaches the limit. A contact adds an enemy and subscribes to its death; that death event then
 * takes it off again. Followers of the count are told after each of these changes. The loss also
 * starts a routine that fades an overlay in and out over several frames.
 */
#include "game/Ingame/Player/EnemyChecker.h"

#include <algorithm>

#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/Util/GetReference.h"
#include "host/draw/EffectLevel.h"
#include "host/physics/Collider.h"
#include "host/scene/Scene.h"
#include "host/ui/UIImage.h"

namespace Game::Ingame::Player {

void EnemyChecker::Init() {
    count = 0;
    // The fresh event has no listeners, so whoever follows the count has to subscribe after Init.
    onCountChange = host::Event<>{};
    counted.clear();
}

void EnemyChecker::OnContactStart(host::Collider& mine, host::Collider& other) {
    // Contacts reported for a collider on some other object are ignored.
    if (&mine.Object() != &Object()) return;
    if (other.Object().CompareTag("Enemy")) {
        auto* enemy = other.Object().GetComponent<Enemy::EnemyBase>();
        // A body still lying at the line is no threat: it died earlier in
        // this frame's contacts (a shot, or the loss that the fiftieth
        // raised) and its death event, which alone takes it off, has gone.
        if (enemy && enemy->IsDead()) enemy = nullptr;
        bool already = enemy && std::any_of(counted.begin(), counted.end(),
                                            [&](const host::Ref<Enemy::EnemyBase>& r) { return r.Get() == enemy; });
        // A repeated contact must not add a second listener, or one death would lower the count
        // twice.
        if (enemy && !already) {
            counted.emplace_back(enemy);
            Enemy::EnemyBase* e = enemy;
            enemy->OnDead().AddListener(*this, [this, e] { EnemyDead(*e); });
            // The count changes before the event goes out, so a listener that reads EnemyCount()
            // gets the new number.
            ++count;
            onCountChange.Invoke();
        }
    }
    if (count >= kLimit) {
        if (auto* pm = Util::GetReference::PlayerManager()) pm->OnDead().Invoke();
        StartRoutine(Fadeoutplay());
    }
}

void EnemyChecker::EnemyDead(Enemy::EnemyBase& enemy) {
    auto it = std::find_if(counted.begin(), counted.end(),
                           [&](const host::Ref<Enemy::EnemyBase>& r) { return r.Get() == &enemy; });
    if (it != counted.end()) counted.erase(it);
    --count;
    onCountChange.Invoke();
}

host::Routine EnemyChecker::Fadeoutplay() {
    // The red flash over the whole screen is what reduced effects leave out.
    if (GetScene().Service<host::EffectLevel>().Reduced()) co_return;
    host::GameObject* overlay = fadeInOutImage.Get();
    host::UIImage* image = overlay ? overlay->GetComponent<host::UIImage>() : nullptr;
    if (overlay) overlay->SetActive(true);
    host::Colour c = image ? image->GetColour() : host::Colour{};
    auto setAlpha = [&](float a) {
        c.a = a;
        // The overlay can disappear while the routine waits for a frame. The raw image pointer is
        // therefore used only while the reference to its object still resolves.
        if (host::UIImage* img = fadeInOutImage.Get() ? image : nullptr) img->SetColour(c);
    };
    float t = 0.f;
    float alpha = 0.f;
    setAlpha(0.f);
    do {
        // Time is added as a share of FadeTime: frames of 0.25 s give alpha 0.25, 0.5, 0.75 and 1.
        // The clamp makes a long frame end at exactly 1, where the loop stops.
        t += GetScene().DeltaTime() / FadeTime;
        alpha = std::clamp(t, 0.f, 1.f);
        setAlpha(alpha);
        co_await host::NextFrame{};
    } while (alpha < 1.f);
    alpha = 1.f;
    // The second ramp needs its own start from zero; the same frames now give 0.75, 0.5, 0.25 and
    // 0.
    t = 0.f;
    do {
        t += GetScene().DeltaTime() / FadeTime;
        alpha = 1.f - std::clamp(t, 0.f, 1.f);
        setAlpha(alpha);
        co_await host::NextFrame{};
    } while (alpha > 0.f);
    if (host::GameObject* o = fadeInOutImage.Get()) o->SetActive(false);
}

void EnemyChecker::LoadFields(host::FieldReader& in) { in.Object("fadeInOutImage", fadeInOutImage); }

void EnemyChecker::VisitRefs(host::RefVisitor& v) {
    v(fadeInOutImage);
    v(counted);
}

}  // namespace Game::Ingame::Player
