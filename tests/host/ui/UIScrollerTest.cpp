// A panel asked larger than its place keeps its size and scrolls: where it
// stands, what of it can be pressed, and how the wheel, the keys' steps and
// a drag move it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "host/content/ContentLoader.h"
#include "host/scene/ComponentRegistry.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/ui/ScreenLayout.h"
#include "host/ui/UIAnchor.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIHitTest.h"
#include "host/ui/UIPanel.h"
#include "host/ui/UIScroller.h"

namespace {

using host::ScreenLayout;
using host::ScreenRect;
using host::UIHitTest;
using host::UIScroller;
using ::testing::HasSubstr;

// Two strips, a button in the middle drawn before (under) a tall panel with
// a row at its top, its centre and its bottom.
constexpr const char* kScene = R"({ "objects": [ { "name": "UI", "children": [
  { "name": "Top", "components": [ { "type": "UIStrip", "edge": "top", "height": 140, "contentWidth": 540 } ] },
  { "name": "Bottom", "components": [ { "type": "UIStrip", "edge": "bottom", "height": 110, "contentWidth": 540 } ] },
  { "name": "Under", "components": [ { "type": "UIAnchor", "region": "middle" },
      { "type": "UIButton", "size": [100, 40] } ] },
  { "name": "List", "components": [ { "type": "UIAnchor", "region": "middle", "size": [400, 800], "scroll": true },
      { "type": "UIPanel", "size": [400, 800] } ], "children": [
    { "name": "First", "position": [0, 360], "components": [ { "type": "UIButton", "size": [300, 40] } ] },
    { "name": "Middle", "position": [0, 0], "components": [ { "type": "UIButton", "size": [300, 40] } ] },
    { "name": "Last", "position": [0, -360], "components": [ { "type": "UIButton", "size": [300, 40] } ] } ] }
] } ] })";

// Each test gets a fresh scene from kScene. Most then go to 150 %, where the panel is drawn at
// 1.35: 1080 tall in a view 585 tall, so 495 overflow. Measured down from the panel's top, the
// rows' centres lie at 54, 540 and 1026, and the tests on presses and drags rest on those numbers.
class Scrolling : public ::testing::Test {
protected:
    // The component types have to be registered before the scene text names them. A failed ASSERT
    // here also keeps the test body from running, so the helpers below never look for objects that
    // did not load.
    void SetUp() override {
        host::RegisterHostComponents(registry);
        std::vector<std::string> errors;
        ASSERT_TRUE(loader.LoadSceneText("scene.json", kScene, errors)) << (errors.empty() ? "" : errors[0]);
        // A step of no time runs after loading, before a test reads where anything stands.
        scene.Step(0.f);
    }
    ScreenLayout& L() { return scene.Service<ScreenLayout>(); }
    // Names are paths below UI, such as "List/Last". The result is dereferenced unchecked, so a
    // name has to exist in kScene, and the component helpers below ask the same of the component.
    host::GameObject& O(const char* name) { return *scene.FindPath(std::string("UI/") + name); }
    host::UIAnchor& List() { return *O("List").GetComponent<host::UIAnchor>(); }
    host::UIButton& B(const char* path) { return *O(path).GetComponent<host::UIButton>(); }
    host::Vec2 CentreOf(const char* path) { return UIHitTest::ButtonRect(B(path)).Centre(); }
    // Asked afresh at each use, because the region changes with the UI scale and the stage.
    ScreenRect Middle() { return L().RegionRect(ScreenLayout::Region::Middle); }

    host::ComponentRegistry registry;
    host::Scene scene;
    // Built from the scene and the registry, so it has to stay declared after both.
    host::ContentLoader loader{scene, registry};
};

// The three cases are a panel shrunk to the height (at 100 % the strips leave 960 - 140 - 110 =
// 710 for its 800), one that fits at the scale asked (800 * 0.75 = 600), and one that overflows.
// The overflowing case has to stay last: the lines after the loop scroll the panel it leaves
// behind.
TEST_F(Scrolling, UpToFullSizeAPanelShrinksToItsPlaceAndLargerItKeepsItsSizeAndScrolls) {
    struct Case {
        float uiScale;
        float scale;  // the panel's
        bool scrolls;
    };
    // At 150 % the strips leave 960 - 210 - 165 = 585 between them, and the
    // panel is held to the width: 540 / 400.
    for (const Case& c : {Case{1.f, 710.f / 800.f, false}, Case{0.75f, 0.75f, false}, Case{1.5f, 1.35f, true}}) {
        SCOPED_TRACE(c.uiScale);
        ASSERT_TRUE(L().SetUiScale(c.uiScale));
        EXPECT_NEAR(List().PlacedScale(), c.scale, 1e-4f);
        // A clip exists just while the panel scrolls, so its presence tells the two ways of
        // placing apart.
        EXPECT_EQ(List().Clip().has_value(), c.scrolls);
        const float height = 800.f * c.scale;
        // For the last case 800 * 1.35 = 1080 against 585, a range of 495. A panel that fits has a
        // range of 0.
        EXPECT_NEAR(List().ScrollRange(), c.scrolls ? height - Middle().Height() : 0.f, 1e-3f);
        if (c.scrolls) {
            EXPECT_EQ(*List().Clip(), Middle());
            EXPECT_NEAR(O("List").Position().y + height / 2, Middle().top, 1e-3f) << "its top at the region's top";
        }
    }
    // Scrolled, then shrunk back: it fits again and stands where it did.
    EXPECT_TRUE(List().ScrollBy(100.f));
    ASSERT_TRUE(L().SetUiScale(1.f));
    // At 100 % the panel is 710 tall in a region of 710. With no overflow left the old offset of
    // 100 has to go, or the panel would stand 100 too high.
    EXPECT_EQ(List().ScrollOffset(), 0.f);
    EXPECT_NEAR(O("List").Position().y, Middle().Centre().y, 1e-3f);
}

