// The self-removing effect objects: damage numbers (style, fade, drift),
// one-shot animations and particle carriers, all timed in scaled time.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "game/Data/Enums.h"
#include "game/Ingame/Effect/DamageEffect.h"
#include "game/Ingame/Effect/EffectSpawner.h"
#include "game/Ingame/Effect/SpawnVFX.h"
#include "host/draw/Camera.h"
#include "host/draw/ParticleEmitter.h"
#include "host/ui/ScreenRect.h"
#include "tests/effect/FxTestScene.h"

namespace {

using Game::Data::DamageType;
using Game::Ingame::Effect::DamageEffect;
using Game::Ingame::Effect::EffectSpawner;
using fxtest::FxScene;
using fxtest::Near;

// Frame times that add up exactly in floats, so "after one second" means
// exactly the frame it should.
constexpr float kFrame = 0.125f;

// ------------------------------------------------------------ damage numbers

class DamageNumberTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fx.loaded) << fxtest::Joined(fx.errors); }

    // Places a copy of the template at the hit point and then initialises it. When this returns,
    // the number is styled and, near an edge, already moved into view; tests read both without
    // stepping a frame.
    DamageEffect& Spawn(int damage, DamageType type, host::Vec3 at = {1.f, 2.f, 0.f}) {
        host::GameObject* o = fx.Make("Number", at);
        EXPECT_NE(o, nullptr);
        auto* e = o->GetComponent<DamageEffect>();
        e->Init(damage, type);
        return *e;
    }
    // Reads the label on the template itself rather than on a spawned copy, so it gives the
    // authored size and colour to compare a styled number with.
    const host::TextLabel& AuthoredLabel() { return *fx.loader.FindTemplate("Number").Prototype<host::TextLabel>(); }

    // Built without a scene file, so only the templates are loaded and each test makes the objects
    // it needs.
    FxScene fx;
};

struct StyleCase {
    DamageType type;
    float fontSize;   // 0: the template's own
    const char* colour;  // null: the template's own
    bool critIcon, dotIcon;
};
// gtest finds this overload by argument type and uses it to show the damage type's name in its
// output.
void PrintTo(const StyleCase& c, std::ostream* os) { *os << Game::Data::NameOf(c.type); }

class DamageNumberStyle : public DamageNumberTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(DamageNumberStyle, FollowsTheKindOfHit) {
    const StyleCase& c = GetParam();
    DamageEffect& e = Spawn(120, c.type);
    const host::TextLabel& label = *e.DamageText();
    EXPECT_EQ(label.Text(), "120");
    EXPECT_EQ(label.FontSize(), c.fontSize > 0.f ? c.fontSize : AuthoredLabel().FontSize());
    // The parsed colour is dereferenced unchecked, so a colour in the table must be valid HTML
    // notation.
    host::Colour want = c.colour ? *host::ParseHtmlColour(c.colour) : AuthoredLabel().GetColour();
    EXPECT_EQ(label.GetColour(), want);
    EXPECT_EQ(e.FadeTextColor(), want) << "the fade starts from the styled colour";
    EXPECT_EQ(e.CriticalIcon()->Object().ActiveSelf(), c.critIcon);
    EXPECT_EQ(e.DotIcon()->Object().ActiveSelf(), c.dotIcon);
}

// Against the template's 4 points a critical hit is larger and a damage-over-time hit smaller,
// each with its own colour and icon. The other two kinds keep the authored look and show no icon.
INSTANTIATE_TEST_SUITE_P(
    Types, DamageNumberStyle,
    ::testing::Values(StyleCase{DamageType::None, 0.f, nullptr, false, false},
                      StyleCase{DamageType::Critical, 7.5f, "#fff000", true, false},
                      StyleCase{DamageType::Dot, 2.5f, "#ff2d4b", false, true},
                      StyleCase{DamageType::Electric, 0.f, nullptr, false, false}));

