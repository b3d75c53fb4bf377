/*
 * Carries an enemy from summoning to removal. Init fills in its state and leaves it invincible
 * until SummonEnd; from then on Update chooses one behaviour per frame. Direct hits go through
 * GetDamaged and bleeding through a routine, and both end in Dead, which reports the kill, pays
 * the coin and schedules the removal. Wave clear and plain removal share BeginDeath and EndDeath
 * with it but skip some of those steps. BasicEnemy supplies the action hooks: it walks to the
 * player and attacks on contact. Managers are fetched when needed and skipped if null.
 */
#include "game/Ingame/Enemy/EnemyBase.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/Core/DataManager.h"
#include "game/Core/EventManager.h"
#include "game/Core/GameTrace.h"
#include "game/Core/SoundManager.h"
#include "game/Data/EnumField.h"
#include "game/Ingame/Effect/EffectManager.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/Amount.h"
#include "game/Util/Calculation.h"
#include "game/Util/Coin.h"
#include "game/Util/GetReference.h"
#include "host/physics/Collider.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"
#include "host/draw/SpriteRenderer.h"

namespace Game::Ingame::Enemy {

using Data::DamageType;
using Util::GetReference;

namespace {

// The time a dead enemy stays in the scene, which leaves room for its death animation and
// knockback.
constexpr float kDestroyDelay = 0.5f;
constexpr int kBleedTicks = 3;
constexpr float kBleedInterval = 1.f;
// Time and distance give a speed of 3 / 1 = 3 units per second. Since the body is removed after
// kDestroyDelay, 0.5 s, it covers only about 1.5 units of that distance.
constexpr float kDeathKnockbackTime = 1.f;
constexpr float kDeathKnockbackDistance = 3.f;
// Compared with the number behind the enemy type, so the order of that enum decides who can be
// killed instantly.
constexpr int kLastOrdinaryEnemy = 5;  // higher types are bosses
constexpr int kInstantDeathEffect = 0;

// Subtracts in a wider type and clamps, so huge damage on health that is already very low stops at
// the smallest int instead of wrapping round to a positive value. Negative damage is clamped at
// the upper end in the same way.
int SaturatingSub(int a, int b) {
    long long r = static_cast<long long>(a) - b;
    if (r > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

}  // namespace

host::AudioSource* EnemyBase::AudioSource() const { return audioSource.Get(); }

float EnemyBase::FrameTime() const { return GetScene().DeltaTime(); }

// Until SummonEnd runs, isSummoned keeps Update idle and IsInvicible makes the damage methods
// return at once. Health is set before the UI call, which is handed this enemy, and InitAction
// comes last so that a subclass finds the shared state ready.
void EnemyBase::Init(float hpMulti) {
    isSummoned = false;
    isStunned = false;
    lastHitType = DamageType::None;
    IsInvicible = true;
    IsDotDamage = false;
    stunnedTime = 0.f;
    totalStunTime = 0.f;
    isKnockbacked = false;
    knockbackDir = {};
    knockbackDis = 0.f;
    // Health far beyond the wave table grows without bound: it saturates at
    // the int range instead of overflowing.
    CurrentMaxHealth = CurrentHealth = Util::Calculation::SaturatingInt(static_cast<float>(MaxHealth) * hpMulti);
    CurrentAttackDamage = attackDamage;
    // A fresh event drops earlier subscribers, so whoever wants to hear of this death must
    // subscribe after Init.
    onDead = host::Event<>{};
    GetScene().Invoke(*this, kSummonTime, [this] { SummonEnd(); });
    if (auto* ui = GetReference::UIManager()) ui->UpdateEnemyUI(*this);
    GetScene().GetLog().Write("Init enemy : " + Object().Name());
    InitAction();
}

void EnemyBase::SummonEnd() {
    IsInvicible = false;
    isSummoned = true;
    if (auto* a = EnemyAnimator.Get()) a->SetTrigger("Move");
}

// The order of the tests matters. Knockback comes before isDead so that a killed enemy still flies
// back, and before the stun, whose clock therefore stands still until the knockback is over. The
// enemy's own action runs only when none of these apply.
void EnemyBase::Update(float) {
    if (!isSummoned) return;
    if (isKnockbacked) {
        KnockbackUpdate();
        return;
    }
    if (isDead) return;
    if (isStunned) {
        StunUpdate();
        return;
    }
    UpdateAction();
}

void EnemyBase::OnContactStart(host::Collider& mine, host::Collider& other) {
    // Ignores contacts reported for a collider that sits on another object.
    if (&mine.Object() != &Object()) return;
    TriggerEnterAction(other);
}

host::Vec3 EnemyBase::DirectionToPlayer() const { return DirectionToPlayerFrom(Object().Position()); }

host::Vec3 EnemyBase::DirectionToPlayerFrom(host::Vec3 position) {
    host::Vec3 d = GetReference::PlayerPos() - position;
    float len = d.Length();
    // Closer than 1e-5 to the player there is no usable direction, and dividing by the length
    // could yield infinities or NaN. The zero vector makes the enemy stand still instead.
    return len > 1e-5f ? d / len : host::Vec3{};
}

void EnemyBase::FacePlayer() { SetDirection(DirectionToPlayer()); }

void EnemyBase::SetDirection(host::Vec3 direction) {
    static const host::Quat kFacingLeft = host::Quat::Euler(0.f, 180.f, 0.f);
    // An x of exactly 0 counts as not left, so the zero direction gives the unrotated pose.
    Object().SetRotation(direction.x < 0.f ? kFacingLeft : host::Quat::Identity());
}

void EnemyBase::KnockbackUpdate() {
    float dt = FrameTime();
    knockbackTime += dt;
    FacePlayer();
    // Spreads the distance evenly over the time: 2 units in 0.5 s means 4 units per second. A time
    // of 0 gives speed 0, and the knockback ends in the same frame without moving the enemy.
    float speed = totalKnockbackTime > 0.f ? knockbackDis / totalKnockbackTime : 0.f;
    Object().SetPosition(Object().Position() + knockbackDir * (dt * speed));
    if (knockbackTime >= totalKnockbackTime) isKnockbacked = false;
}

void EnemyBase::GetKnockbacked(float time, host::Vec3 dir, float knockbackDistance) {
    // A knockback under way is neither extended nor redirected by a new one.
    if (isKnockbacked) return;
    knockbackTime = 0.f;
    totalKnockbackTime = time;
    knockbackDir = dir;
    isKnockbacked = true;
    knockbackDis = knockbackDistance;
}

// Unlike GetKnockbacked, this replaces a knockback already under way. The collider goes first, so
// the flying body stops taking part in contacts.
void EnemyBase::GetDeadKnockBack(host::Vec3 dir) {
    if (auto* c = Object().GetComponent<host::Collider>()) c->Destroy();
    if (auto* s = Object().GetComponent<host::SpriteRenderer>()) s->SetSortingLayer("Player");
    knockbackDir = dir;
    isKnockbacked = true;
    knockbackTime = 0.f;
    totalKnockbackTime = kDeathKnockbackTime;
    knockbackDis = kDeathKnockbackDistance;
}

// A stun during a stun is dropped, so repeated hits cannot prolong it. Speed 0 freezes the
// animation until StunUpdate sets it back to 1.
void EnemyBase::GetStunned(float time) {
    if (isStunned) return;
    isStunned = true;
    if (auto* a = EnemyAnimator.Get()) a->SetSpeed(0.f);
    stunnedTime = 0.f;
    totalStunTime = time;
}

void EnemyBase::StunUpdate() {
    stunnedTime += FrameTime();
    FacePlayer();
    if (stunnedTime >= totalStunTime) {
        isStunned = false;
        if (auto* a = EnemyAnimator.Get()) a->SetSpeed(1.f);
    }
}

// The part common to both GetDamaged forms; they check beforehand whether the enemy can be hurt
// and afterwards whether it died. lastHitType must be stored here because Dead names the cause of
// death from it. The floating number shows the full damage, even where less health was left.
void EnemyBase::TakeHit(int damage, DamageType type) {
    lastHitType = type;
    CurrentHealth = SaturatingSub(CurrentHealth, damage);
    if (auto* ui = GetReference::UIManager()) ui->UpdateEnemyUI(*this);
    if (auto* ev = GetReference::EventManager()) ev->OnEnemyAttacked->Invoke();
    if (auto* fx = GetReference::EffectManager()) fx->SpawnDamage(Object().Position(), damage, type);
    if (auto* sound = GetReference::SoundManager())
        if (auto* src = audioSource.Get()) sound->PlayDamageSound(*src, type, false);
}

void EnemyBase::GetDamaged(int damage, DamageType type) {
    // The isDead test also keeps a further hit from running Dead again and paying the coin twice.
    if (IsInvicible || isDead) return;
    TakeHit(damage, type);
    if (CurrentHealth <= 0) Dead();
}

void EnemyBase::GetDamaged(int damage, DamageType type, host::Vec3 dir) {
    if (IsInvicible || isDead) return;
    TakeHit(damage, type);
    // The direction matters only for a killing hit; a survivor is not pushed by this method.
    if (CurrentHealth <= 0) {
        GetDeadKnockBack(dir);
        Dead();
    }
}

// The type passed in is ignored: bleeding is always recorded and shown as Dot.
void EnemyBase::GetDotDamaged(int damage, DamageType) {
    if (IsInvicible || isDead) return;
    IsDotDamage = true;
    StartRoutine(BleedingDamage(damage));
}

// Strikes before the first wait and then at one-second intervals, so 5 damage costs 15 health over
// three ticks. It lowers health directly instead of calling TakeHit, which means ticks raise no
// OnEnemyAttacked event and play no damage sound.
host::Routine EnemyBase::BleedingDamage(int damage) {
    for (int tick = 0; tick < kBleedTicks; ++tick) {
        if (auto* trace = GameTrace::Of(GetScene())) trace->Hit(Object().Name(), static_cast<float>(damage), false, "bleeding");
        lastHitType = DamageType::Dot;
        CurrentHealth = SaturatingSub(CurrentHealth, damage);
        if (auto* ui = GetReference::UIManager()) ui->UpdateEnemyUI(*this);
        if (auto* fx = GetReference::EffectManager()) fx->SpawnDamage(Object().Position(), damage, DamageType::Dot);
        if (CurrentHealth <= 0) {
            Dead();  // stops this routine
            co_return;
        }
        // The wait follows the last tick as well, so IsDotDamage clears about 3 s after the first
        // tick, not 2.
        co_await host::WaitSeconds{kBleedInterval};
    }
    IsDotDamage = false;
}

void EnemyBase::InstantDeath() {
    if (static_cast<int>(type) > kLastOrdinaryEnemy) return;
    if (auto* trace = GameTrace::Of(GetScene()); trace && TakesHits())
        trace->Hit(Object().Name(), static_cast<float>(CurrentMaxHealth), false, "instant-kill");
    // The damage is the full maximum, whatever health is left: at 40 of 100 the enemy ends at -60.
    // Going through GetDamaged keeps the invincible and dead checks in force.
    GetDamaged(CurrentMaxHealth, DamageType::InstantDeath);
    if (auto* fx = GetReference::EffectManager()) fx->SpawnEffect(kInstantDeathEffect, Object().Position());
}

void EnemyBase::SetTartget(bool isTarget) {
    if (host::GameObject* marker = targetIndicaterSprite.Get()) marker->SetActive(isTarget);
}

// Routines stop first so that no bleeding tick strikes a dead enemy. isDead is set before onDead
// fires, so a listener that damages this enemy again is turned away by GetDamaged.
void EnemyBase::BeginDeath() {
    StopAllRoutines();
    isDead = true;
    onDead.Invoke();
    if (auto* a = EnemyAnimator.Get()) a->SetTrigger("Death");
}

void EnemyBase::EndDeath() {
    GetScene().Invoke(*this, kDestroyDelay, [this] { DestroyDead(); });
}

void EnemyBase::TraceKill(const char* how) {
    auto* trace = GameTrace::Of(GetScene());
    if (!trace) return;
    // The pay as AddCoinEnemyDead reckons it.
    const auto* vars = GetReference::OutGameVariables();
    const auto* data = GetReference::DataManager();
    // Falls back to 1 when either source is missing. The product goes only into the trace; the
    // payment itself is made by AddCoinEnemyDead.
    const double multiplier = vars && data ? data->GetCurrentGoldMulti(vars->WaveNum) : 1.0;
    trace->Killed(Object().Name(), type, how, Util::Amount::Product(coin, multiplier));
}

// The end for an enemy killed by damage. EnemyManager hears of it before the OnEnemyDead listeners
// do, and the last hit's type picks the label in the trace; types without a case of their own,
// critical hits among them, count as "bullet".
void EnemyBase::Dead() {
    BeginDeath();
    if (auto* em = GetReference::EnemyManager()) em->EnemyDead(*this);
    if (auto* ev = GetReference::EventManager()) ev->OnEnemyDead->Invoke();
    switch (lastHitType) {
        case DamageType::Dot: TraceKill("bleeding"); break;
        case DamageType::Electric: TraceKill("electric"); break;
        case DamageType::InstantDeath: TraceKill("instant-kill"); break;
        default: TraceKill("bullet"); break;
    }
    Util::Coin::AddCoinEnemyDead(coin);
    if (auto* sound = GetReference::SoundManager())
        if (auto* src = audioSource.Get()) sound->PlayDeadSound(*src, type, false);
    EndDeath();
}

// Pays and traces like Dead, but does not notify EnemyManager, plays no death sound and removes
// the health bar itself.
void EnemyBase::DestoryEnemyOnClear() {
    BeginDeath();
    if (auto* ev = GetReference::EventManager()) ev->OnEnemyDead->Invoke();
    TraceKill("wave-clear");
    Util::Coin::AddCoinEnemyDead(coin);
    if (auto* ui = GetReference::UIManager()) ui->DestroyEnemyHPIndicator(*this);
    EndDeath();
}

// Removal without reward: no coin is paid and no kill is traced, yet OnEnemyDead still fires.
void EnemyBase::DestroyEnemy() {
    BeginDeath();
    if (auto* ev = GetReference::EventManager()) ev->OnEnemyDead->Invoke();
    if (auto* ui = GetReference::UIManager()) ui->DestroyEnemyHPIndicator(*this);
    EndDeath();
}

void EnemyBase::DestroyDead() { Object().Destroy(); }

// Every way an enemy ends frees it in the end, this one included: a bar
// left by a path that did not remove it goes now.
void EnemyBase::OnDestroy() {
    if (auto* ui = hpBar.owner.Get()) ui->EnemyGone(*this);
}

void EnemyBase::LoadFields(host::FieldReader& in) {
    using host::Need;
    if (in.Int("HPIndicatorUpDown", HPIndicatorUpDown) &&
        (HPIndicatorUpDown < -kMaxHPIndicatorUpDown || HPIndicatorUpDown > kMaxHPIndicatorUpDown))
        in.Error("HPIndicatorUpDown", "must be from " + std::to_string(-kMaxHPIndicatorUpDown) + " to " +
                                          std::to_string(kMaxHPIndicatorUpDown) + " screen units");
    // Read into a temporary list, so a wrong size leaves HPBarSize at its former value. The
    // negated range tests refuse NaN along with values out of range.
    std::vector<float> size;
    if (in.FloatList("HPBarSize", size)) {
        if (size.size() != 2 || !(size[0] > 0.f && size[0] <= kMaxHPBarWidth) ||
            !(size[1] > 0.f && size[1] <= kMaxHPBarHeight))
            in.Error("HPBarSize", "must be [width, height] in screen units, width above 0 up to " +
                                      std::to_string(static_cast<int>(kMaxHPBarWidth)) + ", height above 0 up to " +
                                      std::to_string(static_cast<int>(kMaxHPBarHeight)));
        else
            HPBarSize = {size[0], size[1]};
    }
    // Loading goes on after an error, so one pass can report several bad fields. The values stay
    // as read; they are not corrected here.
    in.Int("MaxHealth", MaxHealth, Need::Required);
    if (MaxHealth <= 0) in.Error("MaxHealth", "must be greater than 0");
    in.Int("coin", coin, Need::Required);
    if (coin < 0) in.Error("coin", "must not be negative");
    in.Component("EnemyAnimator", EnemyAnimator);
    in.Object("targetIndicaterSprite", targetIndicaterSprite);
    in.Component("audioSource", audioSource);
    Data::ReadEnum(in, "enemyType", type, Need::Required);  // "type" names the component
    if (in.Int("attackDamage", attackDamage) && attackDamage < 0) in.Error("attackDamage", "must not be negative");
    in.Float("moveSpeed", moveSpeed, Need::Required);
    if (moveSpeed < 0.f) in.Error("moveSpeed", "must not be negative");
}

void EnemyBase::VisitRefs(host::RefVisitor& v) {
    v(EnemyAnimator);
    v(targetIndicaterSprite);
    v(audioSource);
}

// ----------------------------------------------------------------- BasicEnemy

void BasicEnemy::InitAction() { isAttack = false; }

void BasicEnemy::UpdateAction() {
    // Neither the bar nor the facing moves the enemy, so one look at where it
    // stands and where the gunner lies serves the bar, the facing and the step.
    const host::Vec3 here = Object().Position();
    if (auto* ui = GetReference::UIManager()) ui->UpdateEnemyUI(*this, here);
    const host::Vec3 toPlayer = DirectionToPlayerFrom(here);
    SetDirection(toPlayer);
    if (isAttack) {
        // Holds the enemy where the attack began. A shift from a knockback in between is undone as
        // soon as this action runs again.
        Object().SetPosition(beforePos);
        return;
    }
    Move(here, toPlayer);
}

void BasicEnemy::Move(host::Vec3 position, host::Vec3 toPlayer) {
    isAttack = false;
    // Scaling by frame time makes moveSpeed units per second: at speed 2 a frame of 0.02 s moves
    // the enemy 0.04 units. On top of the player toPlayer is zero and the position stays.
    Object().SetPosition(position + toPlayer * (FrameTime() * moveSpeed));
}

void BasicEnemy::TriggerEnterAction(host::Collider& other) {
    if (other.Object().CompareTag("Player")) GiveDamage();
}

void BasicEnemy::GiveDamage() {
    Attack();
    // UpdateAction returns the enemy to this spot while isAttack is set, so the position must be
    // stored whenever an attack starts.
    beforePos = Object().Position();
}

void BasicEnemy::Attack() {
    isAttack = true;
    if (auto* a = EnemyAnimator.Get()) a->SetTrigger("Attack");
    if (auto* sound = GetReference::SoundManager())
        if (auto* src = audioSource.Get()) sound->PlaySoundWith(*src, Data::SoundType::EnemyEat, false);
}

}  // namespace Game::Ingame::Enemy
