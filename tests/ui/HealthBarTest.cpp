// Enemy health bars: made at an enemy's first update, kept over it through
// the camera, filled from its health, and removed at zero health or on request.
#include <gtest/gtest.h>

#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/OutGame/UI/HPInidicator.h"
#include "game/OutGame/UI/UIManager.h"
#include "host/draw/Camera.h"
#include "host/ui/UIImage.h"
#include "host/ui/UISlider.h"
#include "tests/effect/FxTestScene.h"

namespace {

using Game::OutGame::UI::HPInidicator;
using Game::OutGame::UI::UIManager;
using fxtest::Near;

// An enemy that only holds health and a place: the bars read nothing else.
class StillEnemy : public host::ComponentOf<StillEnemy, Game::Ingame::Enemy::EnemyBase> {
public:
    static constexpr std::string_view kTypeName = "StillEnemy";

protected:
    // The hooks do nothing, so the health and position a test writes are what the bars get to see.
    void InitAction() override {}
    void TriggerEnterAction(host::Collider&) override {}
    void UpdateAction() override {}
};

// The tests call UpdateEnemyUI by hand and look at two things: the manager's record of a bar,
// through EnemyHPIndicator, and the bar objects under the holder. They can differ within a frame,
// because a removed bar leaves the record at once but its object is freed only when a frame runs.
class HealthBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here makes the framework skip the test body, so no test runs on a
        // scene that did not load.
        ASSERT_TRUE(fx.loaded) << fxtest::Joined(fx.errors);
        ui = fx.scene.FindRoot("UI")->GetComponent<UIManager>();
        holder = fx.scene.FindRoot("UI")->Find("Bars");
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(holder, nullptr);
    }

    // Makes an enemy without a bar; the first UpdateEnemyUI call creates that. The scene owns the
    // enemy, so the reference is good only until its object is destroyed and a frame has run.
    StillEnemy& Enemy(host::Vec3 at, int health, int maxHealth, int updown = 40) {
        host::GameObject& o = fx.scene.CreateObject("Enemy");
        o.SetTag("Enemy");
        o.SetPosition(at);
        auto& e = o.AddComponent<StillEnemy>();
        e.CurrentHealth = health;
        e.CurrentMaxHealth = maxHealth;
        e.HPIndicatorUpDown = updown;
        return e;
    }
    host::Camera& Camera() { return fx.scene.Service<host::Camera>(); }
    // The offset is added after the projection, so it counts pixels. An enemy that projects to
    // (270, 480) with an offset of 40 expects its bar at (270, 520, 0). It uses the camera as it
    // stands at the call, so call it after any camera move.
    host::Vec3 ExpectedPlace(const StillEnemy& e) {
        host::Vec2 s = Camera().WorldToScreen(e.Object().Position());
        return {s.x, s.y + static_cast<float>(e.HPIndicatorUpDown), 0.f};
    }

    fxtest::FxScene fx{"ui-scene.json"};
    // Borrowed from the scene in fx, like the holder below, and set in SetUp.
    UIManager* ui = nullptr;
    host::GameObject* holder = nullptr;
};

TEST_F(HealthBarTest, FullHealthEnemyGetsOneFullBarInTheAuthoredColourAboveIt) {
    StillEnemy& e = Enemy({1.f, 2.f, 0.f}, 10, 10, 40);
    ui->UpdateEnemyUI(e);
    // The second update has to find the first one's bar instead of making another.
    ui->UpdateEnemyUI(e);
    ASSERT_EQ(holder->ChildCount(), 1u) << "exactly one bar per enemy";
    HPInidicator* bar = ui->EnemyHPIndicator(e);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(&bar->Object(), holder->Child(0));
    EXPECT_EQ(bar->Slider()->Value(), 1.f) << "the template's own 0.5 is overwritten";
    EXPECT_EQ(bar->FillImage()->GetColour(), *host::ParseHtmlColour("#3060ff"));
    EXPECT_TRUE(Near(bar->Slider()->Object().Position(), ExpectedPlace(e)));
}

TEST_F(HealthBarTest, FollowsTheEnemyInScreenPixelsWhereverTheCameraIs) {
    StillEnemy& e = Enemy({0.f, 0.f, 0.f}, 10, 10, -25);
    ui->UpdateEnemyUI(e);
    HPInidicator* bar = ui->EnemyHPIndicator(e);
    ASSERT_NE(bar, nullptr);

    // Enemy, camera and health all change before a single update, and the bar fetched earlier must
    // reflect all three, which also shows that it is moved and not replaced.
    e.Object().SetPosition({2.f, -3.f, 0.f});
    Camera().SetPosition({0.f, -6.f});
    e.CurrentHealth = 4;
    ui->UpdateEnemyUI(e);
    host::Vec3 place = bar->Slider()->Object().Position();
    EXPECT_TRUE(Near(place, ExpectedPlace(e)));
    host::Vec2 feet = Camera().WorldToScreen(e.Object().Position());
    EXPECT_FLOAT_EQ(place.y - feet.y, -25.f) << "the offset is in pixels, not world units";
    // 4 of 10 health; a whole-number division would give 0.
    EXPECT_FLOAT_EQ(bar->Slider()->Value(), 0.4f);
}