TEST_F(DamageNumberTest, FadesOverOneSecondOfScaledTimeAndIsGoneTheFrameAfter) {
    DamageEffect& e = Spawn(120, DamageType::Critical);
    // The number removes itself, so its end is observed through this reference and not through
    // `e`.
    host::ObjectRef number(&e.Object());
    host::Colour yellow = *host::ParseHtmlColour("#fff000");

    // Fast mode: half the frame time, the same scaled time.
    fx.scene.SetTimeScale(2.f);
    // Two frames of 0.0625 s at double speed make 0.25 s of scaled time, and the alpha falls in
    // step with it: 1 - 0.25 = 0.75.
    fx.Frames(2, kFrame / 2.f);  // 0.25 s
    EXPECT_FLOAT_EQ(e.DamageText()->GetColour().a, 0.75f);
    EXPECT_FLOAT_EQ(e.DamageText()->GetColour().r, yellow.r) << "only the alpha fades";
    EXPECT_FLOAT_EQ(e.DamageText()->GetColour().g, yellow.g);
    EXPECT_FLOAT_EQ(e.CriticalIcon()->GetColour().a, 0.75f);

    // Stopped time stops the fade.
    fx.scene.SetTimeScale(0.f);
    fx.Frames(5, kFrame);
    EXPECT_FLOAT_EQ(e.DamageText()->GetColour().a, 0.75f);

    fx.scene.SetTimeScale(1.f);
    // Six frames add 0.75 s to the 0.25 s already faded. The frame that reaches 1 s only brings
    // the alpha to 0; removal waits for the next one. The assertion after it guards the later uses
    // of `e`.
    fx.Frames(6, kFrame);  // exactly 1 s: transparent but still there
    ASSERT_TRUE(number);
    EXPECT_FLOAT_EQ(e.DamageText()->GetColour().a, 0.f);
    EXPECT_FALSE(e.DotIcon()->Object().ActiveSelf()) << "a hidden icon stays hidden while it fades";
    fx.Frames(1, kFrame);
    EXPECT_FALSE(number);
}

TEST_F(DamageNumberTest, JittersTowardsTheLowerLeftAndRestsAboutOneFrameInFour) {
    std::vector<host::ObjectRef> numbers;
    // They start at (1, 2), far enough inside the view that eight steps of at most 0.0625 cannot
    // reach an edge, where being held in would change the measured moves.
    for (int i = 0; i < 25; ++i) numbers.emplace_back(&Spawn(7, DamageType::None).Object());
    std::vector<host::Vec3> last;
    for (auto& n : numbers) last.push_back(n->Position());

    // The speed is 0.5 units a second, so a frame moves 0.0625. The diagonal has the same length,
    // split into about 0.0442 on each axis.
    const float step = 0.5f * kFrame;
    const float diag = step * 0.70710678f;
    // The order matters: index 3 is the resting frame, which the counts at the end rely on.
    const std::array<host::Vec3, 4> allowed = {host::Vec3{-diag, -diag, 0.f}, host::Vec3{-step, 0.f, 0.f},
                                               host::Vec3{0.f, -step, 0.f}, host::Vec3{}};
    std::array<int, 4> seen{};
    // Eight frames are exactly the one second a number lives. A ninth would remove them all and
    // leave the references below empty.
    for (int frame = 0; frame < 8; ++frame) {
        fx.Frames(1, kFrame);
        for (size_t i = 0; i < numbers.size(); ++i) {
            host::Vec3 now = numbers[i]->Position();
            host::Vec3 moved = now - last[i];
            // The last position is renewed every frame, so each comparison sees one frame's move
            // and not the sum.
            last[i] = now;
            int match = -1;
            // The four moves differ by at least 0.018 on some axis, far more than the tolerance,
            // so no more than one can match.
            for (int k = 0; k < 4; ++k)
                if (Near(moved, allowed[static_cast<size_t>(k)], 1e-5f)) match = k;
            ASSERT_GE(match, 0) << "moved by " << moved.x << ", " << moved.y << " in frame " << frame;
            ++seen[static_cast<size_t>(match)];
        }
    }
    for (int k = 0; k < 4; ++k) EXPECT_GT(seen[static_cast<size_t>(k)], 0) << "direction " << k << " never drawn";
    // 200 draws: a quarter is 50.
    EXPECT_GT(seen[3], 25);
    // The draws are random, so the limits are wide: the spread around 50 is about 6 (the root of
    // 200 x 0.25 x 0.75), and both limits lie at least four times that away.
    EXPECT_LT(seen[3], 80);
}

