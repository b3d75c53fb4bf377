// The settings panel's controls, worked as a player's finger works them:
// the volume sliders dragged through their buttons, the notation, the
// interface's size, the colour-blind palette, reduced effects, the frame
// rate, and the progress buttons with the reset behind its question.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/Core/DataManager.h"
#include "game/Ingame/Effect/DamageEffect.h"
#include "game/Ingame/Effect/EffectManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/UI/ColourBlindPalette.h"
#include "game/OutGame/UI/HPInidicator.h"
#include "game/OutGame/UI/HudFeedback.h"
#include "game/OutGame/UI/HudNotice.h"
#include "game/OutGame/UI/OfflineRewardPanel.h"
#include "game/OutGame/UI/ResetConfirmPanel.h"
#include "game/OutGame/UI/SettingPanel.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/Coin.h"
#include "game/Util/Gem.h"
#include "game/Util/GetReference.h"
#include "host/audio/AudioSystem.h"
#include "host/draw/EffectLevel.h"
#include "host/draw/FrameRate.h"
#include "host/draw/TextLabel.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/ui/Pointer.h"
#include "host/ui/ScreenLayout.h"
#include "host/ui/UIButton.h"
#include "host/ui/UIHitTest.h"
#include "host/ui/UIImage.h"
#include "host/ui/UISlider.h"
#include "host/ui/UISliderDrag.h"
#include "tests/support/FightHelpers.h"
#include "tests/ui/UiGame.h"

