#include <SDL.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/common/KeyControls.h"
#include "host/content/WindowContent.h"
#include "host/scene/Scene.h"
#include "host/ui/Pointer.h"
#include "host/ui/ScreenLayout.h"
#include "host/ui/UIAnchor.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIHitTest.h"
#include "host/ui/UIImage.h"
#include "host/ui/UILabel.h"
#include "host/ui/UIPanel.h"
#include "platform/GameWindow.h"

namespace {

using platform::GameWindow;
using Event = GameWindow::PointerEvent;

// A real window on SDL's dummy video driver (no display needed), drawing a
// scene with two buttons: taps go through the letterbox to the button drawn
// under them.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        std::vector<std::string> errors;
        ASSERT_TRUE(host::WindowContent::Load(IDLE_TEST_CONTENT, content, errors));
        std::string error;
        ASSERT_EQ(window.Open(content, IDLE_TEST_CONTENT, false, error), GameWindow::Opened::Yes) << error;

        host::GameObject& ui = scene.CreateObject("UI");
        back = &AddButton(ui, "Back", {270.f, 480.f}, {400.f, 400.f});
        // Drawn after (over) the big one where they overlap.
        front = &AddButton(ui, "Front", {270.f, 480.f}, {100.f, 100.f});
        scene.Step(0.f);
        window.Draw(scene);
        for (host::UIButton* b : {back, front}) {
            const std::string name = b->Object().Name();
            b->OnPress().AddListener(*b, [this, name] { heard.push_back(name + " press"); });
            b->OnRelease().AddListener(*b, [this, name] { heard.push_back(name + " release"); });
            b->OnClick().AddListener(*b, [this, name] { heard.push_back(name + " click"); });
        }
    }

    host::UIButton& AddButton(host::GameObject& parent, const char* name, host::Vec2 at, host::Vec2 size) {
        host::GameObject& o = scene.CreateObject(name, &parent);
        o.SetLocalPosition({at.x, at.y, 0.f});
        o.SetLocalScale({size.x, size.y, 1.f});
        o.AddComponent<host::UIImage>().SetSprite("ui/hp_back");
        return o.AddComponent<host::UIButton>();
    }

    // Drawable pixels of a logical point (the window is 540 x 960: one to one, y down).
    static host::Vec2 At(float x, float y) { return {x, 960.f - y}; }

    host::WindowContent content;
    GameWindow window;
    host::Scene scene;
    host::UIButton* back = nullptr;
    host::UIButton* front = nullptr;
    std::vector<std::string> heard;
};

TEST_F(WindowInput, ATapPressesReleasesAndClicksTheTopButton) {
    window.Pointer(scene, Event::Down, At(270.f, 480.f));
    EXPECT_TRUE(front->IsPressed());
    window.Pointer(scene, Event::Up, At(275.f, 470.f));
    EXPECT_EQ(heard, (std::vector<std::string>{"Front press", "Front release", "Front click"}));
    // Outside the small one, the big one under it.
    heard.clear();
    window.Pointer(scene, Event::Down, At(120.f, 330.f));
    window.Pointer(scene, Event::Up, At(120.f, 330.f));
    EXPECT_EQ(heard, (std::vector<std::string>{"Back press", "Back release", "Back click"}));
}

TEST_F(WindowInput, LettingGoElsewhereReleasesWithoutAClick) {
    window.Pointer(scene, Event::Down, At(270.f, 480.f));
    window.Pointer(scene, Event::Move, At(20.f, 20.f));
    window.Pointer(scene, Event::Up, At(20.f, 20.f));
    EXPECT_EQ(heard, (std::vector<std::string>{"Front press", "Front release"}));
    EXPECT_FALSE(front->IsPressed());
    // The pointer service follows, in logical pixels.
    EXPECT_FLOAT_EQ(scene.Service<host::Pointer>().Position().x, 20.f);
    EXPECT_FLOAT_EQ(scene.Service<host::Pointer>().Position().y, 20.f);
    EXPECT_FALSE(scene.Service<host::Pointer>().IsPressed());
}

// Fingers arrive as SDL's touch events, at fractions of the drawable; the
// mouse events SDL makes of the same touch are not a second press.
TEST_F(WindowInput, AFingerTapsTheButtonUnderItOnce) {
    auto finger = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.x = x / 540.f;
        e.tfinger.y = (960.f - y) / 960.f;
        SDL_PushEvent(&e);
    };
    auto touchMouse = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.which = SDL_TOUCH_MOUSEID;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 270;
        e.button.y = 480;
        SDL_PushEvent(&e);
    };
    finger(SDL_FINGERDOWN, 270.f, 480.f);
    touchMouse(SDL_MOUSEBUTTONDOWN);
    window.Poll(scene);
    EXPECT_TRUE(front->IsPressed());
    finger(SDL_FINGERUP, 272.f, 478.f);
    touchMouse(SDL_MOUSEBUTTONUP);
    window.Poll(scene);
    EXPECT_EQ(heard, (std::vector<std::string>{"Front press", "Front release", "Front click"}));
    heard.clear();
    finger(SDL_FINGERDOWN, 120.f, 330.f);
    finger(SDL_FINGERUP, 120.f, 330.f);
    window.Poll(scene);
    EXPECT_EQ(heard, (std::vector<std::string>{"Back press", "Back release", "Back click"}));
}

