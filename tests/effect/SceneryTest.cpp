// Scenery that sorts enemies in front of or behind itself by height, and the
// sprite-outline switch.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "game/Ingame/Effect/BackgroundObject.h"
#include "game/Ingame/Effect/SpriteOutline.h"
#include "host/physics/Collider.h"
#include "host/draw/SpriteRenderer.h"
#include "tests/effect/FxTestScene.h"

namespace {

using Game::Ingame::Effect::SpriteOutline;

// Checks how scenery changes the sorting order of enemies that overlap it, and how the outline
// component drives its sprite's material values. The scenery tests load a scene, put walkers with
// colliders into it and step frames so that contacts are reported, then read the walkers' sorting
// orders. The outline tests need no fixture and build a small scene of their own. There, switching
// on works at once, while the effects of removing or disabling are read after a frame.
constexpr float kFrame = 0.125f;
// The fixture's scenery: sorting order 5, a 4 x 2 box centred on (0, 1), so
// the middle of its area is at y = 1.
constexpr int kSceneryOrder = 5;
// The dividing height: an enemy strictly above it goes behind the scenery, and one at or below it
// goes in front.
constexpr float kMiddle = 1.f;

class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fx.loaded) << fxtest::Joined(fx.errors); }

    // Makes a small moving body that the scenery can touch. Its order starts at 100, which the
    // scenery's 4 or 6 can't be mistaken for, so an unchanged 100 means it was never sorted.
    // Collider and layers are the same whatever the tag, which leaves the tag as the only
    // difference between an enemy and a bystander.
    host::SpriteRenderer& Walker(const char* tag, host::Vec3 at) {
        host::GameObject& o = fx.scene.CreateObject("Walker");
        o.SetTag(tag);
        o.SetPosition(at);
        auto& sprite = o.AddComponent<host::SpriteRenderer>();
        sprite.SetSortingOrder(100);
        auto& c = o.AddComponent<host::Collider>();
        c.SetCircle(0.1f);
        c.SetLayer(host::LayerBit("Enemy"), host::LayerBit("Scenery"));
        return sprite;
    }

    fxtest::FxScene fx{"effects-scene.json"};
};

// A height for the enemy and the sorting order it should have after one frame.
struct HeightCase {
    float y;
    int order;
};
void PrintTo(const HeightCase& c, std::ostream* os) { *os << "y " << c.y; }

class SceneryHeight : public SceneryTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(SceneryHeight, EnemyAboveTheMiddleIsDrawnBehind) {
    host::SpriteRenderer& enemy = Walker("Enemy", {0.5f, GetParam().y, 0.f});
    // The order is changed by the contact, so a frame has to run before there is anything to read.
    fx.Frames(1, kFrame);
    EXPECT_EQ(enemy.SortingOrder(), GetParam().order);
}

// Sorting gives 5 - 1 = 4 behind and 5 + 1 = 6 in front. The cases at 1.01 and exactly 1 fix the
// border: a tie counts as in front.
INSTANTIATE_TEST_SUITE_P(Heights, SceneryHeight,
                         ::testing::Values(HeightCase{kMiddle + 0.5f, kSceneryOrder - 1},
                                           HeightCase{kMiddle + 0.01f, kSceneryOrder - 1},
                                           HeightCase{kMiddle, kSceneryOrder + 1},
                                           HeightCase{kMiddle - 0.5f, kSceneryOrder + 1}));

TEST_F(SceneryTest, FollowsTheEnemyWhileItStaysAndIgnoresOtherTags) {
    host::SpriteRenderer& enemy = Walker("Enemy", {0.f, kMiddle + 0.5f, 0.f});
    host::SpriteRenderer& bystander = Walker("Player", {0.f, kMiddle + 0.5f, 0.f});
    fx.Frames(1, kFrame);
    EXPECT_EQ(enemy.SortingOrder(), kSceneryOrder - 1);
    // The enemy moves down without leaving the box, so the change to 6 has to come from a contact
    // that goes on, not from a new entry.
    enemy.Object().SetPosition({0.f, kMiddle - 0.5f, 0.f});
    fx.Frames(1, kFrame);
    EXPECT_EQ(enemy.SortingOrder(), kSceneryOrder + 1);
    EXPECT_EQ(bystander.SortingOrder(), 100);
}

TEST_F(SceneryTest, EveryEnemyInTheAreaResortsTheOneThatEnteredLast) {
    // `late` exists first but walks in second; contacts are reported in
    // creation order, so from then on `early`'s height decides last.
    host::SpriteRenderer& late = Walker("Enemy", {20.f, 0.f, 0.f});
    // Starts alone in the area, since the other enemy at x = 20 is far outside the box, which ends
    // at x = 2. Until that one enters, this is the sprite being sorted.
    host::SpriteRenderer& early = Walker("Enemy", {0.f, kMiddle + 0.5f, 0.f});
    fx.Frames(1, kFrame);
    EXPECT_EQ(early.SortingOrder(), kSceneryOrder - 1);

    // By its own height of 0.5 this enemy would get 6. It gets 4 because the other, at 1.5, is
    // handled after it and writes to the same sprite.
    late.Object().SetPosition({1.f, kMiddle - 0.5f, 0.f});
    fx.Frames(2, kFrame);
    EXPECT_EQ(late.SortingOrder(), kSceneryOrder - 1) << "sorted by the other enemy's height";
    // Now at 0.2, still inside the box but below the middle. The result goes to the later enemy,
    // which changes to 6, while this one keeps its old 4.
    early.Object().SetPosition({0.f, kMiddle - 0.8f, 0.f});
    fx.Frames(1, kFrame);
    EXPECT_EQ(late.SortingOrder(), kSceneryOrder + 1);
    EXPECT_EQ(early.SortingOrder(), kSceneryOrder - 1) << "the earlier enemy's sprite is no longer touched";
}