namespace {

using Game::Util::GetReference;

// Fixture that opens the settings panel for each test and works it in two ways: Click presses a
// button by its path, while Down and Finger place the pointer and let the hit test choose the
// button. Results are read back where they take effect: the settings store, the scene's services,
// the text on screen and the files under saves.
class SettingsControls : public ui_test::UiGame {
protected:
    void SetUp() override {
        UiGame::SetUp();
        // The panel has to be open before a test touches a path under Settings, since the buttons
        // of a hidden panel hear nothing.
        Click("SettingButton");
    }
    // Asked of the store at each call, so a check after a click reads the settings as they are
    // then.
    const Game::OutGame::GameSettings& Now() { return GetReference::Settings()->Current(); }
    host::Scene& S() { return game.Scene(); }
    // The name is the control's object under Settings, so "Music" finds "Settings/Music". Neither
    // the object nor its component is checked, so both must exist.
    host::UISliderDrag& Drag(const std::string& name) { return *Hud().Find("Settings/" + name)->GetComponent<host::UISliderDrag>(); }
    // A finger on the slider's track at `share` of its way: moved there, and
    // down or up on whatever button is drawn there.
    host::Vec2 Along(host::UISliderDrag& d, float share) {
        // Only x is interpolated and y comes from the start, so the track is taken as horizontal.
        // On a track from x = 100 to x = 300, a share of 0.4 gives x = 180.
        const host::Vec2 a = d.TrackStart(), b = d.TrackEnd();
        return {a.x + (b.x - a.x) * share, a.y};
    }
    // Moves the pointer without pressing or releasing; a drag in progress picks the new place up
    // in the next frame.
    void Finger(host::Vec2 at) { S().Service<host::Pointer>().SetPosition(at); }
    // Press takes no position, so the pointer must be in place before it is called. Returns the
    // button pressed, which the caller has to release, or null when none is drawn at that point.
    host::UIButton* Down(host::Vec2 at) {
        Finger(at);
        host::UIButton* b = host::UIHitTest::ButtonAt(S(), at);
        if (b) b->Press();
        return b;
    }
    // Looks for the text anywhere in the file. A file that cannot be opened reads as empty, so the
    // answer is then false for any text but an empty one.
    bool Reads(const std::string& file, const std::string& text) {
        std::ifstream in(game.DataDir() / "saves" / file);
        const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return all.find(text) != std::string::npos;
    }
    // Called before Reads, so that a change still waiting to be written is in the file when it is
    // looked at.
    void Flush() { GetReference::OutGameManager()->SaveManager()->Flush(); }
};

// Follows one value through press, drag and release. The audio system holds it as a share from 0
// to 1 and the store as a whole percentage, so 0.25 of the track is 25 in the settings and in the
// file.
TEST_F(SettingsControls, AVolumeSliderFollowsTheFingerAndSetsTheValueItIsLetGoAt) {
    auto& music = Drag("Music");
    auto& audio = S().Service<host::AudioSystem>();
    // No frame runs between this press and the checks below, so the press alone must set the level
    // to 0.4.
    host::UIButton* b = Down(Along(music, 0.4f));
    ASSERT_EQ(b, music.Button()) << "the press lands on the slider drawn there";
    EXPECT_FLOAT_EQ(audio.MusicLevel(), 0.4f) << "heard while dragged";
    EXPECT_EQ(Text("Settings/MusicValue"), "40 %");
    Finger(Along(music, 0.25f));
    // A finger moved during the drag is followed by the frame's update, so one frame has to pass
    // before the level is read.
    game.Run(1);
    EXPECT_FLOAT_EQ(audio.MusicLevel(), 0.25f);
    // Counted as zero here so that the single line found after the release can only have come from
    // the release.
    EXPECT_EQ(Lines("Setting MusicVolume = 25"), 0) << "nothing said or saved until let go";

    b->Release();
    EXPECT_EQ(Lines("Setting MusicVolume = 25"), 1);
    EXPECT_EQ(Now().musicVolume, 25);
    EXPECT_FLOAT_EQ(audio.EffectsLevel(), 1.f) << "the other slider keeps its level";
    Flush();
    EXPECT_TRUE(Reads("settings.json", "\"MusicVolume\": 25"));

    // Set from elsewhere (an action), the slider moves to it.
    std::string error;
    // Values go in as text, and a refusal is reported through the return value and the error
    // string. 30 per cent must move the slider to 0.3 without a finger on it.
    ASSERT_TRUE(GetReference::Settings()->Set("EffectsVolume", "30", error));
    EXPECT_FLOAT_EQ(Drag("Effects").Slider()->Value(), 0.3f);
    EXPECT_EQ(Text("Settings/EffectsValue"), "30 %");
    // The sound switch still silences everything, over the levels.
    Click("Settings/Sound");
    EXPECT_TRUE(audio.Paused());
    // The switch pauses the sound and leaves the level at 0.25, so the two are separate state and
    // neither overwrites the other.
    EXPECT_FLOAT_EQ(audio.MusicLevel(), 0.25f);
}

// Each notation is chosen with the amounts already on screen, so the texts must be rewritten by
// the choice itself; no frame is run and no amount changes in between.
TEST_F(SettingsControls, TheNotationChoiceRewritesEveryAmountShownTheOfflineRewardIncluded) {
    Game::OutGame::UI::OfflineRewardPanel& offline = *Ui().OfflineReward();
    // Ninety minutes away and 4.5 million coins in total. The panel works out the rate per minute
    // from these two.
    offline.Init(90, 4.5e6);
    offline.Object().SetActive(true);
    // Adding the difference to the present balance makes it exactly 15000, whatever the new game
    // started with. The gems are set the same way.
    Game::Util::Coin::AddCoin(15000 - Vars().Coin);
    // 9995 is picked for its rounding: it is 9.995e3, and two decimals turn 9.995 into 10.00.
    // Scientific must then carry into the exponent and write 1.00e4, while engineering may keep
    // 10.00e3.
    Game::Util::Gem::AddGem(9995 - Vars().Gem);
    EXPECT_EQ(Text("OfflineReward/Reward"), "4.5M");
    EXPECT_EQ(Text("Gem"), "9995") << "gems stay whole digits beside the unit letters";
    Click("Settings/Notation/Scientific");
    EXPECT_EQ(Now().notation, Game::OutGame::Notation::Scientific);
    EXPECT_EQ(Text("Coin"), "1.50e4");
    EXPECT_EQ(Text("Gem"), "1.00e4");
    EXPECT_EQ(Text("OfflineReward/Reward"), "4.50e6");
    // 4.5e6 coins over 90 minutes are 50000 a minute, written 5.00e4.
    EXPECT_EQ(Text("OfflineReward/PerMinute"), "5.00e4\n/1MIN");
    // The minutes are a time and not an amount, so the notation leaves them as they are.
    EXPECT_EQ(Text("OfflineReward/Time"), "TOTAL TIME: 90MIN");
    Click("Settings/Notation/Engineering");
    // Engineering keeps the exponent a multiple of three, so 15000 is 15.00e3 where scientific
    // wrote 1.50e4.
    EXPECT_EQ(Text("Coin"), "15.00e3");
    EXPECT_EQ(Text("Gem"), "10.00e3");
    // Takes away all but 999, the largest whole number still under a thousand.
    Game::Util::Gem::RemoveGem(Vars().Gem - 999);
    EXPECT_EQ(Text("Gem"), "999") << "under a thousand, every notation writes the number in full";
    Click("Settings/Notation/Suffix");
    EXPECT_EQ(Text("OfflineReward/Reward"), "4.5M");
}

// The size is a whole percentage in the settings and a factor in the layout, and one press moves
// it by 5: 100 becomes 105, and the layout gets 1.05.
TEST_F(SettingsControls, TheInterfaceSizeStepsWithinItsRangeAndAnotherSettingLeavesTheFlagsScale) {
    auto& layout = S().Service<host::ScreenLayout>();
    Click("Settings/UiScale/Plus");
    EXPECT_EQ(Now().uiScale, 105);
    EXPECT_FLOAT_EQ(layout.UiScale(), 1.05f);
    EXPECT_EQ(Text("Settings/UiScale/Value"), "105 %");
    std::string error;
    // Set through the store, which goes to the top at once instead of by ten presses of the plus.
    ASSERT_TRUE(GetReference::Settings()->Set("UiScale", "150", error));
    EXPECT_FALSE(Button("Settings/UiScale/Plus").Interactable()) << "at the top the plus is dimmed";
    // A press on the dimmed plus must change nothing, so the size is still 150 and the minus then
    // leads to 145.
    Click("Settings/UiScale/Plus");
    EXPECT_EQ(Now().uiScale, 150);
    Click("Settings/UiScale/Minus");
    EXPECT_EQ(Now().uiScale, 145);

    // A run's --ui-scale goes straight to the layout; a change of any other
    // setting must not put the settings' scale back over it.
    ASSERT_TRUE(layout.SetUiScale(0.8f));
    // Any setting other than the size would do here. If applying it also reapplied the stored
    // size, the layout would jump from 0.8 to 1.45.
    ASSERT_TRUE(GetReference::Settings()->Set("MusicVolume", "50", error));
    EXPECT_FLOAT_EQ(layout.UiScale(), 0.8f);
}

// A run's --ui-scale puts its size in the layout, not in the file: the
// control shows the size in use and steps from it, also to a value the file
// already holds.
TEST_F(SettingsControls, TheInterfaceSizeShowsTheScaleInUseAndStepsFromIt) {
    auto& layout = S().Service<host::ScreenLayout>();
    ASSERT_EQ(Now().uiScale, 100);
    // Changes the layout alone: the settings still say 100 while the screen is drawn at 75 per
    // cent.
    ASSERT_TRUE(layout.SetUiScale(0.75f));
    EXPECT_EQ(Text("Settings/UiScale/Value"), "75 %");
    EXPECT_FALSE(Button("Settings/UiScale/Minus").Interactable()) << "at the bottom the minus is dimmed";
    // The step starts from the 75 in use and gives 80. Starting from the stored 100 would give
    // 105.
    Click("Settings/UiScale/Plus");
    EXPECT_FLOAT_EQ(layout.UiScale(), 0.8f);
    EXPECT_EQ(Now().uiScale, 80);
    EXPECT_EQ(Text("Settings/UiScale/Value"), "80 %");

    ASSERT_TRUE(layout.SetUiScale(0.95f));
    EXPECT_EQ(Text("Settings/UiScale/Value"), "95 %");
    Click("Settings/UiScale/Minus");
    EXPECT_FLOAT_EQ(layout.UiScale(), 0.9f);
    // The layout is now at 85 while the settings hold 90 from the press before. The plus therefore
    // asks for a value that is already stored, and a control that acted only on a changed setting
    // would leave the layout at 85.
    ASSERT_TRUE(layout.SetUiScale(0.85f));
    Click("Settings/UiScale/Plus");  // 90, the file's value since the last press
    EXPECT_FLOAT_EQ(layout.UiScale(), 0.9f);
    EXPECT_EQ(Text("Settings/UiScale/Value"), "90 %");
}

// Covers a bar that exists before the palette is switched and one made afterwards, since the first
// must be recoloured and the second created in the new colour.
TEST_F(SettingsControls, TheColourBlindPaletteRecoloursBarsCountBossBarAndDamageNumbersAndGoesBack) {
    const auto* palette = Ui().Palette();
    ASSERT_NE(palette, nullptr);
    auto& early = testing_support::SpawnAt(S(), Game::Data::EnemyType::Enemy1, {1.f, 2.f, 0.f});
    game.Run(1);
    auto* bar = Ui().EnemyHPIndicator(early);
    ASSERT_NE(bar, nullptr);
    // Kept as a copy, so that it still holds the first colour after the fill has been recoloured
    // and can be compared with at the end.
    const host::Colour authored = bar->FillImage()->GetColour();
    host::UIImage* bossFill = Hud().Find("BossBar/Bar/Fill")->GetComponent<host::UIImage>();
    const host::Colour bossAuthored = bossFill->GetColour();

    Click("Settings/ColourBlind");
    EXPECT_TRUE(Now().colourBlindPalette);
    EXPECT_EQ(Text("Settings/ColourBlind/Caption"), "ON");
    EXPECT_EQ(bar->FillImage()->GetColour(), palette->HealthBar()) << "a bar on screen, recoloured once";
    auto& later = testing_support::SpawnAt(S(), Game::Data::EnemyType::Enemy2, {-1.f, 2.f, 0.f});
    game.Run(1);
    EXPECT_EQ(Ui().EnemyHPIndicator(later)->FillImage()->GetColour(), palette->HealthBar()) << "a new bar, so made";
    // The count's colour is a tag inside its text, so it is looked for in the string and not on
    // the label.
    EXPECT_NE(Text("EnemyCount").find("<color=" + palette->CountColour() + ">"), std::string::npos) << Text("EnemyCount");
    EXPECT_NE(bossFill->GetColour(), bossAuthored);
    GetReference::EffectManager()->SpawnDamage({0.f, 0.f, 0.f}, 12, Game::Data::DamageType::Dot);
    game.Run(1);
    const Game::Ingame::Effect::DamageEffect* number = nullptr;
    // Damage numbers are roots of the scene and not children of the HUD, so the roots are searched
    // for one. No other number is spawned here, so it does not matter that the last match wins.
    S().ForEachRoot([&](host::GameObject& root) {
        if (auto* d = root.GetComponent<Game::Ingame::Effect::DamageEffect>()) number = d;
    });
    ASSERT_NE(number, nullptr);
    const host::Colour c = number->DamageText()->GetColour();
    const host::Colour want = palette->Damage(Game::Data::DamageType::Dot);
    // Red, green and blue are compared within a small tolerance, and alpha is left out of the
    // comparison.
    EXPECT_NEAR(c.r, want.r, 1e-3f);
    EXPECT_NEAR(c.g, want.g, 1e-3f);
    EXPECT_NEAR(c.b, want.b, 1e-3f);

    // The same button switches the palette off again, and the bar and the boss's fill must return
    // to the colours noted at the start.
    Click("Settings/ColourBlind");
    EXPECT_EQ(bar->FillImage()->GetColour(), authored);
    EXPECT_EQ(bossFill->GetColour(), bossAuthored);
    EXPECT_NE(Text("EnemyCount").find("<color=#C41E3A>"), std::string::npos);
}

TEST_F(SettingsControls, ReducedEffectsAndTheFrameRateSwitchOnAndOff) {
    Click("Settings/ReducedEffects");
    EXPECT_TRUE(S().Service<host::EffectLevel>().Reduced());
    // The switch shows its state by its picture, so the sprite is checked along with the service.
    EXPECT_EQ(Hud().Find("Settings/ReducedEffects/Image")->GetComponent<host::UIImage>()->Sprite(), "ui/buy_can.png");

    host::GameObject& fps = *Hud().Find("Fps");
    // The readout is hidden until its setting is switched on.
    EXPECT_FALSE(fps.ActiveSelf());
    Click("Settings/ShowFps");
    game.Run(1);
    EXPECT_TRUE(fps.ActiveSelf());
    // No window measures it here: the fixed step's rate, a frame a step.
    EXPECT_EQ(Text("Fps/Text"), "60 FPS");
    // The window's measure, once it gives one.
    S().Service<host::FrameRate>().SetMeasured(42.4f);
    // Just over half a second of frames, so the readout need not change in the very frame the
    // measure arrives. 42.4 is shown as a whole number.
    game.Run(31);
    EXPECT_EQ(Text("Fps/Text"), "42 FPS");
    Click("Settings/ShowFps");
    EXPECT_FALSE(fps.ActiveSelf());
}

// Runs in one game from import to restart, so the order matters: the import comes before there is
// any export, and the coins noted before the reset are compared with those after the restart.
TEST_F(SettingsControls, ExportSaysWhereImportSaysWhyNotAndTheResetWaitsForItsQuestion) {
    namespace fs = std::filesystem;
    Click("Settings/Import");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the message begins with this text.
    EXPECT_EQ(Ui().GetSettingPanel()->Message().rfind("Nothing imported:", 0), 0u) << Ui().GetSettingPanel()->Message();
    Click("Settings/Export");
    const std::string said = Ui().GetSettingPanel()->Message();
    EXPECT_EQ(said.rfind("Exported the progress to", 0), 0u) << said;
    ASSERT_TRUE(fs::exists(game.DataDir() / "exports"));
    // Exactly one entry: the export wrote one file, and the failed import before it left nothing
    // here.
    EXPECT_EQ(std::distance(fs::directory_iterator(game.DataDir() / "exports"), fs::directory_iterator{}), 1);

    // Gives the game something to lose, so that the balance after the reset can be told from the
    // one before.
    Game::Util::Coin::AddCoin(777);
    const double coins = Vars().Coin;
    auto* confirm = Ui().GetSettingPanel()->ResetConfirm();
    ASSERT_NE(confirm, nullptr);
    Click("Settings/Reset");
    EXPECT_TRUE(confirm->Shown());
    EXPECT_FALSE(S().RestartRequested()) << "asked, not done";
    EXPECT_EQ(Vars().Coin, coins);
    // The question is modal: nothing but its own two buttons can be pressed,
    // on the settings panel (under it or beside it) or in the HUD.
    auto under = [&](const std::string& path) {
        // CoveredBy gives the object that would take the press in the button's place, or null.
        // Both the question's own panel and a direct child of it, such as its dialog, count as the
        // question.
        const host::GameObject* cover = host::UIHitTest::CoveredBy(S(), Button(path));
        return cover && (cover == &confirm->Object() || cover->Parent() == &confirm->Object());
    };
    for (const char* path : {"Settings/Notation/Scientific", "Settings/Export", "Settings/Import", "Settings/Reset",
                             "Settings/Close", "SettingButton", "StatShopButton", "FastButton"})
        EXPECT_TRUE(under(path)) << path;
    EXPECT_FALSE(under("ResetConfirm/Dialog/Cancel"));
    EXPECT_FALSE(under("ResetConfirm/Dialog/Confirm"));
    Click("ResetConfirm/Dialog/Cancel");
    EXPECT_FALSE(confirm->Shown());
    EXPECT_FALSE(S().RestartRequested());
    // Closing the settings takes the question away with it.
    Click("Settings/Reset");
    Click("Settings/Close");
    EXPECT_FALSE(confirm->Shown());

    // Closed just above, so the panel is opened again before the reset is asked for a second time.
    Click("SettingButton");
    Click("Settings/Reset");
    Click("ResetConfirm/Dialog/Confirm");
    EXPECT_TRUE(S().RestartRequested());
    // The backup must exist as soon as the reset is confirmed, before the restart has run.
    EXPECT_TRUE(fs::exists(game.DataDir() / "backups"));
    std::vector<std::string> errors;
    // Confirming only requests the restart, so the test carries it out through the session.
    ASSERT_TRUE(game.Session().Restart(errors));
    game.Run(1);
    // The fixture's HUD pointer was taken before the restart, so it is looked up again before Text
    // reads through it. Pointers into the old interface, such as confirm, are not used from here
    // on.
    hud = S().FindRoot("UI");
    auto* feedback = hud->GetComponentInChildren<Game::OutGame::UI::HudFeedback>();
    ASSERT_NE(feedback, nullptr);
    ASSERT_NE(feedback->ProgressBanner(), nullptr);
    EXPECT_TRUE(feedback->ProgressBanner()->Showing());
    EXPECT_EQ(Text("Feedback/ProgressBanner/Text").rfind("Reset all progress to a new game", 0), 0u);
    // Compared as less than before and not as zero, so a new game may start with some coins.
    EXPECT_LT(GetReference::OutGameVariables()->Coin, coins);
}

}  // namespace
