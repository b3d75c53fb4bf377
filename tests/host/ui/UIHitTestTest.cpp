// Which button a press reaches: the one drawn top-most at the point, never
// one under a shown panel; and how big a button's pressable area is.
#include <gtest/gtest.h>

#include "host/scene/Scene.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIHitTest.h"
#include "host/ui/UIPanel.h"

namespace {

using host::UIButton;
using host::UIHitTest;

class HitTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::GameObject& ui = scene.CreateObject("UI");
        back = &AddButton(ui, "Back", {270.f, 480.f}, {400.f, 400.f});
        panelObject = &scene.CreateObject("Panel", &ui);
        panelObject->SetLocalPosition({270.f, 480.f, 0.f});
        panelObject->AddComponent<host::UIPanel>().SetSize({200.f, 200.f});
        panelObject->SetActive(false);
        // On the panel, so drawn after (over) it.
        onPanel = &AddButton(*panelObject, "OnPanel", {0.f, -60.f}, {60.f, 40.f});
    }

    UIButton& AddButton(host::GameObject& parent, const char* name, host::Vec2 at, host::Vec2 size) {
        host::GameObject& o = scene.CreateObject(name, &parent);
        o.SetLocalPosition({at.x, at.y, 0.f});
        auto& b = o.AddComponent<UIButton>();
        b.SetSize(size);
        return b;
    }

    UIButton* At(float x, float y) { return UIHitTest::ButtonAt(scene, {x, y}); }

    host::Scene scene;
    UIButton* back = nullptr;
    UIButton* onPanel = nullptr;
    host::GameObject* panelObject = nullptr;
};

TEST_F(HitTest, AShownPanelTakesEveryPressInsideItAndOnlyItsOwnButtonsAnswer) {
    EXPECT_EQ(At(270.f, 480.f), back);
    EXPECT_EQ(UIHitTest::CoveredBy(scene, *back), nullptr);

    panelObject->SetActive(true);
    EXPECT_EQ(At(270.f, 480.f), nullptr) << "the panel's own back, over the big button";
    EXPECT_EQ(At(270.f, 420.f), onPanel);
    EXPECT_EQ(At(420.f, 480.f), back) << "beside the panel the button under it still answers";
    EXPECT_EQ(UIHitTest::CoveredBy(scene, *back), panelObject);
    EXPECT_EQ(UIHitTest::CoveredBy(scene, *onPanel), nullptr);
    // Where the panel's own button lies over another, the panel is what covers it.
    UIButton& under = AddButton(*scene.FindPath("UI"), "Under", {270.f, 420.f}, {20.f, 20.f});
    under.Object().SetAsFirstSibling();
    EXPECT_EQ(At(270.f, 420.f), onPanel);
    EXPECT_EQ(UIHitTest::CoveredBy(scene, under), panelObject);

    // A hidden button is not covered: it refuses presses by itself.
    panelObject->SetActive(false);
    EXPECT_EQ(UIHitTest::CoveredBy(scene, *onPanel), nullptr);
    EXPECT_EQ(At(270.f, 420.f), back);
}

TEST_F(HitTest, ARootMadeLaterIsDrawnOverAndTakesThePress) {
    host::GameObject& top = scene.CreateObject("Top");
    UIButton& over = AddButton(top, "Over", {270.f, 480.f}, {50.f, 50.f});
    EXPECT_EQ(At(270.f, 480.f), &over);
    EXPECT_EQ(UIHitTest::CoveredBy(scene, *back), &over.Object());
    // A panel without a size takes no press of its own.
    panelObject->GetComponent<host::UIPanel>()->SetSize({});
    panelObject->SetActive(true);
    EXPECT_EQ(At(330.f, 480.f), back);
}

TEST_F(HitTest, AButtonsAreaIsItsSizeTimesItsScaleElseItsScaleElseTheDefault) {
    host::GameObject& group = scene.CreateObject("Group");
    group.SetLocalPosition({100.f, 100.f, 0.f});
    group.SetLocalScale({0.5f, 0.5f, 1.f});
    UIButton& sized = AddButton(group, "Sized", {20.f, 0.f}, {200.f, 80.f});
    EXPECT_EQ(UIHitTest::ButtonRect(sized), (host::ScreenRect{60.f, 80.f, 160.f, 120.f}));

    host::GameObject& row = scene.CreateObject("Row");
    row.SetLocalPosition({10.f, 10.f, 0.f});
    row.SetLocalScale({120.f, 68.f, 1.f});
    UIButton& scaled = row.AddComponent<UIButton>();
    EXPECT_EQ(UIHitTest::ButtonRect(scaled), (host::ScreenRect{-50.f, -24.f, 70.f, 44.f}));

    UIButton& bare = scene.CreateObject("Bare").AddComponent<UIButton>();
    EXPECT_EQ(UIHitTest::ButtonRect(bare).Width(), UIHitTest::kDefaultButtonWidth);
    EXPECT_EQ(UIHitTest::ButtonRect(bare).Height(), UIHitTest::kDefaultButtonHeight);
}

}  // namespace
