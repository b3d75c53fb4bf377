// The settings button and panel, and the sound switch on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "game/Core/SoundManager.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/Util/Gem.h"
#include "game/Util/GetReference.h"
#include "host/audio/AudioSystem.h"
#include "host/scene/Scene.h"
#include "host/ui/UIImage.h"
#include "tests/ui/UiGame.h"

namespace {

using Game::Util::GetReference;

// Checks the settings panel's opening and closing and its sound switch, by what can be seen from
// outside: the log lines, the button's picture and the audio system's pause. The helpers look
// everything up at each call, so they still hold after Start() has begun a new session.
class Settings : public ui_test::UiGame {
protected:
    bool Shown() { return Hud().Find("Settings")->ActiveSelf(); }
    const std::string& SoundPicture() {
        return Hud().Find("Settings/Sound/Image")->GetComponent<host::UIImage>()->Sprite();
    }
    bool AudioPaused() { return game.Scene().Service<host::AudioSystem>().Paused(); }
};

TEST_F(Settings, TheButtonOpensThePanelWithAClickAndThenLogsAndTheCloseButtonHidesIt) {
    ASSERT_FALSE(Shown());
    // Counted beforehand, so that sounds logged during start-up do not matter and only the two
    // clicks add to it.
    const int clicks = Lines("Play ButtonClick");
    Click("SettingButton");
    EXPECT_TRUE(Shown());
    const auto& lines = game.Scene().GetLog().Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Clicksdfswdegfsd") << "written after the panel's toggle and its click sound";
    EXPECT_EQ(Lines("Play ButtonClick"), clicks + 1);

    Click("Settings/Close");
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Lines("Play ButtonClick"), clicks + 2);
    // Still one after two clicks: the opening button writes this line and the close button does
    // not.
    EXPECT_EQ(Lines("Clicksdfswdegfsd"), 1);
}

TEST_F(Settings, TheSoundButtonSwitchesItsPictureAndPausesAllAudioAndTheNextStartKeepsIt) {
    ASSERT_TRUE(Vars().SoundOn);
    EXPECT_EQ(SoundPicture(), "ui/sound_on.png");
    EXPECT_FALSE(AudioPaused());
    Click("SettingButton");

    Click("Settings/Sound");
    EXPECT_FALSE(Vars().SoundOn);
    EXPECT_EQ(SoundPicture(), "ui/sound_off.png");
    EXPECT_TRUE(AudioPaused());
    EXPECT_FALSE(GetReference::SoundManager()->CheckSoundOnOff());

    Game::Util::Gem::AddGem(1);  // a save follows
    GetReference::OutGameManager()->OnApplicationQuit();
    Start();
    EXPECT_FALSE(Vars().SoundOn);
    // Read before the panel is opened again, so the start itself must have set the picture and the
    // pause from the saved switch.
    EXPECT_EQ(SoundPicture(), "ui/sound_off.png");
    EXPECT_TRUE(AudioPaused());

    Click("SettingButton");
    Click("Settings/Sound");
    EXPECT_TRUE(Vars().SoundOn);
    EXPECT_EQ(SoundPicture(), "ui/sound_on.png");
    EXPECT_FALSE(AudioPaused());
}

}  // namespace
