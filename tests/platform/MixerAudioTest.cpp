// The mixer on SDL's silent driver: a crowded clip is held to its caps while
// every source still asks for it, the music plays under the effects, and the
// player's two levels scale both.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/MixerAudio.h"

namespace {

host::MixSettings Mix() {
    host::MixSettings s;
    s.musicVolume = 0.25f;
    s.effectsVolume = 1.f;
    s.defaults.maxVoices = 2;
    s.defaults.minRestartSeconds = 0.05;
    return s;
}

TEST(MixerAudio, ACrowdedClipIsHeldToItsCapsAndTheMusicPlaysUnderTheEffects) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    double now = 0.0;
    platform::MixerAudio audio(IDLE_TEST_CONTENT, Mix(), [&] { return now; });
    std::string error;
    ASSERT_TRUE(audio.Open(error)) << error;
    // Looped, so that no voice ends by itself while the test runs.
    const std::string clip = "sfx/electric.wav";
    for (uint64_t source = 1; source <= 5; ++source) audio.Play(source, clip, true, host::AudioChannel::Effects);
    EXPECT_EQ(Mix_Playing(-1), 1) << "five sources at once: one voice, the rest too soon";
    EXPECT_EQ(audio.Dropped(), 4u);
    now = 0.06;
    for (uint64_t source = 6; source <= 8; ++source) audio.Play(source, clip, true, host::AudioChannel::Effects);
    EXPECT_EQ(Mix_Playing(-1), 2) << "past the gap one more, then the cap";

    // A source whose new sound is dropped keeps the one it had.
    ASSERT_TRUE(audio.ChannelOf(1).has_value());
    now = 1.0;
    audio.Play(1, clip, true, host::AudioChannel::Effects);
    EXPECT_TRUE(audio.ChannelOf(1).has_value());

    // Stopping a voice makes room at once.
    audio.Stop(1);
    audio.Play(9, clip, true, host::AudioChannel::Effects);
    EXPECT_TRUE(audio.ChannelOf(9).has_value());

    // Half a second long: still playing when looked at straight away.
    audio.Play(10, "sfx/stage_clear.wav", false, host::AudioChannel::Effects);
    ASSERT_TRUE(audio.ChannelOf(10).has_value());
    EXPECT_EQ(Mix_Volume(*audio.ChannelOf(10), -1), MIX_MAX_VOLUME);
    audio.Play(20, "sfx/bg.wav", true, host::AudioChannel::Music);
    ASSERT_TRUE(audio.ChannelOf(20).has_value());
    EXPECT_EQ(Mix_Volume(*audio.ChannelOf(20), -1), MIX_MAX_VOLUME / 4);

    // The player's levels come on top of the mix, for what plays already too.
    audio.SetLevels(0.5f, 0.25f);
    EXPECT_EQ(Mix_Volume(*audio.ChannelOf(20), -1), MIX_MAX_VOLUME / 8);
    EXPECT_EQ(Mix_Volume(*audio.ChannelOf(10), -1), MIX_MAX_VOLUME / 4);
    now = 2.0;  // past the clip's gap
    audio.Play(11, "sfx/stage_clear.wav", false, host::AudioChannel::Effects);
    ASSERT_TRUE(audio.ChannelOf(11).has_value());
    EXPECT_EQ(Mix_Volume(*audio.ChannelOf(11), -1), MIX_MAX_VOLUME / 4);
}

TEST(MixerAudio, TheLogSaysAtMostOnceASecondHowManyPlaysOfWhichClipWereDropped) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    double now = 0.0;
    platform::MixerAudio audio(IDLE_TEST_CONTENT, Mix(), [&] { return now; });
    std::vector<std::string> log;
    audio.SetLog([&](const std::string& line) { log.push_back(line); });
    std::string error;
    ASSERT_TRUE(audio.Open(error)) << error;
    const std::string clip = "sfx/electric.wav";
    // One voice, then four too soon: the first drop is told at once.
    for (uint64_t source = 1; source <= 5; ++source) audio.Play(source, clip, true, host::AudioChannel::Effects);
    ASSERT_EQ(log, (std::vector<std::string>{"Sound: 1 play dropped at the mix's caps: sfx/electric.wav 1"}));
    // A second voice, then two over the cap, all within the second.
    now = 0.5;
    for (uint64_t source = 6; source <= 8; ++source) audio.Play(source, clip, true, host::AudioChannel::Effects);
    EXPECT_EQ(log.size(), 1u);
    // A play that is heard, a second later, tells what the mixer left out meanwhile.
    now = 1.0;
    audio.Play(9, "sfx/stage_clear.wav", false, host::AudioChannel::Effects);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "Sound: 5 plays dropped at the mix's caps: sfx/electric.wav 5");
    EXPECT_EQ(audio.Dropped(), 6u);
}

}  // namespace