TEST_F(HealthBarTest, EachBarIsDrawnAtItsEnemysSizeAndWithoutOneAtTheTemplatesOwn) {
    StillEnemy& sized = Enemy({0.f, 0.f, 0.f}, 10, 10);
    sized.HPBarSize = {30.f, 4.f};
    StillEnemy& plain = Enemy({1.f, 0.f, 0.f}, 10, 10);
    ui->UpdateEnemyUI(sized);
    ui->UpdateEnemyUI(plain);
    // The fixture's bar is 60 x 8 as authored.
    const host::GameObject& fill = ui->EnemyHPIndicator(sized)->FillImage()->Object();
    // 30 / 60 and 4 / 8 both give 0.5, each axis scaled by its own ratio.
    EXPECT_TRUE(Near(ui->EnemyHPIndicator(sized)->Object().LossyScale(), {0.5f, 0.5f, 1.f}));
    EXPECT_TRUE(Near(fill.LossyScale(), {0.5f, 0.5f, 1.f})) << "the fill shrinks with its bar";
    EXPECT_TRUE(Near(ui->EnemyHPIndicator(plain)->Object().LossyScale(), {1.f, 1.f, 1.f}));
}

TEST_F(HealthBarTest, HitToZeroRemovesTheBarInTheSameCall) {
    StillEnemy& e = Enemy({0.f, 0.f, 0.f}, 10, 10);
    ui->UpdateEnemyUI(e);
    // The reference turns false once the object is freed, so it can be asked after the frame, when
    // a plain pointer would dangle.
    host::ObjectRef bar(&ui->EnemyHPIndicator(e)->Object());
    e.CurrentHealth = 0;
    ui->UpdateEnemyUI(e);
    EXPECT_EQ(ui->EnemyHPIndicator(e), nullptr);
    // Marked as destroyed but still in memory; the frame below frees it.
    EXPECT_TRUE(bar->IsDestroyed());
    fx.Frames(1, 0.1f);
    EXPECT_FALSE(bar);
    EXPECT_EQ(holder->ChildCount(), 0u);
}

TEST_F(HealthBarTest, EnemyWithoutHealthNeverKeepsABar) {
    StillEnemy& e = Enemy({0.f, 0.f, 0.f}, -3, 10);
    ui->UpdateEnemyUI(e);
    EXPECT_EQ(ui->EnemyHPIndicator(e), nullptr);
    EXPECT_EQ(ui->EnemyHPIndicatorCount(), 0u);
    // A bar made and removed within the same call would stay under the holder until a frame has
    // run, so the children are counted only now.
    fx.Frames(1, 0.1f);
    EXPECT_EQ(holder->ChildCount(), 0u);
}

TEST_F(HealthBarTest, NewerBarsAreDrawnBehindOlderOnes) {
    StillEnemy& first = Enemy({0.f, 0.f, 0.f}, 5, 5);
    StillEnemy& second = Enemy({1.f, 0.f, 0.f}, 5, 5);
    ui->UpdateEnemyUI(first);
    ui->UpdateEnemyUI(second);
    ASSERT_EQ(holder->ChildCount(), 2u);
    // The newest bar is put in as the first child, and the older one moves up to index 1.
    EXPECT_EQ(holder->Child(0), &ui->EnemyHPIndicator(second)->Object());
    EXPECT_EQ(holder->Child(1), &ui->EnemyHPIndicator(first)->Object());
}

TEST_F(HealthBarTest, RemovalOnRequestAndCallsForGoneEnemiesDoNothingElse) {
    StillEnemy& kept = Enemy({0.f, 0.f, 0.f}, 5, 5);
    StillEnemy& cleared = Enemy({1.f, 0.f, 0.f}, 5, 5);
    StillEnemy& never = Enemy({2.f, 0.f, 0.f}, 5, 5);
    ui->UpdateEnemyUI(kept);
    ui->UpdateEnemyUI(cleared);

    ui->DestroyEnemyHPIndicator(never);  // has no bar
    ui->DestroyEnemyHPIndicator(cleared);
    EXPECT_EQ(ui->EnemyHPIndicator(cleared), nullptr);
    EXPECT_NE(ui->EnemyHPIndicator(kept), nullptr);

    // Destroying only marks the object, so the enemy can still be passed in below. That must
    // happen before the next frame frees it.
    never.Object().Destroy();
    ui->UpdateEnemyUI(never);  // destroyed this frame: no bar for it
    EXPECT_EQ(ui->EnemyHPIndicator(never), nullptr);
    fx.Frames(1, 0.1f);
    // Only the kept enemy's bar remains once the frame has freed the cleared one.
    EXPECT_EQ(holder->ChildCount(), 1u);
}

TEST_F(HealthBarTest, BarOfAnEnemyThatVanishedUnannouncedIsNotLeftOnScreen) {
    StillEnemy& gone = Enemy({0.f, 0.f, 0.f}, 5, 5);
    ui->UpdateEnemyUI(gone);
    host::ObjectRef oldBar(&ui->EnemyHPIndicator(gone)->Object());
    gone.Object().Destroy();  // no DestroyEnemyHPIndicator
    fx.Frames(1, 0.1f);

    // The next enemy may well take the freed enemy's memory; it still gets
    // a bar of its own, and the stale one goes.
    StillEnemy& next = Enemy({3.f, 0.f, 0.f}, 5, 10);
    ui->UpdateEnemyUI(next);
    HPInidicator* bar = ui->EnemyHPIndicator(next);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(&bar->Object(), oldBar.Get());
    // 5 of 10 health. The vanished enemy stood at 5 of 5, so a bar carried over without an update
    // would read 1.
    EXPECT_FLOAT_EQ(bar->Slider()->Value(), 0.5f);
    EXPECT_EQ(ui->EnemyHPIndicatorCount(), 1u);
    fx.Frames(1, 0.1f);
    EXPECT_FALSE(oldBar);
    EXPECT_EQ(holder->ChildCount(), 1u);
}

}  // namespace