TEST_F(WindowInput, AHiddenButtonIsNotThere) {
    front->Object().SetActive(false);
    window.Draw(scene);
    window.Pointer(scene, Event::Down, At(270.f, 480.f));
    window.Pointer(scene, Event::Up, At(270.f, 480.f));
    EXPECT_EQ(heard, (std::vector<std::string>{"Back press", "Back release", "Back click"}));
}

TEST_F(WindowInput, KeysPressButtonsByPath) {
    EXPECT_TRUE(app::KeyControls::TapButton(scene, "UI/Front"));
    EXPECT_EQ(heard, (std::vector<std::string>{"Front press", "Front release", "Front click"}));
    EXPECT_FALSE(app::KeyControls::TapButton(scene, "UI/Nothing"));
    EXPECT_FALSE(app::KeyControls::TapButton(scene, "Nowhere/Front"));
    back->SetInteractable(false);
    EXPECT_FALSE(app::KeyControls::TapButton(scene, "UI/Back"));
}

// A panel shown over a button: it takes the press there, and a button held
// down when a panel comes over it is let go, without a click.
TEST_F(WindowInput, APanelOverAButtonTakesItsPressesAndEndsItsHold) {
    host::GameObject& panel = scene.CreateObject("Panel", scene.FindRoot("UI"));
    panel.SetLocalPosition({270.f, 480.f, 0.f});
    panel.AddComponent<host::UIPanel>().SetSize({150.f, 150.f});
    panel.SetActive(false);
    window.Pointer(scene, Event::Down, At(270.f, 480.f));
    EXPECT_TRUE(front->IsPressed());
    panel.SetActive(true);
    window.Poll(scene);
    EXPECT_FALSE(front->IsPressed());
    window.Pointer(scene, Event::Up, At(270.f, 480.f));
    EXPECT_EQ(heard, (std::vector<std::string>{"Front press", "Front release"}));

    heard.clear();
    window.Pointer(scene, Event::Down, At(270.f, 480.f));
    window.Pointer(scene, Event::Up, At(270.f, 480.f));
    EXPECT_TRUE(heard.empty()) << "the panel took it: nothing under it hears";
    // A key works the button as a finger would: not through the panel.
    EXPECT_FALSE(app::KeyControls::TapButton(scene, "UI/Front"));
    EXPECT_TRUE(heard.empty());
    // Beside the panel the big button still answers.
    window.Pointer(scene, Event::Down, At(420.f, 480.f));
    window.Pointer(scene, Event::Up, At(420.f, 480.f));
    EXPECT_EQ(heard, (std::vector<std::string>{"Back press", "Back release", "Back click"}));
}

// A drawable twice the window's size in points, as a laptop at 200 % or a
// phone's browser gives: the same logical screen drawn with twice the pixels
// (sharp, whole), and a press given in points lands on what is drawn there.
TEST_F(WindowInput, AHighDensityDrawableIsDrawnWholeAndPressedWhereDrawn) {
    host::GameObject& caption = scene.CreateObject("Caption", scene.FindRoot("UI"));
    caption.SetLocalPosition({270.f, 800.f, 0.f});
    host::UILabel& label = caption.AddComponent<host::UILabel>();
    label.SetText("WAVE 12");
    label.SetFontSize(30.f);
    auto drawnCaption = [&] {
        for (const auto& d : window.LabelsDrawn())
            if (d.label == &label) return d;
        ADD_FAILURE() << "the caption was not drawn";
        return platform::SceneRenderer::DrawnLabel{};
    };
    window.Draw(scene);
    const auto single = drawnCaption();

    std::string error;
    ASSERT_TRUE(window.SimulateDensity(2, error)) << error;
    window.Poll(scene);
    EXPECT_EQ(window.OutputWidth(), 1080);
    EXPECT_EQ(window.OutputHeight(), 1920);
    EXPECT_FLOAT_EQ(window.View().DensityX(), 2.f);
    EXPECT_EQ(window.Stage(), (host::ScreenRect{0.f, 0.f, 540.f, 960.f})) << "the same logical screen";
    window.Draw(scene);
    const auto dense = drawnCaption();
    EXPECT_EQ(dense.pixels, 2 * single.pixels) << "text is drawn at the drawable's own size, not scaled up";
    EXPECT_NEAR(dense.text.x + dense.text.w / 2, 540.f, 2.f);
    EXPECT_NEAR(dense.text.y + dense.text.h / 2, 320.f, 2.f);

    // Mouse events count window points: (120, 630) is the logical (120, 330),
    // on the big button and clear of the small one.
    auto mouse = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = 0;
        SDL_PushEvent(&e);
    };
    mouse(SDL_MOUSEBUTTONDOWN, 120, 630);
    mouse(SDL_MOUSEBUTTONUP, 120, 630);
    window.Poll(scene);
    EXPECT_EQ(heard, (std::vector<std::string>{"Back press", "Back release", "Back click"}));
    EXPECT_FLOAT_EQ(scene.Service<host::Pointer>().Position().x, 120.f);
    EXPECT_FLOAT_EQ(scene.Service<host::Pointer>().Position().y, 330.f);
    heard.clear();
    mouse(SDL_MOUSEBUTTONDOWN, 270, 480);
    mouse(SDL_MOUSEBUTTONUP, 270, 480);
    window.Poll(scene);
    EXPECT_EQ(heard, (std::vector<std::string>{"Front press", "Front release", "Front click"}));

    // Where a press reaches a button is said in the drawable's pixels.
    host::Vec2 topLeft, size;
    ASSERT_TRUE(window.ButtonOnScreen(scene, *front, topLeft, size));
    EXPECT_FLOAT_EQ(topLeft.x, 440.f);
    EXPECT_FLOAT_EQ(size.x, 200.f);

    EXPECT_FALSE(window.SimulateDensity(0, error));
    ASSERT_TRUE(window.SimulateDensity(1, error)) << error;
    EXPECT_EQ(window.OutputWidth(), 540);
}

}  // namespace

