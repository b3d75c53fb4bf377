#include "game/OutGame/Statistics/StatisticsKeeper.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/OutGame/Save/CompanionFile.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/OutGame/ShopEvents.h"
#include "game/Util/Amount.h"
#include "host/scene/Scene.h"
#include "host/system/Files.h"

namespace Game::OutGame {

namespace {

// Enemy types above this one are bosses.
constexpr int kLastOrdinaryEnemy = static_cast<int>(Data::EnemyType::Enemy5);
constexpr double kSecondsPerMinute = 60.0;

// Stops at the largest int64_t instead of overflowing; comparing with max - by keeps the test
// itself in range, which needs `by` to be 0 or more.
void Increment(int64_t& n, int64_t by = 1) {
    n = n > std::numeric_limits<int64_t>::max() - by ? std::numeric_limits<int64_t>::max() : n + by;
}

}  // namespace

StatisticsKeeper::StatisticsKeeper(host::Scene& scene, host::Component* owner) : scene_(scene) {
    scene_.Service<GameTrace>().AddObserver(*this);
    if (!owner) return;
    scene_.Service<ShopEvents>().Purchased.AddListener(*owner, [this](const PurchaseReport& r) {
        if (r.result != PurchaseResult::Bought) return;
        if (r.perk)
            OnPerkBought(r.perkType, static_cast<int>(r.price));
        else
            OnStatBought(r.stat, r.price);
    });
}

StatisticsKeeper::~StatisticsKeeper() {
    if (auto* trace = scene_.TryService<GameTrace>()) trace->RemoveObserver(*this);
}

void StatisticsKeeper::Load(Save::SaveManager& saves) {
    GameStatistics read;
    std::string mark;
    const auto outcome = Save::CompanionFile::Read(saves, kFileName, "Statistics file", "counting from zero",
                                                   [&](const std::string& text, std::string& error) {
                                                       return GameStatistics::FromJson(text, read, error, &mark);
                                                   });
    // Written just before the save data, the file is one save ahead when the
    // run was killed between the two; its backup is then the one of this save.
    // A file without a mark (an older game's) is taken as it is.
    const std::string& saveMark = saves.LoadedSaveMark();
    const std::string file = saves.CompanionPath(kFileName);
    const bool fileAgrees = outcome == Save::CompanionFile::Outcome::Loaded && mark == saveMark;
    if (outcome == Save::CompanionFile::Outcome::Loaded && !mark.empty() && !saveMark.empty() && mark != saveMark) {
        const std::string backup = file + std::string(Save::SaveManager::kBackupSuffix);
        std::string text, error, backupMark;
        GameStatistics older;
        if (host::Files::Exists(backup) && Save::SaveManager::ReadSaveFile(backup, text, error) &&
            GameStatistics::FromJson(text, older, error, &backupMark) && backupMark == saveMark) {
            read = std::move(older);
            saves.Log("Statistics file " + file + " is of a save that never landed; loaded its backup " + backup +
                      ", which belongs to the save loaded");
        } else {
            saves.Log("Statistics file " + file + " belongs to another save than the one loaded, and so does " +
                      "its backup; kept the file");
        }
    }
    // From here on the file must be the one of the save loaded: the next save
    // keeps it as the backup, the statistics to fall back on should that save
    // be cut short. A missing, replaced or unmarked file is written so now.
    if (!saveMark.empty() && !fileAgrees && !file.empty() && saves.SavingEnabled()) {
        std::string error;
        if (!host::Files::WritePrivate(file, read.ToJson(saveMark), error))
            saves.Log("Statistics file " + file + " could not be written for the save loaded: " + error);
    }
    // Events of this run before the load (there are none in the game's own
    // start order) would be lost here; the file is what counts.
    stats_ = std::move(read);
    lastGameTime_ = scene_.Time();
    lastFrameTime_ = scene_.UnscaledTime();
    loaded_ = true;
}

void StatisticsKeeper::Returned(int64_t minutesAway, double offlineCoins) {
    if (minutesAway >= 1) {
        Increment(stats_.timesOffline);
        stats_.longestAbsenceMinutes = std::max(stats_.longestAbsenceMinutes, minutesAway);
    }
    if (offlineCoins > 0.0) stats_.coinsFromOffline = Util::Amount::Sum(stats_.coinsFromOffline, offlineCoins);
}

void StatisticsKeeper::Accrue() {
    // Neither clock of the scene goes back; the sums only grow.
    stats_.gameSeconds += std::max(0.0, scene_.Time() - lastGameTime_);
    stats_.wallSeconds += std::max(0.0, scene_.UnscaledTime() - lastFrameTime_);
    lastGameTime_ = scene_.Time();
    lastFrameTime_ = scene_.UnscaledTime();
}

// Includes the time not yet accrued without moving the marks, so events between two accruals still
// get the present second of play.
double StatisticsKeeper::PlayedGameSeconds() const {
    return stats_.gameSeconds + std::max(0.0, scene_.Time() - lastGameTime_);
}

const GameStatistics& StatisticsKeeper::Current() {
    Accrue();
    KeepLastHour();
    return stats_;
}

void StatisticsKeeper::OnWaveStarted(int wave) {
    const int shown = wave < std::numeric_limits<int>::max() ? wave + 1 : wave;
    stats_.highestWave = std::max(stats_.highestWave, shown);
    auto& points = stats_.waveOverTime;
    // A start at the wave already shown last (a restart of the game) adds nothing.
    if (!points.empty() && points.back().wave == shown) return;
    // At 240 points the even indices 0 to 238 are moved to the front, leaving 120, and the new
    // point becomes number 121. The first point survives each thinning.
    if (points.size() >= GameStatistics::kMaxWavePoints) {
        size_t kept = 0;
        for (size_t i = 0; i < points.size(); i += 2) points[kept++] = points[i];
        points.resize(kept);
    }
    points.push_back({PlayedGameSeconds(), shown});
}

void StatisticsKeeper::OnWaveCleared(int) { Increment(stats_.wavesCleared); }

void StatisticsKeeper::OnWaveLost(int) { Increment(stats_.wavesLost); }

void StatisticsKeeper::OnKilled(Data::EnemyType type, bool atWaveClear, double reward) {
    if (atWaveClear) {
        Increment(stats_.removedAtWaveClear);
        stats_.coinsFromWaveClears = Util::Amount::Sum(stats_.coinsFromWaveClears, reward);
    } else {
        Increment(stats_.kills[type]);
        if (static_cast<int>(type) > kLastOrdinaryEnemy) Increment(stats_.bossesKilled);
        stats_.coinsFromKills = Util::Amount::Sum(stats_.coinsFromKills, reward);
    }
    // The minute of play the coins came in, keeping the last hour of them.
    const int64_t minute = MinutePlayed();
    auto& series = stats_.coinsPerMinute;
    // One entry per minute: later coins of the same minute go into the last entry, which keeps the
    // rising order FromJson demands.
    if (series.empty() || series.back().minute < minute) series.push_back({minute, 0.0});
    series.back().coins = Util::Amount::Sum(series.back().coins, reward);
    KeepLastHour();
}

int64_t StatisticsKeeper::MinutePlayed() const {
    return static_cast<int64_t>(std::floor(PlayedGameSeconds() / kSecondsPerMinute));
}

void StatisticsKeeper::KeepLastHour() {
    auto& series = stats_.coinsPerMinute;
    // In minute 75 the oldest kept is 16, which leaves at most the 60 entries FromJson accepts.
    // With none recent enough, find_if gives the end and all are erased.
    const int64_t oldest = MinutePlayed() - GameStatistics::kCoinMinutes + 1;
    auto firstKept = std::find_if(series.begin(), series.end(), [&](const auto& m) { return m.minute >= oldest; });
    series.erase(series.begin(), firstKept);
}

void StatisticsKeeper::OnStatBought(Data::StatType type, double coins) {
    stats_.coinsSpent = Util::Amount::Sum(stats_.coinsSpent, coins);
    Increment(stats_.statLevelsBought[type]);
}

void StatisticsKeeper::OnPerkBought(Data::PerkType type, int gems) {
    Increment(stats_.gemsSpent, std::max(gems, 0));
    Increment(stats_.perkLevelsBought[type]);
}

std::optional<Save::TextMaker> StatisticsKeeper::TextForSave(std::string_view saveMark) {
    if (!loaded_) return std::nullopt;
    return [stats = Current(), mark = std::string(saveMark)] { return stats.ToJson(mark); };
}

}  // namespace Game::OutGame
