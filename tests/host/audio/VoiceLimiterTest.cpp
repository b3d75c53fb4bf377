// The mix's caps: so many voices of one clip at once, no restart within the
// gap, music under the effects; and the mix file's rules.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/audio/MixSettings.h"
#include "host/audio/VoiceLimiter.h"

namespace {

using host::MixSettings;
using host::VoiceLimiter;
using Verdict = host::VoiceLimiter::Verdict;

MixSettings Parsed(const std::string& text) {
    MixSettings s;
    std::vector<std::string> errors;
    EXPECT_TRUE(MixSettings::Parse(text, "mix.json", s, errors)) << (errors.empty() ? "" : errors[0]);
    return s;
}

TEST(VoiceLimiter, ACrowdedClipIsCappedInVoicesAndRestartsWhileOthersPlayOn) {
    VoiceLimiter mix(Parsed(R"({"maxVoices": 4, "minRestartSeconds": 0.05,
                                "clips": {"zap": {"maxVoices": 2, "minRestartSeconds": 0.1}}})"));
    // A clip asked for 70 times a second for a second: a start every 50 ms
    // at most, never more than four at once.
    int started = 0, voice = 0;
    std::set<int> playing;
    for (int i = 0; i < 70; ++i) {
        const double now = i / 70.0;
        if (mix.Ask("hit", now) == Verdict::Start) {
            mix.Started("hit", voice, now);
            playing.insert(voice++);
            ++started;
        }
        EXPECT_LE(mix.Voices("hit"), 4);
    }
    EXPECT_EQ(started, 4) << "no voice ended, so the cap holds after the fourth";
    EXPECT_EQ(mix.Ask("hit", 2.0), Verdict::TooMany);

    // One ends (as the mixer finds when it looks): the next start is heard.
    mix.Prune([](int v) { return v != 1; });
    EXPECT_EQ(mix.Voices("hit"), 3);
    EXPECT_EQ(mix.Ask("hit", 2.0), Verdict::Start);

    // The gap is measured from the last start, strictly below it is too soon.
    mix.Started("hit", 10, 3.0);
    mix.Ended(10);
    EXPECT_EQ(mix.Ask("hit", 3.04), Verdict::TooSoon);
    EXPECT_EQ(mix.Ask("hit", 3.05), Verdict::Start);

    // A clip of its own keeps its own caps; another clip is not held back.
    mix.Started("zap", 20, 0.0);
    EXPECT_EQ(mix.Ask("zap", 0.09), Verdict::TooSoon);
    mix.Started("zap", 21, 0.1);
    EXPECT_EQ(mix.Ask("zap", 0.5), Verdict::TooMany);
    EXPECT_EQ(mix.Ask("shot", 0.1), Verdict::Start);
}

TEST(VoiceLimiter, AVoiceTakenByAnotherClipCountsForThatClipOnly) {
    VoiceLimiter mix(Parsed(R"({"maxVoices": 1})"));
    mix.Started("a", 3, 0.0);
    EXPECT_EQ(mix.Ask("a", 1.0), Verdict::TooMany);
    // The mixer gave channel 3 to "b": "a" has ended there.
    mix.Started("b", 3, 1.0);
    EXPECT_EQ(mix.Voices("a"), 0);
    EXPECT_EQ(mix.Voices("b"), 1);
    EXPECT_EQ(mix.Ask("a", 1.0), Verdict::Start);
}

TEST(VoiceLimiter, TheMusicPlaysUnderTheEffectsAndWithoutAFileNothingIsCapped) {
    VoiceLimiter mix(Parsed(R"({"musicVolume": 0.4, "effectsVolume": 0.8, "clips": {"zap": {"volume": 0.5}}})"));
    EXPECT_FLOAT_EQ(mix.Volume("bg", true), 0.4f);
    EXPECT_FLOAT_EQ(mix.Volume("hit", false), 0.8f);
    EXPECT_FLOAT_EQ(mix.Volume("zap", false), 0.4f);

    VoiceLimiter open;
    for (int v = 0; v < 40; ++v) {
        ASSERT_EQ(open.Ask("hit", 0.0), Verdict::Start);
        open.Started("hit", v, 0.0);
    }
    EXPECT_FLOAT_EQ(open.Volume("bg", true), 1.f);
}

TEST(MixSettings, TheShippedMixLoadsAndKeepsTheMusicUnderTheEffects) {
    MixSettings s;
    std::vector<std::string> errors;
    ASSERT_TRUE(MixSettings::Load(IDLE_TEST_CONTENT, s, errors)) << (errors.empty() ? "" : errors[0]);
    EXPECT_LT(s.musicVolume, s.effectsVolume);
    EXPECT_GT(s.defaults.maxVoices, 0);
    EXPECT_GT(s.defaults.minRestartSeconds, 0.0);
    // The two clips the game asks for most are held back hardest.
    EXPECT_LT(s.Of("sfx/electric.wav").maxVoices, s.defaults.maxVoices);
    EXPECT_LT(s.Of("sfx/reload.wav").maxVoices, s.defaults.maxVoices);

    MixSettings none;
    EXPECT_TRUE(MixSettings::Load(IDLE_TEST_FIXTURES, none, errors)) << "no mix file: nothing capped";
    EXPECT_EQ(none.defaults.maxVoices, 0);
}

TEST(MixSettings, EveryMistakeIsNamedByFileAndField) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"([])", "mix.json: not a JSON object"},
        {R"({"musicVolume": 1.5})", "mix.json: musicVolume: must be a number from 0 to 1"},
        {R"({"maxVoices": -1})", "mix.json: maxVoices: must be a whole number from 0 (no cap) to 64"},
        {R"({"maxVoices": 2.5})", "mix.json: maxVoices: must be a whole number from 0 (no cap) to 64"},
        {R"({"minRestartSeconds": "soon"})", "mix.json: minRestartSeconds: must be a number of seconds from 0 to 10"},
        {R"({"clips": {"sfx/a.wav": {"volume": -0.1}}})", "mix.json: clips.sfx/a.wav.volume: must be a number from 0 to 1"},
        {R"({"clips": {"sfx/a.wav": {"voices": 2}}})", "mix.json: clips.sfx/a.wav.voices: is not a field of a clip's mix"},
        {R"({"clips": []})", "mix.json: clips: must map clip paths to their mix"},
        {R"({"volume": 1})", "mix.json: volume: is not a field of the mix"},
    };
    for (const Case& c : cases) {
        MixSettings s;
        s.musicVolume = 0.25f;
        std::vector<std::string> errors;
        EXPECT_FALSE(MixSettings::Parse(c.text, "mix.json", s, errors)) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << c.text << " gave: " << errors[0];
        EXPECT_EQ(s.musicVolume, 0.25f) << "a refused file changes nothing";
    }
}

}  // namespace
