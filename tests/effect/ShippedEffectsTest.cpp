// The shipped effect content inside the whole game: the templates the gunner,
// the guns and the effect manager use, the smoke sound, and an instant kill.
#include <gtest/gtest.h>

#include <string>

#include "game/Core/SoundManager.h"
#include "game/Data/Enums.h"
#include "game/Ingame/Effect/DamageEffect.h"
#include "game/Ingame/Effect/EffectManager.h"
#include "game/Ingame/Effect/EffectSpawner.h"
#include "game/Ingame/Effect/SpawnVFX.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/OutGame/UI/HPInidicator.h"
#include "game/Util/GetReference.h"
#include "host/draw/Animator.h"
#include "host/draw/Camera.h"
#include "host/draw/ParticleEmitter.h"
#include "host/ui/ScreenLayout.h"
#include "tests/effect/FxTestScene.h"
#include "tests/support/FightHelpers.h"
#include "tests/support/TestGame.h"

namespace {

using Game::Data::DamageType;
using Game::Data::EnemyType;
using Game::Ingame::Effect::EffectManager;
using Game::Ingame::Effect::EffectSpawner;
using Game::Util::GetReference;
using fxtest::Near;

// Runs the loaded game and checks the effect content in it, both as templates and as objects
// spawned through the effect manager. SetUp loads the game and runs one frame before fetching the
// manager, which the tests then drive directly. A spawned object is found either as the newest
// child of the manager's object or by its root name in the scene. Time moves only when a test
// calls Run, so a delayed sound can be bracketed between two frame counts.
class ShippedEffects : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so the tests can use effects
    // without checking it again.
    void SetUp() override {
        testing_support::QuietWaves(game);
        ASSERT_TRUE(game.Load());
        game.Run(1);
        effects = GetReference::EffectManager();
        ASSERT_NE(effects, nullptr);
    }
    // Gives a reference that tests false when the name is not found, so check it before asking for
    // a prototype where a missing template is possible.
    host::TemplateRef Template(const char* name) { return game.Session().Loader().FindTemplate(name); }

    testing_support::TestGame game;
    // Points into the running game and is not owned here.
    EffectManager* effects = nullptr;
};

TEST_F(ShippedEffects, OneShotTemplatesRemoveThemselvesAndTheRangeDotStays) {
    for (const char* name : {"ShellEffect", "MuzzleFlash", "MuzzleParticle", "GunHit", "WaveFinale", "BossAppear"}) {
        SCOPED_TRACE(name);
        host::TemplateRef t = Template(name);
        // Fatal, because the next lines read the template's prototype.
        ASSERT_TRUE(t);
        EXPECT_NE(t.Prototype<Game::Ingame::Effect::SpawnVFX>(), nullptr);
        EXPECT_NE(t.Prototype<host::Animator>(), nullptr) << "the animation it waits for";
    }
    ASSERT_TRUE(Template("RangeDot"));
    EXPECT_EQ(Template("RangeDot").Prototype<Game::Ingame::Effect::SpawnVFX>(), nullptr)
        << "the range ring must outlive one second";

    auto* number = Template("DamageNumber").Prototype<Game::Ingame::Effect::DamageEffect>();
    ASSERT_NE(number, nullptr);
    ASSERT_NE(number->DamageText(), nullptr);
    // Looked up on the template itself, so both icons are off before any damage type has been
    // applied.
    EXPECT_FALSE(number->CriticalIcon()->Object().ActiveSelf());
    EXPECT_FALSE(number->DotIcon()->Object().ActiveSelf());
    EXPECT_NE(Template("HPIndicator").Prototype<Game::OutGame::UI::HPInidicator>(), nullptr);
}

TEST_F(ShippedEffects, EveryNumberedEffectIsAPlayingCarrier) {
    // Four is only the lower bound; the loop below runs over the actual count, so further effects
    // are covered too.
    ASSERT_GE(effects->EffectCount(), 4u);
    host::GameObject& holder = effects->Object();
    for (int n = 0; n < static_cast<int>(effects->EffectCount()); ++n) {
        SCOPED_TRACE(n);
        size_t before = holder.ChildCount();
        effects->SpawnEffect(n, host::Vec3{1.f, 2.f, 0.f});
        // Exactly one new child proves that the last child, read next, is the carrier this call
        // made.
        ASSERT_EQ(holder.ChildCount(), before + 1);
        host::GameObject* carrier = holder.Child(holder.ChildCount() - 1);
        auto* spawner = carrier->GetComponent<EffectSpawner>();
        ASSERT_NE(spawner, nullptr);
        EXPECT_GT(spawner->LifeTime(), 0.f);
        ASSERT_NE(spawner->Effect(), nullptr);
        auto* emitter = spawner->Effect()->GetComponent<host::ParticleEmitter>();
        ASSERT_NE(emitter, nullptr);
        EXPECT_TRUE(emitter->IsPlaying());
    }
}

