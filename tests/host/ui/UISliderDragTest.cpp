// A slider set by a finger: its button takes the press as any button does,
// the slider follows the pointer along its track while held, its knob sits
// at the value, and the end of the drag is heard with the value it ends at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/content/ContentLoader.h"
#include "host/scene/ComponentRegistry.h"
#include "host/scene/Scene.h"
#include "host/ui/Pointer.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIHitTest.h"
#include "host/ui/UISlider.h"
#include "host/ui/UISliderDrag.h"
#include "tests/support/TempTemplates.h"

namespace {

class SliderDrag : public ::testing::Test {
protected:
    void SetUp() override {
        host::RegisterHostComponents(registry);
        files.Write("Volume", R"({ "name": "Volume", "components": [
            { "type": "UISlider", "value": 0.5 },
            { "type": "UIButton", "size": [220, 40] },
            { "type": "UISliderDrag", "slider": ".", "button": ".", "knob": "Knob", "length": 200 } ],
          "children": [ { "name": "Knob", "scale": [20, 20] } ] })");
        std::vector<std::string> errors;
        ASSERT_TRUE(loader.LoadTemplates(files.Folder(), errors)) << (errors.empty() ? "" : errors[0]);
        // Drawn at twice its size at (300, 400): the track runs from 100 to 500.
        host::GameObject* o = scene.Instantiate(loader.FindTemplate("Volume"), {300.f, 400.f, 0.f}, host::Quat::Identity());
        ASSERT_NE(o, nullptr);
        o->SetLocalScale({2.f, 2.f, 1.f});
        drag = o->GetComponent<host::UISliderDrag>();
        slider = o->GetComponent<host::UISlider>();
        button = o->GetComponent<host::UIButton>();
        knob = o->Find("Knob");
        drag->OnDragEnd().AddListener([this](float v) { ends.push_back(v); });
        scene.Step(0.f);
    }
    void PointAt(float x) { scene.Service<host::Pointer>().SetPosition({x, 400.f}); }

    host::Scene scene;
    host::ComponentRegistry registry;
    host::ContentLoader loader{scene, registry};
    testing_support::TempTemplates files;
    host::UISliderDrag* drag = nullptr;
    host::UISlider* slider = nullptr;
    host::UIButton* button = nullptr;
    host::GameObject* knob = nullptr;
    std::vector<float> ends;
};

TEST_F(SliderDrag, APressSetsTheValueWhereItLandsAndTheSliderFollowsUntilLetGo) {
    EXPECT_FLOAT_EQ(knob->LocalPosition().x, 0.f) << "the knob starts at the value";
    PointAt(180.f);
    EXPECT_EQ(host::UIHitTest::ButtonAt(scene, {180.f, 400.f}), button);
    button->Press();
    EXPECT_FLOAT_EQ(slider->Value(), 0.2f);
    EXPECT_FLOAT_EQ(knob->LocalPosition().x, -60.f);
    EXPECT_TRUE(drag->Dragging());

    PointAt(420.f);
    scene.Step(1.f / 60.f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.8f);
    PointAt(900.f);  // past the end of the track
    scene.Step(1.f / 60.f);
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
    EXPECT_TRUE(ends.empty()) << "no end while held";

    PointAt(340.f);
    button->Release();
    EXPECT_FLOAT_EQ(slider->Value(), 0.6f);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FLOAT_EQ(ends[0], 0.6f);
    EXPECT_FALSE(drag->Dragging());
    PointAt(100.f);
    scene.Step(1.f / 60.f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.6f) << "no longer following";
}

TEST_F(SliderDrag, AValueSetElsewhereMovesTheKnobAndAHiddenSliderEndsItsDrag) {
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(knob->LocalPosition().x, -50.f);

    PointAt(300.f);
    button->Press();
    // Its panel closes under the finger: the release is never heard.
    drag->Object().SetActive(false);
    button->Release();
    drag->Object().SetActive(true);
    scene.Step(1.f / 60.f);
    EXPECT_FALSE(drag->Dragging());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FLOAT_EQ(ends[0], 0.5f);
}

}  // namespace
