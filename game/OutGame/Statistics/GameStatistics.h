#pragma once
// What the player has done over every run: time played, kills, coins earned
// and spent, waves, absences and purchases, and the two series the statistics
// panel draws. Kept in "stats.json" beside the saves.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/Data/Enums.h"

namespace Game::OutGame {

struct GameStatistics {
    static constexpr int kFormatVersion = 1;
    // The coins-per-minute series covers the last hour of play.
    static constexpr int64_t kCoinMinutes = 60;
    // The wave series keeps at most this many points; when full, every other
    // one goes, so it spans the whole of play at a coarser step.
    static constexpr size_t kMaxWavePoints = 240;

    struct MinuteCoins {
        int64_t minute = 0;  // minutes of game time played, counted from 0
        double coins = 0.0;  // earned in play (kills and wave clears) in that minute
        bool operator==(const MinuteCoins&) const = default;
    };
    struct WavePoint {
        double seconds = 0.0;  // game time played when the wave started
        int wave = 0;          // as shown, from 1
        bool operator==(const WavePoint&) const = default;
    };

    double gameSeconds = 0.0;  // game time played, fast mode counting double
    double wallSeconds = 0.0;  // time the game ran, as the player's clock goes
    std::map<Data::EnemyType, int64_t> kills;  // killed in the fight, by type
    int64_t bossesKilled = 0;
    int64_t removedAtWaveClear = 0;  // still alive when their wave was cleared, paid all the same
    double coinsFromKills = 0.0;
    double coinsFromWaveClears = 0.0;
    double coinsFromOffline = 0.0;
    double coinsSpent = 0.0;
    int64_t gemsSpent = 0;
    int highestWave = 0;  // as shown, from 1; 0 before any wave
    int64_t wavesCleared = 0;
    int64_t wavesLost = 0;
    int64_t timesOffline = 0;  // starts after at least a whole minute away
    int64_t longestAbsenceMinutes = 0;
    std::map<Data::StatType, int64_t> statLevelsBought;
    std::map<Data::PerkType, int64_t> perkLevelsBought;
    std::vector<MinuteCoins> coinsPerMinute;  // oldest first, minutes without earnings left out
    std::vector<WavePoint> waveOverTime;      // oldest first

    bool operator==(const GameStatistics&) const = default;

    int64_t TotalKills() const;

    // One JSON object, every enemy, stat and perk listed (zeros included).
    // A non-empty `saveMark` names the save the file is written with.
    std::string ToJson(std::string_view saveMark = {}) const;
    // Keys left out keep their zero; a key present must hold a value the game
    // could have written (whole counts of 0 or more, finite amounts, known
    // names, series within their bounds). False with `error` naming the key;
    // `out` is only replaced on success.
    // `saveMark`, when given, gets the file's save mark (empty when it has none).
    static bool FromJson(const std::string& text, GameStatistics& out, std::string& error,
                         std::string* saveMark = nullptr);
};

}  // namespace Game::OutGame