TEST_F(ShippedEffects, WaveEndPlaysTheSmokeSoundOnceWithTheSmoke) {
    host::AudioSource* source = effects->SmokeAudioSource();
    ASSERT_NE(source, nullptr);
    std::string smokeClip;
    for (auto& s : GetReference::SoundManager()->SoundDataList())
        if (s.Type == Game::Data::SoundType::Smoke) smokeClip = s.Clip;
    // Without this, a missing smoke entry would leave an empty name, and the clip comparison below
    // could pass on two empty strings.
    ASSERT_FALSE(smokeClip.empty());

    effects->SpawnEffectFinale();
    ASSERT_NE(game.Scene().FindRoot("WaveFinale"), nullptr);
    // At 60 frames a second, 15 frames are 0.25 s and the next 6 bring it to 0.35 s, so the sound
    // has to start between those two moments, not with the spawn.
    game.Run(15);  // 0.25 s
    EXPECT_EQ(source->PlayCount(), 0);
    game.Run(6);  // 0.35 s
    EXPECT_EQ(source->PlayCount(), 1);
    EXPECT_EQ(source->Clip(), smokeClip);
    EXPECT_FALSE(source->Loop());
}

TEST_F(ShippedEffects, InstantKillShowsItsBurstAtTheEnemyButNoNumber) {
    // Far beyond the gun's reach, so nothing else hits them.
    auto& victim = testing_support::SpawnAt(game.Scene(), EnemyType::Enemy1, {0.f, 40.f, 0.f});
    // Takes an ordinary hit later, to show that the missing number comes from the instant kill and
    // not from a scene that never shows numbers.
    auto& control = testing_support::SpawnAt(game.Scene(), EnemyType::Enemy1, {0.f, -40.f, 0.f});
    // 40 frames are about 0.67 s.
    game.Run(40);  // past the half-second arrival
    ASSERT_EQ(game.Scene().FindRoot("DamageNumber"), nullptr);

    host::GameObject& holder = effects->Object();
    size_t before = holder.ChildCount();
    // Copied before the kill, so the comparison does not read the victim after its death.
    host::Vec3 at = victim.Object().Position();
    victim.InstantDeath();
    ASSERT_EQ(holder.ChildCount(), before + 1);
    host::GameObject* burst = holder.Child(holder.ChildCount() - 1);
    EXPECT_EQ(burst->Name(), "EffectInstantKill");
    EXPECT_TRUE(Near(burst->Position(), at));
    EXPECT_EQ(game.Scene().FindRoot("DamageNumber"), nullptr);

    control.GetDamaged(1, DamageType::None);
    host::GameObject* number = game.Scene().FindRoot("DamageNumber");
    ASSERT_NE(number, nullptr) << "an ordinary hit does show its number";
    // Below the field, the number shows at its bottom edge, under the enemy.
    const auto* shown = number->GetComponent<Game::Ingame::Effect::DamageEffect>();
    // Only the height is pulled back to the field; sideways the number stays in line with the
    // enemy.
    EXPECT_NEAR(number->Position().x, control.Object().Position().x, 1e-3f);
    EXPECT_NEAR(shown->ScreenBounds().bottom, shown->FieldRect().bottom, 0.5f);
}

TEST_F(ShippedEffects, ANumberAtAnyEdgeOfTheFieldShowsWholeBetweenTheStrips) {
    const host::Camera& camera = game.Scene().Service<host::Camera>();
    const host::ScreenLayout& layout = game.Scene().Service<host::ScreenLayout>();
    const host::ScreenRect top = layout.RegionRect(host::ScreenLayout::Region::Top);
    const host::ScreenRect bottom = layout.RegionRect(host::ScreenLayout::Region::Bottom);
    ASSERT_GT(top.Height(), 0.f);
    ASSERT_GT(bottom.Height(), 0.f);
    // World-space centre and half extents of the view, so c.x - w is exactly its left edge.
    const host::Vec2 c = camera.Position();
    const float w = camera.HalfWidth(), h = camera.HalfHeight();
    struct Case {
        const char* edge;
        host::Vec3 at;
    };
    const Case cases[] = {
        {"left", {c.x - w, c.y, 0.f}},
        {"right", {c.x + w, c.y, 0.f}},
        {"top, under the strip", {c.x, c.y + h - 0.5f, 0.f}},
        {"bottom, under the strip", {c.x, c.y - h + 0.5f, 0.f}},
        {"lower right corner", {c.x + w, c.y - h, 0.f}},
    };
    for (const Case& k : cases) {
        for (DamageType type : {DamageType::None, DamageType::Critical, DamageType::Dot}) {
            // Six digits make a wide text, which has to be shifted to fit at the side edges.
            effects->SpawnDamage(k.at, 123456, type);
            host::GameObject* number = game.Scene().FindRoot("DamageNumber");
            ASSERT_NE(number, nullptr) << k.edge;
            const host::ScreenRect r =
                number->GetComponent<Game::Ingame::Effect::DamageEffect>()->ScreenBounds();
            EXPECT_GE(r.left, -1e-3f) << k.edge << " " << Game::Data::NameOf(type);
            EXPECT_LE(r.right, camera.ScreenWidth() + 1e-3f) << k.edge << " " << Game::Data::NameOf(type);
            // Screen y grows upwards: the field runs from the top of the bottom strip to the
            // bottom of the top strip.
            EXPECT_GE(r.bottom, bottom.top - 1e-3f) << k.edge << " " << Game::Data::NameOf(type);
            EXPECT_LE(r.top, top.bottom + 1e-3f) << k.edge << " " << Game::Data::NameOf(type);
            // Moved in no further than it takes.
            EXPECT_TRUE(r.left < 1.f || r.right > camera.ScreenWidth() - 1.f || r.bottom < bottom.top + 1.f ||
                        r.top > top.bottom - 1.f)
                << k.edge << " " << Game::Data::NameOf(type);
            // The lookup goes by name, so a number left over from this pass could be mistaken for
            // the next one.
            number->Destroy();
            game.Run(1);
        }
    }
}

}  // namespace
