// Which clip plays where, what the log says, and the sound switch.
#include <gtest/gtest.h>

#include "game/Core/SoundManager.h"
#include "game/Util/GetReference.h"
#include "host/audio/AudioSystem.h"
#include "host/scene/Scene.h"
#include "tests/support/FightHelpers.h"

using Game::Data::DamageType;
using Game::Data::EnemyType;
using Game::Data::SoundType;
using Game::Util::GetReference;
using namespace testing_support;

// Plays sounds through the loaded game's SoundManager on a speaker of the test's own, then reads
// the outcome from three places: the speaker's clip, its play count and the log lines added since
// a remembered position. SetUp removes the GameOver rows from the sound table before Load, which
// gives the tests a type without a row. The log position is taken last in SetUp, so start-up lines
// do not count as new.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Edit("tables/sounds.json", [](nlohmann::json& j) {
            auto& list = j["soundDataList"];
            // erase returns the iterator after the removed row, so the loop steps forward itself
            // only when it keeps a row.
            for (auto it = list.begin(); it != list.end();)
                it = (*it)["Type"] == "GameOver" ? list.erase(it) : it + 1;
        });
        ASSERT_TRUE(game.Load());
        sound = GetReference::SoundManager();
        source = &game.Scene().CreateObject("Speaker").AddComponent<host::AudioSource>();
        logged = game.Scene().GetLog().Lines().size();
    }
    // Copies the lines from logged onwards and does not move logged, so a second call gives the
    // same lines again. A test that wants only the latest sound sets logged anew first.
    std::vector<std::string> NewLines() {
        const auto& l = game.Scene().GetLog().Lines();
        return {l.begin() + static_cast<long>(logged), l.end()};
    }
    TestGame game;
    Game::SoundManager* sound = nullptr;
    host::AudioSource* source = nullptr;
    size_t logged = 0;
};

TEST_F(SoundManagerTest, ASoundWithoutARowPlaysAndLogsNothing) {
    sound->PlaySoundWith(*source, SoundType::GameOver, false);
    EXPECT_TRUE(NewLines().empty());
    EXPECT_EQ(source->PlayCount(), 0);
    EXPECT_EQ(source->Clip(), "");
}

TEST_F(SoundManagerTest, TheFirstRowOfATypeWins) {
    // Content refuses repeated rows; the list itself still takes the first.
    sound->SetSoundDataList({{SoundType::Reload, "sfx/first.wav"}, {SoundType::Reload, "sfx/second.wav"}});
    sound->PlaySoundWith(*source, SoundType::Reload, false);
    EXPECT_EQ(source->Clip(), "sfx/first.wav");
    EXPECT_EQ(NewLines(), std::vector<std::string>{"Play Reload"});
}

TEST_F(SoundManagerTest, WithSoundOffTheClipIsSetButNeverPlayed) {
    sound->SetSoundOnOff(false);
    sound->PlaySoundWith(*source, SoundType::Reload, false);
    EXPECT_FALSE(source->Clip().empty());
    EXPECT_EQ(source->PlayCount(), 0);
    sound->SetSoundOnOff(true);
    // Switching sound back on does not make up for the sound that was held back.
    EXPECT_EQ(source->PlayCount(), 0);
    EXPECT_TRUE(NewLines().empty());
}

TEST_F(SoundManagerTest, TheSwitchPausesAndResumesTheMusicWithoutRestartingIt) {
    host::AudioSource* bg = sound->AudioSource();
    ASSERT_TRUE(bg->IsPlaying());
    ASSERT_TRUE(bg->Loop());
    // Taken before the switch is used: an unchanged count at the end shows that the music went on
    // from its pause and was not started by a new Play.
    int plays = bg->PlayCount();
    auto& audio = game.Scene().Service<host::AudioSystem>();
    sound->SetSoundOnOff(false);
    EXPECT_TRUE(audio.Paused());
    sound->SetSoundOnOff(true);
    EXPECT_FALSE(audio.Paused());
    EXPECT_EQ(bg->PlayCount(), plays);
    EXPECT_TRUE(sound->CheckSoundOnOff());
}

TEST_F(SoundManagerTest, DeathAndHitSoundsFollowTheEnemyAndTheKindOfHit) {
    // Boss3 and None have no death sound of their own here and fall back to that of Enemy1.
    struct Case {
        EnemyType enemy;
        const char* line;
    } deaths[] = {{EnemyType::Boss3, "Play Enemy1Dead"}, {EnemyType::Enemy4, "Play Enemy4Dead"},
                  {EnemyType::Enemy2, "Play Enemy2Dead"}, {EnemyType::Enemy1, "Play Enemy1Dead"},
                  {EnemyType::None, "Play Enemy1Dead"}};
    for (const Case& c : deaths) {
        logged = game.Scene().GetLog().Lines().size();
        sound->PlayDeadSound(*source, c.enemy, false);
        EXPECT_EQ(NewLines(), std::vector<std::string>{c.line}) << static_cast<int>(c.enemy);
    }
    // Dot and None share the plain Damage sound, while the other three kinds each have their own.
    struct Hit {
        DamageType type;
        const char* line;
    } hits[] = {{DamageType::Dot, "Play Damage"}, {DamageType::None, "Play Damage"},
                {DamageType::Critical, "Play CriticalDamage"}, {DamageType::Electric, "Play Electric"},
                {DamageType::InstantDeath, "Play InstantDeath"}};
    for (const Hit& h : hits) {
        // Moved on each turn, so that NewLines holds just the line of this hit.
        logged = game.Scene().GetLog().Lines().size();
        sound->PlayDamageSound(*source, h.type, false);
        EXPECT_EQ(NewLines(), std::vector<std::string>{h.line}) << static_cast<int>(h.type);
    }
}