// ------------------------------------------------------------------ outline

TEST(SpriteOutline, SwitchesTheThreeMaterialPropertiesAndGoesOffWhenRemoved) {
    host::Scene scene;
    host::GameObject& o = scene.CreateObject("Rock");
    auto& sprite = o.AddComponent<host::SpriteRenderer>();
    auto& outline = o.AddComponent<SpriteOutline>();
    EXPECT_FALSE(sprite.HasFloat(SpriteOutline::kOutline)) << "not switched on by being made";
    outline.color = {0.2f, 0.4f, 0.6f, 0.8f};
    outline.outlineSize = 3;

    // The values are written during the call; no frame is needed before reading them.
    outline.UpdateOutline(true);
    EXPECT_EQ(sprite.GetFloat(SpriteOutline::kOutline), 1.f);
    EXPECT_EQ(sprite.GetFloat(SpriteOutline::kOutlineSize), 3.f);
    EXPECT_EQ(sprite.GetFloat(SpriteOutline::kOutlineColorR), 0.2f);
    EXPECT_EQ(sprite.GetFloat(SpriteOutline::kOutlineColorG), 0.4f);
    EXPECT_EQ(sprite.GetFloat(SpriteOutline::kOutlineColorB), 0.6f);
    EXPECT_EQ(sprite.GetFloat(SpriteOutline::kOutlineColorA), 0.8f);

    // Only the component is destroyed. The object and its sprite stay, so the sprite's values can
    // still be read after the frame that carries out the removal.
    outline.Destroy();
    scene.Step(kFrame);
    // The fallback of -1 tells a value that was written as 0 from one that is not there at all.
    EXPECT_EQ(sprite.GetFloat(SpriteOutline::kOutline, -1.f), 0.f);
    EXPECT_EQ(sprite.GetFloat(SpriteOutline::kOutlineSize, -1.f), 0.f);
    for (auto name : {SpriteOutline::kOutlineColorR, SpriteOutline::kOutlineColorG, SpriteOutline::kOutlineColorB,
                      SpriteOutline::kOutlineColorA})
        EXPECT_EQ(sprite.GetFloat(name, -1.f), 0.f) << name;
}

TEST(SpriteOutline, GoesOffWhenSwitchedOffByItselfItsObjectOrAParentAndStaysOffWhenBack) {
    // Each entry switches at a different level, yet all share one signature so that the same steps
    // can run for each; an entry ignores the arguments it does not need.
    struct Case {
        const char* name;
        std::function<void(SpriteOutline&, host::GameObject& parent, bool on)> switchTo;
    } cases[] = {
        {"the component", [](SpriteOutline& c, host::GameObject&, bool on) { c.SetEnabled(on); }},
        {"its object", [](SpriteOutline& c, host::GameObject&, bool on) { c.Object().SetActive(on); }},
        {"a parent", [](SpriteOutline&, host::GameObject& parent, bool on) { parent.SetActive(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so no outline state carries over from the one before.
        host::Scene scene;
        host::GameObject& parent = scene.CreateObject("Scenery");
        host::GameObject& o = scene.CreateObject("Rock", &parent);
        auto& sprite = o.AddComponent<host::SpriteRenderer>();
        auto& outline = o.AddComponent<SpriteOutline>();
        // Lets the new component live through a frame before it is switched on. The step after
        // switching on then shows that an ordinary frame does not clear the outline.
        scene.Step(kFrame);
        outline.UpdateOutline(true);
        scene.Step(kFrame);
        ASSERT_EQ(sprite.GetFloat(SpriteOutline::kOutline), 1.f) << "a live outline stays on";

        c.switchTo(outline, parent, false);
        scene.Step(kFrame);
        EXPECT_EQ(sprite.GetFloat(SpriteOutline::kOutline, -1.f), 0.f);
        EXPECT_EQ(sprite.GetFloat(SpriteOutline::kOutlineSize, -1.f), 0.f);
        EXPECT_EQ(sprite.GetFloat(SpriteOutline::kOutlineColorA, -1.f), 0.f);

        // Enabling restores nothing by itself: whoever wants the outline back has to call
        // UpdateOutline(true) again.
        c.switchTo(outline, parent, true);
        scene.Step(kFrame);
        EXPECT_EQ(sprite.GetFloat(SpriteOutline::kOutline, -1.f), 0.f) << "becoming active switches nothing on";
    }
}

}  // namespace