// ScrollBy answers whether the offset really changed, not whether it was asked to. A step partly
// beyond the end still counts: from 120, a million more stops at 495 and returns true, and the
// next step returns false.
TEST_F(Scrolling, TheOffsetStaysWithinTheOverflowAndMovesThePanelUp) {
    ASSERT_TRUE(L().SetUiScale(1.5f));
    const float range = List().ScrollRange();
    const float y0 = O("List").Position().y;
    EXPECT_FALSE(List().ScrollBy(-50.f)) << "already at the top";
    EXPECT_TRUE(List().ScrollBy(120.f));
    EXPECT_NEAR(O("List").Position().y, y0 + 120.f, 1e-3f);
    EXPECT_TRUE(List().ScrollBy(1e6f));
    EXPECT_EQ(List().ScrollOffset(), range);
    EXPECT_FALSE(List().ScrollBy(1.f)) << "already at the end";
    // NaN fails every comparison, so a plain clamp could let it into the offset and from there
    // into the panel's position. It has to be refused with the offset untouched.
    EXPECT_FALSE(List().ScrollBy(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(List().ScrollOffset(), range);
    // A new stage places it again with the offset held to the new overflow.
    L().SetStage({0.f, 0.f, 540.f, 1110.f});
    // The taller stage leaves 1110 - 210 - 165 = 735, so the overflow falls from 495 to 345 and
    // the offset, which was at the old end, comes down with it.
    EXPECT_EQ(List().ScrollOffset(), List().ScrollRange());
    // Taking the offset back out of the position gives the unscrolled place, where the panel's top
    // meets the region's top.
    EXPECT_NEAR(O("List").Position().y + 1080.f / 2 - List().ScrollOffset(), Middle().top, 1e-3f);
}

TEST_F(Scrolling, ARowOutOfViewTakesNoPressAndNothingUnderThePanelGetsOne) {
    ASSERT_TRUE(L().SetUiScale(1.5f));
    // At the top: the last row lies below the view, over the bottom strip.
    EXPECT_FALSE(Middle().Contains(CentreOf("List/Last")));
    // The last row's centre is 1026 below the panel's top and the view ends at 585. The object
    // named as covering it is the scrolling panel that clips it, although the row is that panel's
    // own child.
    EXPECT_EQ(UIHitTest::CoveredBy(scene, B("List/Last")), &O("List"));
    EXPECT_NE(UIHitTest::ButtonAt(scene, CentreOf("List/Last")), &B("List/Last"));
    EXPECT_EQ(UIHitTest::CoveredBy(scene, B("List/First")), nullptr);
    // This button is drawn before the panel and lies in the middle of the view, so the panel
    // covers it at either end of the scroll.
    EXPECT_EQ(UIHitTest::CoveredBy(scene, B("Under")), &O("List"));
    // The panel's modal area is what shows of it: the strips stay free.
    EXPECT_EQ(*UIHitTest::PanelRect(*O("List").GetComponent<host::UIPanel>()), Middle());

    // Scrolled by the full 495, the last row comes to 1026 - 495 = 531, inside the view, and the
    // first to 54 - 495 = -441, above it. The two swap roles.
    List().ScrollBy(List().ScrollRange());
    EXPECT_EQ(UIHitTest::CoveredBy(scene, B("List/Last")), nullptr);
    EXPECT_EQ(UIHitTest::ButtonAt(scene, CentreOf("List/Last")), &B("List/Last"));
    EXPECT_EQ(UIHitTest::CoveredBy(scene, B("List/First")), &O("List"));
    EXPECT_EQ(UIHitTest::CoveredBy(scene, B("Under")), &O("List"));
    // Where the first row now is, above the view, nothing of the panel answers.
    EXPECT_EQ(UIHitTest::ButtonAt(scene, CentreOf("List/First")), nullptr);
}

// At looks for the scrolling panel under a point, for the wheel; Top needs no point, for the keys.
// Both give null for a panel that fits.
TEST_F(Scrolling, TheWheelAndTheKeysFindTheOverflowingPanel) {
    EXPECT_EQ(UIScroller::Top(scene), nullptr) << "at 100 % it fits";
    EXPECT_EQ(UIScroller::At(scene, Middle().Centre()), nullptr);
    ASSERT_TRUE(L().SetUiScale(1.5f));
    EXPECT_EQ(UIScroller::Top(scene), &List());
    EXPECT_EQ(UIScroller::At(scene, CentreOf("List/Middle")), &List()) << "over its own row";
    EXPECT_EQ(UIScroller::At(scene, L().RegionRect(ScreenLayout::Region::Top).Centre()), nullptr) << "over a strip";
    // A step is one row as drawn, so it grows with the panel's scale. A page is held between a row
    // and the view's height, so that paging leaves part of the old view on screen.
    EXPECT_NEAR(List().RowStep(), host::UIAnchor::kRowHeight * 1.35f, 1e-3f);
    EXPECT_GT(List().PageStep(), List().RowStep());
    EXPECT_LT(List().PageStep(), Middle().Height());
    // A dialog over it takes the wheel and the keys.
    host::GameObject& dialog = scene.CreateObject("Dialog", scene.FindPath("UI"));
    // Made last under UI, the dialog is drawn over the list. It reaches 100 above and below the
    // view's centre, from 192.5 to 392.5 below the view's top, which leaves the first row at 54
    // clear of it.
    dialog.SetLocalPosition({Middle().Centre().x, Middle().Centre().y, 0.f});
    dialog.AddComponent<host::UIPanel>().SetSize({200.f, 200.f});
    EXPECT_EQ(UIScroller::At(scene, Middle().Centre()), nullptr);
    EXPECT_EQ(UIScroller::Top(scene), nullptr);
    // At judges the point alone, so the list still takes the wheel here while Top, which has no
    // point to go by, gives null.
    EXPECT_EQ(UIScroller::At(scene, CentreOf("List/First")), &List()) << "beside the dialog";
    dialog.SetActive(false);
    EXPECT_EQ(UIScroller::Top(scene), &List());
    O("List").SetActive(false);
    EXPECT_EQ(UIScroller::Top(scene), nullptr);
}

// Move returns true once, on the move that turns the press into a drag, so that the caller can let
// go of the pressed button. Later moves scroll but return false.
TEST_F(Scrolling, APressThatMovesFurtherThanTheSlopIsADragThatTheRowsFollow) {
    ASSERT_TRUE(L().SetUiScale(1.5f));
    UIScroller drag;
    const host::Vec2 start = CentreOf("List/Middle");
    drag.Down(scene, start);
    EXPECT_FALSE(drag.Move({start.x + 3.f, start.y + 5.f})) << "a trembling press is still a press";
    EXPECT_FALSE(drag.Dragging());
    EXPECT_EQ(List().ScrollOffset(), 0.f);
    EXPECT_TRUE(drag.Move({start.x, start.y + 40.f})) << "now a drag: its button is to be let go";
    EXPECT_TRUE(drag.Dragging());
    EXPECT_NEAR(List().ScrollOffset(), 40.f, 1e-3f) << "the rows came up with the finger, from where it went down";
    // The offset is measured from where the finger went down, not added up move by move: 100 gives
    // 100, and going back to 70 gives 70.
    EXPECT_FALSE(drag.Move({start.x, start.y + 100.f}));
    EXPECT_NEAR(List().ScrollOffset(), 100.f, 1e-3f);
    drag.Move({start.x, start.y + 70.f});
    EXPECT_NEAR(List().ScrollOffset(), 70.f, 1e-3f);
    drag.Up();
    EXPECT_FALSE(drag.Move({start.x, start.y + 300.f})) << "after the release the pointer moves nothing";
    EXPECT_NEAR(List().ScrollOffset(), 70.f, 1e-3f);

    // A press on a strip, off the panel, never scrolls it.
    const host::Vec2 strip = L().RegionRect(ScreenLayout::Region::Top).Centre();
    // The move goes downwards on purpose: had the press caught the list, the offset would drop
    // from 70 to 0 and the check would see it.
    drag.Down(scene, strip);
    drag.Move({strip.x, strip.y - 200.f});
    EXPECT_NEAR(List().ScrollOffset(), 70.f, 1e-3f);
}

// Made without the fixture, whose own scene has to load. With no size there is nothing to measure
// an overflow against, so the load is refused and the message names both fields.
TEST(ScrollingContent, AScrollingAnchorNeedsItsSize) {
    host::ComponentRegistry registry;
    host::RegisterHostComponents(registry);
    host::Scene scene;
    host::ContentLoader loader{scene, registry};
    std::vector<std::string> errors;
    EXPECT_FALSE(loader.LoadSceneText(
        "scene.json",
        R"({ "objects": [ { "name": "P", "components": [ { "type": "UIAnchor", "region": "middle", "scroll": true } ] } ] })",
        errors));
    // Stops the test before errors[0] is read from an empty list.
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors[0], HasSubstr("scroll"));
    EXPECT_THAT(errors[0], HasSubstr("size"));
}

}  // namespace
