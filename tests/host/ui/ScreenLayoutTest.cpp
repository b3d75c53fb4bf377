// The interface on screens of every shape: strips along the stage's edges,
// what is anchored to them, panels between them or beside the column, and
// the UI scale held to what fits.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/content/ContentLoader.h"
#include "host/scene/ComponentRegistry.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/ui/ScreenLayout.h"
#include "host/ui/UIAnchor.h"

namespace {

using host::ScreenLayout;
using host::ScreenRect;
using ::testing::HasSubstr;

// A HUD of two strips, a counter in the top-left corner, a button at the
// bottom centre, and a panel that may go beside the column.
constexpr const char* kScene = R"({ "objects": [ { "name": "UI", "children": [
  { "name": "Top", "components": [ { "type": "UIStrip", "edge": "top", "height": 140, "contentWidth": 540 } ] },
  { "name": "Bottom", "components": [ { "type": "UIStrip", "edge": "bottom", "height": 110, "contentWidth": 540 } ] },
  { "name": "Coin", "components": [ { "type": "UIAnchor", "region": "top", "anchor": [0, 1], "offset": [112, -34] } ] },
  { "name": "Fast", "components": [ { "type": "UIAnchor", "region": "bottom", "anchor": [0.5, 0], "offset": [0, 55] } ] },
  { "name": "Backdrop", "components": [ { "type": "UIAnchor", "region": "stage", "stretch": true } ] },
  { "name": "Shop", "scale": [2, 2], "components": [ { "type": "UIAnchor", "region": "middle", "anchor": [0.5, 0],
      "offset": [0, 248], "size": [540, 496], "beside": "left" } ] }
] } ] })";

// Loads the authored scene afresh for each test, so a stage or scale set by one test never reaches
// another. A failed load stops in SetUp, and the test body is then skipped.
class Layout : public ::testing::Test {
protected:
    void SetUp() override {
        host::RegisterHostComponents(registry);
        std::vector<std::string> errors;
        // The message looks at errors[0] only when there is one, because a failed load with an
        // empty list would otherwise index past the end.
        ASSERT_TRUE(loader.LoadSceneText("scene.json", kScene, errors)) << (errors.empty() ? "" : errors[0]);
        scene.Step(0.f);  // the anchors' Start places them
    }
    ScreenLayout& L() { return scene.Service<ScreenLayout>(); }
    // The path is dereferenced without a check, so it must name a child of "UI" in the scene text.
    host::GameObject& O(const char* path) { return *scene.FindPath(std::string("UI/") + path); }
    const host::UIAnchor& Shop() { return *O("Shop").GetComponent<host::UIAnchor>(); }

    host::ComponentRegistry registry;
    host::Scene scene;
    // The loader is built from the scene and the registry, so it is declared after them: members
    // are constructed in order of declaration and destroyed in reverse.
    host::ContentLoader loader{scene, registry};
};

// Compares with a small tolerance because positions come from float sums and products. The
// object's name goes into the message, since many checks share these two lines.
void ExpectAt(const host::GameObject& o, float x, float y) {
    EXPECT_NEAR(o.Position().x, x, 1e-3f) << o.Name();
    EXPECT_NEAR(o.Position().y, y, 1e-3f) << o.Name();
}

// The stage is 540 x 960, and y grows upwards. The top strip takes 140 from 960 and so begins at
// 820, the bottom strip ends at 110, and the middle region is what remains between them.
TEST_F(Layout, OnThePortraitScreenStripsLieAlongItsEdgesAndPanelsBetweenThem) {
    EXPECT_EQ(L().Stage(), (ScreenRect{0.f, 0.f, 540.f, 960.f}));
    EXPECT_EQ(L().RegionRect(ScreenLayout::Region::Top), (ScreenRect{0.f, 820.f, 540.f, 960.f}));
    EXPECT_EQ(L().RegionRect(ScreenLayout::Region::Middle), (ScreenRect{0.f, 110.f, 540.f, 820.f}));
    // A strip's back is its object's scale: the strip itself.
    ExpectAt(O("Top"), 270.f, 890.f);
    EXPECT_EQ(O("Top").LocalScale().x, 540.f);
    EXPECT_EQ(O("Top").LocalScale().y, 140.f);
    // An anchored position is the anchor's point in its region plus the offset. Anchor [0, 1] of
    // the top region is (0, 960), and adding (112, -34) gives (112, 926).
    ExpectAt(O("Coin"), 112.f, 926.f);
    ExpectAt(O("Fast"), 270.f, 55.f);
    // The middle region's bottom centre is (270, 110). The offset of 248 is half the panel's
    // height of 496, so the panel stands exactly on the bottom strip with its centre at 358.
    ExpectAt(O("Shop"), 270.f, 358.f);
    EXPECT_FALSE(Shop().Beside());
    EXPECT_EQ(O("Shop").LocalScale().x, 2.f) << "the authored scale is kept, times the placement's";
}

