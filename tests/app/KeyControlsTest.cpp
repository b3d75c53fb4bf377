// The keyboard of the window, with the shipped key table, on the shipped
// interface: each key does what the player's finger on its button would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/common/KeyControls.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/content/WindowContent.h"
#include "host/scene/Scene.h"
#include "host/ui/UIButton.h"
#include "tests/support/TestGame.h"

namespace {

using Game::Util::GetReference;

bool Shown(const char* path, host::Scene& scene) {
    const host::GameObject* o = scene.FindPath(path);
    return o && o->ActiveInHierarchy();
}

}  // namespace

TEST(KeyControls, TheShippedKeysOpenAndCloseEveryPanelAndWorkTheSwitches) {
    host::WindowContent content;
    std::vector<std::string> errors;
    ASSERT_TRUE(host::WindowContent::Load(IDLE_TEST_CONTENT, content, errors));
    testing_support::TestGame game;
    ASSERT_TRUE(game.Load());
    game.Run(1);
    host::Scene& scene = game.Scene();
    auto* ui = GetReference::UIManager();
    auto* vars = GetReference::OutGameVariables();
    ASSERT_TRUE(ui && vars);
    auto press = [&](const char* key) {
        const bool did = app::KeyControls::Handle(scene, content.keys, key);
        game.Run(1);  // what the presses destroyed or hid is settled by the frame's end
        return did;
    };

    ASSERT_FALSE(ui->IsPanelOn());
    EXPECT_TRUE(press("S"));
    EXPECT_TRUE(Shown("UI/StatPanel", scene));
    EXPECT_TRUE(press("P"));
    EXPECT_TRUE(Shown("UI/PerkPanel", scene));
    EXPECT_FALSE(Shown("UI/StatPanel", scene));
    EXPECT_TRUE(press("Escape"));
    EXPECT_FALSE(ui->IsPanelOn());
    EXPECT_FALSE(Shown("UI/PerkPanel", scene));

    EXPECT_TRUE(press("Escape"));
    EXPECT_TRUE(Shown("UI/Settings", scene));
    EXPECT_TRUE(press("Escape"));
    EXPECT_FALSE(Shown("UI/Settings", scene));

    // The sound switch works with the settings closed and open alike.
    const bool sound = vars->SoundOn;
    EXPECT_TRUE(press("M"));
    EXPECT_EQ(vars->SoundOn, !sound);
    EXPECT_TRUE(press("Escape"));
    ASSERT_TRUE(Shown("UI/Settings", scene));
    EXPECT_TRUE(press("M"));
    EXPECT_EQ(vars->SoundOn, sound);

    // T opens the statistics and closes them again; Escape closes, one panel
    // at a time from the top: the reset's question, the settings, the statistics.
    EXPECT_TRUE(press("T"));
    EXPECT_TRUE(Shown("UI/Statistics", scene));
    scene.FindPath("UI/Settings/Reset")->GetComponent<host::UIButton>()->Click();
    ASSERT_TRUE(Shown("UI/ResetConfirm", scene));
    EXPECT_TRUE(press("Escape"));
    EXPECT_FALSE(Shown("UI/ResetConfirm", scene));
    EXPECT_TRUE(Shown("UI/Settings", scene));
    EXPECT_FALSE(scene.RestartRequested());
    EXPECT_TRUE(press("Escape"));
    EXPECT_FALSE(Shown("UI/Settings", scene));
    EXPECT_TRUE(Shown("UI/Statistics", scene));
    EXPECT_TRUE(press("Escape"));
    EXPECT_FALSE(Shown("UI/Statistics", scene));
    EXPECT_TRUE(press("T"));
    EXPECT_TRUE(press("T"));
    EXPECT_FALSE(Shown("UI/Statistics", scene));

    const float scale = scene.TimeScale();
    EXPECT_TRUE(press("Space"));
    EXPECT_EQ(scene.TimeScale(), 2.f * scale);
    EXPECT_FALSE(press("Q"));
}