namespace {

// A panel grown to 150 %, far taller than the window, over the two buttons.
class WindowScroll : public WindowInput {
protected:
    void SetUp() override {
        WindowInput::SetUp();
        host::GameObject& list = scene.CreateObject("List", scene.FindPath("UI"));
        auto& anchor = list.AddComponent<host::UIAnchor>();
        anchor.SetPlacement({host::ScreenLayout::Region::Middle, {0.5f, 0.5f}, {}});
        anchor.SetSize({400.f, 1600.f});
        anchor.SetScrolling(true);
        scene.Service<host::ScreenLayout>().Add(anchor);  // made in code: no Awake joins it
        list.AddComponent<host::UIPanel>().SetSize({400.f, 1600.f});
        row = &AddButton(list, "Row", {0.f, 700.f}, {200.f, 40.f});
        row->OnClick().AddListener(*row, [this] { heard.push_back("Row click"); });
        row->OnRelease().AddListener(*row, [this] { heard.push_back("Row release"); });
        ASSERT_TRUE(scene.Service<host::ScreenLayout>().SetUiScale(1.5f));
        scene.Step(0.f);
        window.Poll(scene);
        panel = &anchor;
        ASSERT_GT(panel->ScrollRange(), 0.f);
    }
    host::Vec2 RowAt() { return host::UIHitTest::ButtonRect(*row).Centre(); }

    host::UIButton* row = nullptr;
    host::UIAnchor* panel = nullptr;
};

TEST_F(WindowScroll, ADragOnTheRowsScrollsThemAndClicksNothing) {
    const host::Vec2 start = RowAt();
    window.Pointer(scene, Event::Down, At(start.x, start.y));
    EXPECT_TRUE(row->IsPressed());
    window.Pointer(scene, Event::Move, At(start.x, start.y + 60.f));
    EXPECT_FALSE(row->IsPressed()) << "a drag lets go of the button it began on";
    window.Pointer(scene, Event::Up, At(start.x, start.y + 60.f));
    EXPECT_EQ(heard, (std::vector<std::string>{"Row release"}));
    EXPECT_NEAR(panel->ScrollOffset(), 60.f, 1e-3f);
    // Nothing under the panel heard any of it.
    EXPECT_FALSE(back->IsPressed());
    EXPECT_FALSE(front->IsPressed());

    // A press that trembles within the slop is still a click.
    heard.clear();
    const host::Vec2 now = RowAt();
    window.Pointer(scene, Event::Down, At(now.x, now.y));
    window.Pointer(scene, Event::Move, At(now.x + 4.f, now.y + 4.f));
    window.Pointer(scene, Event::Up, At(now.x + 4.f, now.y + 4.f));
    EXPECT_EQ(heard, (std::vector<std::string>{"Row release", "Row click"}));
    EXPECT_NEAR(panel->ScrollOffset(), 60.f, 1e-3f);
}

TEST_F(WindowScroll, TheWheelOverThePanelScrollsItByRows) {
    window.Pointer(scene, Event::Move, At(270.f, 480.f));
    auto wheel = [](int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
    };
    wheel(-3);  // towards the player: further down
    window.Poll(scene);
    EXPECT_NEAR(panel->ScrollOffset(), 3.f * panel->RowStep(), 1e-3f);
    wheel(1);
    window.Poll(scene);
    EXPECT_NEAR(panel->ScrollOffset(), 2.f * panel->RowStep(), 1e-3f);
    wheel(100);
    window.Poll(scene);
    EXPECT_EQ(panel->ScrollOffset(), 0.f);
}

}  // namespace
