/*
 * Shows a bar with the health of a boss during boss waves. Each update keeps the remembered enemy
 * while it lives and otherwise searches the enemy list at intervals, then sets the slider to the
 * share of health left. Outside a boss wave the enemy is forgotten and the bar hidden.
 */
#include "game/OutGame/UI/BossHealthBar.h"

#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace Game::OutGame::UI {

using Ingame::Enemy::EnemyBase;

namespace {

// Relies on the enumeration listing the bosses from Boss1 on, after the ordinary enemies.
bool IsBoss(const EnemyBase& e) {
    return e.Type() >= Data::EnemyType::Boss1;
}

bool Alive(const EnemyBase* e) {
    return e && !e->IsRemoved() && !e->Object().IsDestroyed() && e->CurrentHealth > 0;
}

}  // namespace

bool BossHealthBar::Shown() const {
    const host::GameObject* o = bar.Get();
    return o && o->ActiveSelf();
}

void BossHealthBar::Show(bool on) {
    if (host::GameObject* o = bar.Get(); o && o->ActiveSelf() != on) o->SetActive(on);
}

EnemyBase* BossHealthBar::FindBoss() const {
    auto* waves = Util::GetReference::EnemyManager();
    if (!waves) return nullptr;
    for (const auto& ref : waves->EnemyList())
        if (EnemyBase* e = ref.Get(); Alive(e) && IsBoss(*e)) return e;
    return nullptr;
}

void BossHealthBar::Update(float) {
    auto* waves = Util::GetReference::EnemyManager();
    const bool bossWave =
        waves && waves->WaveStarted() && Ingame::Enemy::EnemyManager::IsBossWave(waves->CurrentWave() - 1);
    EnemyBase* shown = boss.Get();
    if (!bossWave) {
        boss = nullptr;
        Show(false);
        return;
    }
    if (!Alive(shown)) {
        shown = nullptr;
        // Looked for now and then, not at every frame of a crowded wave.
        sinceSearch += GetScene().UnscaledDeltaTime();
        // The timer runs only while no living boss is held, so after a death the bar stays hidden
        // until the next search is due.
        if (sinceSearch >= kSearchSeconds) {
            sinceSearch = 0.f;
            shown = FindBoss();
        }
        boss = shown;
    }
    Show(shown != nullptr);
    if (!shown) return;
    // Both values become float before the division, so 50 of 200 gives 0.25.
    if (host::UISlider* s = slider.Get())
        s->SetValue(static_cast<float>(shown->CurrentHealth) / static_cast<float>(shown->CurrentMaxHealth));
}

void BossHealthBar::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Object("bar", bar, Need::Required);
    in.Component("slider", slider, Need::Required);
}

void BossHealthBar::VisitRefs(host::RefVisitor& v) {
    v(bar);
    v(slider);
}

}  // namespace Game::OutGame::UI