TEST_F(DamageNumberTest, AHitAtTheFieldsEdgeShowsItsWholeNumberAndItDoesNotDriftOut) {
    // The fixture's view: 5 units up and down, 2.8125 left and right (540 x
    // 960). Its number: 4 points, a digit 0.05 x 0.1 units a point.
    const host::Camera& camera = fx.scene.Service<host::Camera>();
    // 5 x 540 / 960 = 2.8125. The expected places below are worked out from this width, so a
    // different view stops the test here.
    ASSERT_FLOAT_EQ(camera.HalfWidth(), 2.8125f);
    // `shown` is the hit point pulled in until the whole text fits. At the right edge that is
    // 2.8125 - 0.5 = 2.3125, at the top 5 - 0.2 = 4.8, and for the wider critical text on the left
    // -(2.8125 - 0.9375) = -1.875.
    struct Case {
        const char* where;
        host::Vec3 hit;
        DamageType type;
        host::Vec3 shown;
    };
    // "12345": half of 5 digits x 0.05 x 4 points wide, half of 0.1 x 4 tall;
    // a critical hit's 7.5 points make it 0.9375 x 0.375.
    const Case cases[] = {
        {"right edge", {2.8f, 1.f, 0.f}, DamageType::None, {2.3125f, 1.f, 0.f}},
        {"left edge", {-2.8f, 1.f, 0.f}, DamageType::None, {-2.3125f, 1.f, 0.f}},
        {"top edge", {0.f, 5.f, 0.f}, DamageType::None, {0.f, 4.8f, 0.f}},
        {"beyond the lower left corner", {-9.f, -7.f, 0.f}, DamageType::None, {-2.3125f, -4.8f, 0.f}},
        {"critical at the left edge", {-2.8f, 0.f, 0.f}, DamageType::Critical, {-1.875f, 0.f, 0.f}},
        {"well inside", {1.f, 2.f, 0.f}, DamageType::Critical, {1.f, 2.f, 0.f}},
    };
    const host::ScreenRect view{0.f, 0.f, static_cast<float>(camera.ScreenWidth()),
                                static_cast<float>(camera.ScreenHeight())};
    // A number that was pulled in touches the edge exactly, so a little slack absorbs float
    // rounding.
    auto inside = [&](const host::ScreenRect& r) {
        const float eps = 1e-3f;
        return r.left >= view.left - eps && r.right <= view.right + eps && r.bottom >= view.bottom - eps &&
               r.top <= view.top + eps;
    };
    for (const Case& c : cases) {
        DamageEffect& e = Spawn(12345, c.type, c.hit);
        EXPECT_TRUE(Near(e.Object().Position(), c.shown, 1e-4f)) << c.where;
        EXPECT_TRUE(inside(e.ScreenBounds())) << c.where;
    }
    // At the lower left corner the drift pushes outwards every frame it moves.
    DamageEffect& corner = Spawn(12345, DamageType::Dot, {-2.8f, -5.f, 0.f});
    host::ObjectRef number(&corner.Object());
    // Eight frames span the number's whole second; it is still there after the last, so its bounds
    // can be read.
    for (int frame = 0; frame < 8 && number; ++frame) {
        fx.Frames(1, kFrame);
        EXPECT_TRUE(inside(corner.ScreenBounds())) << "frame " << frame;
    }
}

// ------------------------------------------------------ one-shot animations

struct LifeCase {
    const char* tpl;
    // How many frames the object survives. It must be gone after one more, which pins its end to a
    // single frame.
    int lastAliveFrame;  // of kFrame each
    const char* why;
};
void PrintTo(const LifeCase& c, std::ostream* os) { *os << c.tpl; }

class SpawnVFXLife : public ::testing::TestWithParam<LifeCase> {};

// Checks both sides of the end: present after the given number of frames, gone one frame later.
TEST_P(SpawnVFXLife, EndsWithItsAnimationOrAfterOneSecondAtMost) {
    FxScene fx;
    ASSERT_TRUE(fx.loaded) << fxtest::Joined(fx.errors);
    host::ObjectRef vfx(fx.Make(GetParam().tpl));
    fx.Frames(GetParam().lastAliveFrame, kFrame);
    EXPECT_TRUE(vfx) << GetParam().why;
    fx.Frames(1, kFrame);
    EXPECT_FALSE(vfx) << GetParam().why;
}

