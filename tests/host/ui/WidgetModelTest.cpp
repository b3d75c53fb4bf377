/*
 * Exercises the widgets as plain state and events, with no pointer and no drawing: values are held
 * to their range, and listeners are called on real changes. Button and panel tests put their
 * components on objects in a scene, because whether a button answers depends on its own flags and
 * on the objects above it. Copies made by the scene have to carry authored fields but neither
 * listeners nor a held press. The last tests go from JSON through the registry and the loader to
 * template prototypes, or to load errors where a value is out of range.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "host/scene/ComponentRegistry.h"
#include "host/content/ContentLoader.h"
#include "host/scene/Scene.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIImage.h"
#include "host/ui/UILabel.h"
#include "host/ui/UIPanel.h"
#include "host/ui/UISlider.h"
#include "tests/support/TempTemplates.h"

namespace {

using host::UIButton;
using host::UIPanel;

// NaN is neither below 0 nor above 1, so a clamp made of those two comparisons alone would hand it
// back unchanged. The table below expects 0 for it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// --- slider and image: values held to 0..1 ---

struct ClampCase {
    float in;
    float out;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClampCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.in << " -> " << c.out; }

class UnitRange : public ::testing::TestWithParam<ClampCase> {};

// Both widgets get the same input, so slider and image cannot drift apart in how they clamp. They
// are built on their own, without a scene. The comparison is exact: a value already in range, such
// as 0.25, has to come back unaltered.
TEST_P(UnitRange, SliderValueAndImageFillAreClamped) {
    host::UISlider slider;
    slider.SetValue(GetParam().in);
    EXPECT_EQ(slider.Value(), GetParam().out);
    host::UIImage image;
    image.SetFillAmount(GetParam().in);
    EXPECT_EQ(image.FillAmount(), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Widgets, UnitRange,
                         ::testing::Values(ClampCase{-0.5f, 0.f}, ClampCase{0.f, 0.f}, ClampCase{0.25f, 0.25f},
                                           ClampCase{1.f, 1.f}, ClampCase{1.0001f, 1.f}, ClampCase{7.f, 1.f},
                                           ClampCase{kInf, 1.f}, ClampCase{-kInf, 0.f}, ClampCase{kNaN, 0.f}));

// The new value is clamped first and then compared with the current one. So 3 is heard as 1, the 1
// after it is no change, and -1 is heard as 0: five calls, three events.
TEST(UISlider, ListenersHearOnlyRealChangesWithTheClampedValue) {
    host::UISlider slider;
    std::vector<float> heard;
    slider.OnValueChanged().AddListener([&](float v) { heard.push_back(v); });
    slider.SetValue(0.5f);
    slider.SetValue(0.5f);
    slider.SetValue(3.f);
    slider.SetValue(1.f);  // already 1 after clamping
    slider.SetValue(-1.f);
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.f, 0.f}));
}

// --- button ---

struct Recorder {
    std::vector<std::string> calls;
    // The listeners keep this recorder's address, so it has to stay where it is and outlive every
    // event the button raises. One shared list, rather than a counter for each event, is what lets
    // a test check their order.
    void Attach(UIButton& b) {
        b.OnPress().AddListener([this] { calls.push_back("press"); });
        b.OnRelease().AddListener([this] { calls.push_back("release"); });
        b.OnClick().AddListener([this] { calls.push_back("click"); });
    }
};

using Calls = std::vector<std::string>;

// Press and release raise no click of their own: Click is a separate call, and it needs no press
// before it. The second listener shows that one event reaches more than one of them.
TEST(UIButton, RaisesPressReleaseAndClickInOrder) {
    host::Scene scene;
    auto& b = scene.CreateObject("Upgrade").AddComponent<UIButton>();
    Recorder r;
    r.Attach(b);
    int second = 0;
    b.OnClick().AddListener([&] { ++second; });

    b.Press();
    EXPECT_TRUE(b.IsPressed());
    b.Press();  // still held: no second press
    b.Release();
    EXPECT_FALSE(b.IsPressed());
    b.Release();  // nothing held
    b.Click();
    b.Click();
    EXPECT_EQ(r.calls, (Calls{"press", "release", "click", "click"}));
    EXPECT_EQ(second, 2);
}

// The click at the end matters: it shows that the recorder was attached all along and that the
// silence before came from the flag.
TEST(UIButton, IgnoresEverythingWhileNotInteractable) {
    host::Scene scene;
    auto& b = scene.CreateObject("Upgrade").AddComponent<UIButton>();
    Recorder r;
    r.Attach(b);
    b.SetInteractable(false);
    b.Press();
    b.Release();
    b.Click();
    EXPECT_FALSE(b.IsPressed());
    EXPECT_TRUE(r.calls.empty());

    b.SetInteractable(true);
    b.Click();
    EXPECT_EQ(r.calls, (Calls{"click"}));
}

// Losing interactability must not leave the button held for good. The release clears the held
// state without an event, so the next release finds nothing held and the next press is heard. Had
// the state stayed, that press would be ignored as a repeat and only one "press" recorded.
TEST(UIButton, AReleaseAfterLosingInteractabilityEndsThePressSilently) {
    host::Scene scene;
    auto& b = scene.CreateObject("Upgrade").AddComponent<UIButton>();
    Recorder r;
    r.Attach(b);
    b.Press();
    b.SetInteractable(false);
    b.Release();
    EXPECT_FALSE(b.IsPressed());
    b.SetInteractable(true);
    b.Release();
    b.Press();
    EXPECT_EQ(r.calls, (Calls{"press", "press"}));
}

// The component's enabled flag is separate from interactable, which stays true here. Either one
// alone is enough to silence the button.
TEST(UIButton, ADisabledButtonIgnoresClicks) {
    host::Scene scene;
    auto& b = scene.CreateObject("Upgrade").AddComponent<UIButton>();
    Recorder r;
    r.Attach(b);
    b.SetEnabled(false);
    b.Click();
    b.Press();
    EXPECT_TRUE(r.calls.empty());
}

TEST(UIButton, ACopyDoesNotCallTheOriginalsListeners) {
    host::Scene scene;
    auto& original = scene.CreateObject("Upgrade").AddComponent<UIButton>();
    // A button is interactable unless told otherwise, so false is the value that can show the
    // field was copied.
    original.SetInteractable(false);
    int clicks = 0;
    original.OnClick().AddListener([&] { ++clicks; });

    host::GameObject* copy = scene.Instantiate(original.Object(), nullptr);
    ASSERT_NE(copy, nullptr);
    auto* b = copy->GetComponent<UIButton>();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->Interactable());  // authored state is copied
    // Without this the copy would ignore the click anyway, and a count of 0 would say nothing
    // about listeners.
    b->SetInteractable(true);
    b->Click();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(b->OnClick().ListenerCount(), 0u);
}

// Size and interactable are authored and go along with the copy. Being held belongs to the press
// in progress on the original: a copy that took it over would wait for a release that is meant for
// another button.
TEST(UIButton, ACopyOfAHeldButtonKeepsItsAuthoredFieldsAndIsNotHeld) {
    host::Scene scene;
    auto& original = scene.CreateObject("Upgrade").AddComponent<UIButton>();
    original.SetSize({120.f, 40.f});
    original.OnPress().AddListener([] {});
    original.Press();
    ASSERT_TRUE(original.IsPressed());

    auto* b = scene.Instantiate(original.Object(), nullptr)->GetComponent<UIButton>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Size().x, 120.f);
    EXPECT_EQ(b->Size().y, 40.f);
    EXPECT_TRUE(b->Interactable());
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(b->OnPress().ListenerCount(), 0u);
    EXPECT_TRUE(original.IsPressed());  // the original is left as it was
    EXPECT_EQ(original.OnPress().ListenerCount(), 1u);
}

// The original gets its value before the listener is added, so the count starts at 0. The copy is
// then set to 0.75, a real change from 0.25, which would be heard if the listener had come along.
TEST(UISlider, ACopyKeepsItsValueAndNotTheOriginalsListeners) {
    host::Scene scene;
    auto& original = scene.CreateObject("Volume").AddComponent<host::UISlider>();
    original.SetValue(0.25f);
    int heard = 0;
    original.OnValueChanged().AddListener([&](float) { ++heard; });

    auto* s = scene.Instantiate(original.Object(), nullptr)->GetComponent<host::UISlider>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Value(), 0.25f);
    EXPECT_EQ(s->OnValueChanged().ListenerCount(), 0u);
    s->SetValue(0.75f);
    EXPECT_EQ(heard, 0);
}

// --- panel ---

TEST(UIPanel, HidingAPanelHidesAndSilencesWhatIsUnderIt) {
    host::Scene scene;
    host::GameObject& panelObj = scene.CreateObject("Shop");
    auto& panel = panelObj.AddComponent<UIPanel>();
    auto& b = scene.CreateObject("Buy", &panelObj).AddComponent<UIButton>();
    Recorder r;
    r.Attach(b);

    EXPECT_TRUE(panel.IsShown());
    // Hiding switches off the panel's object, not the button: the button keeps its own flags and
    // stops being live because an object above it is inactive. That is why Show alone brings it
    // back.
    panel.Hide();
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(panelObj.ActiveSelf());
    EXPECT_FALSE(b.IsLive());
    b.Click();
    EXPECT_TRUE(r.calls.empty());

    panel.Show();
    EXPECT_TRUE(panel.IsShown());
    b.Click();
    EXPECT_EQ(r.calls, (Calls{"click"}));
}

// IsShown answers for the panel's own flag and ActiveInHierarchy for what really is active. The
// two differ while a parent is hidden. A panel hidden in the meantime stays hidden when its parent
// returns, so showing the parent does not reopen everything under it.
TEST(UIPanel, ShownIsThePanelsOwnFlagUnderAHiddenParent) {
    host::Scene scene;
    host::GameObject& root = scene.CreateObject("Canvas");
    host::GameObject& panelObj = scene.CreateObject("Shop", &root);
    auto& outer = root.AddComponent<UIPanel>();
    auto& inner = panelObj.AddComponent<UIPanel>();
    outer.Hide();
    EXPECT_TRUE(inner.IsShown());
    EXPECT_FALSE(panelObj.ActiveInHierarchy());
    inner.Hide();
    outer.Show();
    EXPECT_FALSE(inner.IsShown());
    EXPECT_FALSE(panelObj.ActiveInHierarchy());
}

// --- loading ---

using testing_support::TempTemplates;

// Puts every load error into one text, a line each, both for the failure message and for searching
// without relying on the order of the errors. No errors give an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (auto& l : lines) all += l + "\n";
    return all;
}

// These names are what content files write as "type", so renaming one breaks the content that uses
// it.
TEST(Widgets, AreKnownToContentByTypeName) {
    host::ComponentRegistry registry;
    host::RegisterHostComponents(registry);
    for (const char* name : {"UILabel", "UISlider", "UIImage", "UIButton", "UIPanel", "SpriteRenderer", "TextLabel",
                             "ParticleEmitter", "Collider", "AudioSource", "Animator"})
        EXPECT_TRUE(registry.Knows(name)) << name;
}

// Values are read from the template's prototype, with nothing instantiated in the scene. Each
// pointer is asserted before use, since a missing component would otherwise crash the run instead
// of failing the test.
TEST(Widgets, LoadTheirAuthoredFields) {
    host::Scene scene;
    host::ComponentRegistry registry;
    host::RegisterHostComponents(registry);
    host::ContentLoader loader(scene, registry);
    TempTemplates files;
    files.Write("Hud", R"({ "name": "Hud", "components": [
        { "type": "UILabel", "text": "Wave <b>10</b>", "fontSize": 48, "colour": "#ffffff", "alpha": 0.25 },
        { "type": "UISlider", "value": 0.75 },
        { "type": "UIImage", "sprite": "bar_fill", "colour": "#ff0000", "fillAmount": 0.4 },
        { "type": "UIButton", "interactable": false },
        { "type": "UIPanel" } ] })");
    std::vector<std::string> errors;
    ASSERT_TRUE(loader.LoadTemplates(files.Folder(), errors)) << Joined(errors);
    host::TemplateRef hud = loader.FindTemplate("Hud");

    auto* label = hud.Prototype<host::UILabel>();
    ASSERT_NE(label, nullptr);
    // The markup is kept in the text as written.
    EXPECT_EQ(label->Text(), "Wave <b>10</b>");
    EXPECT_EQ(label->FontSize(), 48.f);
    // The label's alpha is a field of its own beside the colour and becomes its fourth component.
    // The image below gives none and comes out opaque.
    EXPECT_EQ(label->GetColour(), (host::Colour{1.f, 1.f, 1.f, 0.25f}));
    auto* slider = hud.Prototype<host::UISlider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->Value(), 0.75f);
    auto* image = hud.Prototype<host::UIImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Sprite(), "bar_fill");
    EXPECT_EQ(image->GetColour(), (host::Colour{1.f, 0.f, 0.f, 1.f}));
    // 0.4 has no exact binary form, so this one is compared with a tolerance. The 0.25 and 0.75
    // above are exact and can use EXPECT_EQ.
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.4f);
    auto* button = hud.Prototype<UIButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->Interactable());
    EXPECT_NE(hud.Prototype<UIPanel>(), nullptr);
}

// Content is held to a stricter rule than code: SetValue(1.5) quietly becomes 1, but the same
// number in a file fails the load, so the author hears of it. One load reports all three bad
// fields instead of stopping at the first.
TEST(Widgets, OutOfRangeValuesAreLoadErrorsOnTheirFields) {
    host::Scene scene;
    host::ComponentRegistry registry;
    host::RegisterHostComponents(registry);
    host::ContentLoader loader(scene, registry);
    TempTemplates files;
    files.Write("Hud", R"({ "name": "Hud", "components": [
        { "type": "UISlider", "value": 1.5 },
        { "type": "UIImage", "fillAmount": -0.1 },
        { "type": "UILabel", "fontSize": -2 } ] })");
    std::vector<std::string> errors;
    EXPECT_FALSE(loader.LoadTemplates(files.Folder(), errors));
    std::string all = Joined(errors);
    // The path gives the component's place in the list, counted from 0, then its type and its
    // field. Searching for a part of the text leaves room for whatever stands before it.
    EXPECT_NE(all.find("components[0](UISlider).value: must be between 0 and 1"), std::string::npos) << all;
    EXPECT_NE(all.find("components[1](UIImage).fillAmount: must be between 0 and 1"), std::string::npos) << all;
    EXPECT_NE(all.find("components[2](UILabel).fontSize: must be above 0"), std::string::npos) << all;
}

}  // namespace