struct StageCase {
    const char* what;
    ScreenRect stage;
    bool beside;
    // The expected x of the panel's centre: 270 in the column, or the middle of the room to its
    // left.
    float shopX;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const StageCase& c, std::ostream* os) {
    *os << c.what;
}

// Layout already derives from ::testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Stages : public Layout, public ::testing::WithParamInterface<StageCase> {};

TEST_P(Stages, APanelGoesBesideTheColumnOnlyWhenTheStageIsWiderThanTallAndItFitsThere) {
    const StageCase& c = GetParam();
    L().SetStage(c.stage);
    EXPECT_EQ(Shop().Beside(), c.beside);
    EXPECT_NEAR(O("Shop").Position().x, c.shopX, 1e-3f);
    // The strips follow the stage's edges whatever its shape.
    EXPECT_NEAR(O("Top").Position().y, c.stage.top - 70.f, 1e-3f);
    EXPECT_NEAR(O("Bottom").Position().y, c.stage.bottom + 55.f, 1e-3f);
    EXPECT_NEAR(O("Coin").Position().x, c.stage.left + 112.f, 1e-3f);
    // The battlefield's view spans the stage's width, at the column's height.
    const ScreenRect field = L().RegionRect(ScreenLayout::Region::Field);
    EXPECT_EQ(field.left, c.stage.left);
    EXPECT_EQ(field.right, c.stage.right);
    EXPECT_EQ(field.bottom, 0.f);
    EXPECT_EQ(field.top, 960.f);
    // A stretched backdrop covers the whole stage.
    EXPECT_NEAR(O("Backdrop").LocalScale().x, c.stage.Width(), 1e-3f);
    EXPECT_NEAR(O("Backdrop").LocalScale().y, c.stage.Height(), 1e-3f);
    EXPECT_NEAR(O("Backdrop").Position().x, c.stage.Centre().x, 1e-3f);
    EXPECT_NEAR(O("Backdrop").Position().y, c.stage.Centre().y, 1e-3f);
    // Nothing of the panel lies on a strip.
    const float k = Shop().PlacedScale();
    EXPECT_GE(O("Shop").Position().y - 248.f * k, c.stage.bottom + 110.f - 1e-3f);
    EXPECT_LE(O("Shop").Position().y + 248.f * k, c.stage.top - 140.f + 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Stages,
    ::testing::Values(StageCase{"a tall phone (360 x 740)", {0.f, -75.f, 540.f, 1035.f}, false, 270.f},
                      StageCase{"16:9 landscape", {-583.5f, 0.f, 1123.5f, 960.f}, true, -291.75f},
                      StageCase{
                          "4:3 landscape: too narrow beside", {-370.f, 0.f, 910.f, 960.f}, false, 270.f},
                      StageCase{"square: not wider than tall", {-210.f, 0.f, 750.f, 960.f}, false, 270.f}));

TEST_F(Layout, TheUiScaleSizesTheStripsAndTheirWidgetsButNeverBeyondTheStagesWidth) {
    ASSERT_TRUE(L().SetUiScale(0.75f));
    EXPECT_EQ(L().RegionRect(ScreenLayout::Region::Top).Height(), 105.f);
    ExpectAt(O("Coin"), 84.f, 934.5f);
    EXPECT_EQ(O("Coin").LocalScale().x, 0.75f);
    // Portrait: the strip already spans the screen at 100 %.
    ASSERT_TRUE(L().SetUiScale(1.5f));
    EXPECT_EQ(L().RegionScale(ScreenLayout::Region::Top), 1.f);
    // A wide window has the room.
    L().SetStage({-583.5f, 0.f, 1123.5f, 960.f});
    EXPECT_EQ(L().RegionScale(ScreenLayout::Region::Top), 1.5f);
    EXPECT_EQ(L().RegionRect(ScreenLayout::Region::Bottom).Height(), 165.f);
    ExpectAt(O("Fast"), 270.f, 82.5f);
    // Beside the column the room would hold the panel below the size it has
    // over the battlefield (the middle's height, 585 of its 496): it stays there.
    EXPECT_FALSE(Shop().Beside());
    EXPECT_NEAR(Shop().PlacedScale(), 585.f / 496.f, 1e-4f);
    // Wider still, the room beside keeps that size, and it goes there.
    L().SetStage({-867.5f, 0.f, 1407.5f, 960.f});
    EXPECT_TRUE(Shop().Beside());
    EXPECT_NEAR(Shop().PlacedScale(), 585.f / 496.f, 1e-4f);
    // At 100 % the room beside need only hold most of its size, as before.
    L().SetStage({-583.5f, 0.f, 1123.5f, 960.f});
    ASSERT_TRUE(L().SetUiScale(1.f));
    EXPECT_TRUE(Shop().Beside());
}

TEST_F(Layout, AUiScaleOutside75To150PercentIsRefusedAndChangesNothing) {
    // NaN compares false with everything, so a test for "below 0.75 or above 1.5" would let it
    // through; the range check has to refuse it as well.
    for (float bad : {0.74f, 1.51f, 0.f, -1.f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_FALSE(L().SetUiScale(bad)) << bad;
        EXPECT_EQ(L().UiScale(), 1.f);
    }
    // Both limits belong to the allowed range.
    EXPECT_TRUE(L().SetUiScale(0.75f));
    EXPECT_TRUE(L().SetUiScale(1.5f));
}

TEST_F(Layout, AChangeOfLayoutIsHeardOnceItIsPlaced) {
    int heard = 0;
    float shopX = 0.f;
    // The position is read inside the listener, so the test fails if the event is raised before
    // the panel has moved: shopX would then still be 270.
    L().OnChanged().AddListener([&] {
        ++heard;
        shopX = O("Shop").Position().x;
    });
    L().SetStage({-583.5f, 0.f, 1123.5f, 960.f});
    L().SetStage({-583.5f, 0.f, 1123.5f, 960.f});  // the same: nothing to place
    EXPECT_EQ(heard, 1);
    EXPECT_NEAR(shopX, -291.75f, 1e-3f);
}

// Uses no fixture, since Layout would first load a valid scene. One object carries all the faulty
// components, and each mistake must be reported in the same load, including two on the one
// UIStrip. A loader that stopped at the first error would fail here.
TEST(LayoutContent, MistakesAreNamedByFileAndField) {
    host::ComponentRegistry registry;
    host::RegisterHostComponents(registry);
    host::Scene scene;
    host::ContentLoader loader{scene, registry};
    std::vector<std::string> errors;
    EXPECT_FALSE(loader.LoadSceneText("scene.json", R"({ "objects": [ { "name": "UI", "components": [
        { "type": "UIAnchor", "region": "sky", "anchor": [2, 0] },
        { "type": "UIStrip", "edge": "side", "height": 0 },
        { "type": "UIButton", "size": [0, 10] },
        { "type": "UIPanel", "size": [10, -1] },
        { "type": "UILabel", "box": [-5, 5], "alignment": "middle" } ] } ] })",
                                      errors));
    // The errors are joined so that each expected message can be sought as a substring, whatever
    // its order in the list or the path in front of it.
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_THAT(all, HasSubstr("(UIAnchor).region: unknown region 'sky'"));
    EXPECT_THAT(all, HasSubstr("(UIAnchor).anchor: must be two fractions of the region, from 0 to 1"));
    EXPECT_THAT(all, HasSubstr("(UIStrip).edge: unknown value 'side'"));
    EXPECT_THAT(all, HasSubstr("(UIStrip).height: must be above 0"));
    EXPECT_THAT(all, HasSubstr("(UIButton).size: must be a width and a height above 0"));
    EXPECT_THAT(all, HasSubstr("(UIPanel).size: must be a width and a height above 0"));
    EXPECT_THAT(all, HasSubstr("(UILabel).box: must be a width and a height above 0"));
    EXPECT_THAT(all, HasSubstr("(UILabel).alignment: unknown value 'middle'"));
}

}  // namespace