// QuickFlash is there at 0.25 s and gone at 0.375 s, the first frame past 0.3 s. The cap has to be
// exceeded, not just reached: LongBanner and BareVfx are still there at 8 x 0.125 = 1 s and go at
// 1.125 s.
INSTANTIATE_TEST_SUITE_P(
    Templates, SpawnVFXLife,
    ::testing::Values(LifeCase{"QuickFlash", 2, "a 0.3 s animation has played at 0.375 s"},
                      LifeCase{"LoopingSpin", 3, "a looping animation ends after its first pass"},
                      LifeCase{"LongBanner", 8, "a 2.5 s animation is cut off just after 1 s"},
                      LifeCase{"BareVfx", 8, "without an animator only the one-second cap applies"}));

TEST(SpawnVFX, CountsScaledTime) {
    FxScene fx;
    ASSERT_TRUE(fx.loaded) << fxtest::Joined(fx.errors);
    host::ObjectRef vfx(fx.Make("BareVfx"));
    fx.scene.SetTimeScale(0.f);
    fx.Frames(20, kFrame);
    EXPECT_TRUE(vfx) << "no time passes while the game is stopped";
    fx.scene.SetTimeScale(2.f);
    // Four frames at double speed reach 1 s, which the object survives; the fifth passes it.
    // Unscaled, only 0.625 s would have gone by and it would still be there.
    fx.Frames(4, kFrame);  // 1 s
    EXPECT_TRUE(vfx);
    fx.Frames(1, kFrame);
    EXPECT_FALSE(vfx);
}

// --------------------------------------------------------- particle carriers

TEST(EffectSpawner, PlaysItsEffectAndRemovesBothWhenItsLifeTimeIsUp) {
    FxScene fx;
    ASSERT_TRUE(fx.loaded) << fxtest::Joined(fx.errors);
    host::GameObject* carrier = fx.Make("SmokeCarrier", {2.f, 3.f, 0.f});
    auto* spawner = carrier->GetComponent<EffectSpawner>();
    spawner->Init();
    host::ObjectRef carrierRef(carrier), effect(spawner->Effect());
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->Parent(), carrier);
    EXPECT_TRUE(Near(effect->Position(), {2.f, 3.f, 0.f}));
    auto* emitter = effect->GetComponent<host::ParticleEmitter>();
    EXPECT_TRUE(emitter->IsPlaying());
    // The count catches an emitter started twice, which IsPlaying alone would not show.
    EXPECT_EQ(emitter->PlayCount(), 1);

    fx.scene.SetTimeScale(2.f);
    fx.Frames(1, kFrame);  // 0.25 of 0.5 s
    EXPECT_TRUE(carrierRef);
    // Unlike a damage number, which survives the frame that reaches its limit, a carrier goes in
    // that very frame and takes its child effect with it.
    fx.Frames(1, kFrame);  // 0.5 s: the time is up
    EXPECT_FALSE(carrierRef);
    EXPECT_FALSE(effect);
}

TEST(EffectSpawner, TiltedInitTiltsAndScalesTheEffectAndLogsTheRequestedAngle) {
    FxScene fx;
    ASSERT_TRUE(fx.loaded) << fxtest::Joined(fx.errors);
    host::GameObject* carrier = fx.Make("SmokeCarrier");
    auto* spawner = carrier->GetComponent<EffectSpawner>();
    // Taken just before Init, so the later check sees only what that call logs.
    size_t lines = fx.scene.GetLog().Lines().size();
    spawner->Init(host::Quat::AboutZ(90.f), {2.f, 3.f, 1.f});
    host::GameObject* effect = spawner->Effect();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(host::SameRotation(effect->Rotation(), host::Quat::Euler(-30.f, 0.f, 0.f)))
        << "the tilt is fixed, whatever angle is asked for";
    EXPECT_TRUE(Near(effect->LocalScale(), {2.f, 3.f, 1.f}));
    EXPECT_TRUE(effect->GetComponent<host::ParticleEmitter>()->IsPlaying());
    ASSERT_EQ(fx.scene.GetLog().Lines().size(), lines + 1);
    // The requested quarter turn about z as a quaternion in x, y, z, w order: the sine and cosine
    // of 45 degrees are both 0.70711. The effect itself is tilted by -30 degrees about x.
    EXPECT_EQ(fx.scene.GetLog().Lines().back(), "(0.00000, 0.00000, 0.70711, 0.70711)");
}

}  // namespace
