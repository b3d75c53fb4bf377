#pragma once
// Keeps the statistics of the running game: listens to the fight's events
// through the trace hooks (kills, waves) and to the shops' purchases, is told
// of the offline reward at start, and hands "stats.json" to the save writer with every save,
// so that the statistics are as durable as the save and as new as it.
#include <optional>
#include <string>
#include <string_view>

#include "game/Core/GameTrace.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/OutGame/Statistics/GameStatistics.h"

namespace host {
class Component;
class Scene;
}

namespace Game::OutGame {

class StatisticsKeeper : public GameTrace::Observer, public Save::SaveCompanion {
public:
    static constexpr std::string_view kFileName = "stats.json";

    // Hears the shops' purchases while `owner` (the out-game root that holds
    // it) exists; without an owner only what it is told directly.
    explicit StatisticsKeeper(host::Scene& scene, host::Component* owner = nullptr);
    ~StatisticsKeeper() override;
    StatisticsKeeper(const StatisticsKeeper&) = delete;
    StatisticsKeeper& operator=(const StatisticsKeeper&) = delete;

    // Reads the file beside the saves, or starts from zero.
    void Load(Save::SaveManager& saves);
    // The start after an absence: `minutesAway` whole minutes since the last
    // save (uncapped), and the coins the offline reward paid.
    void Returned(int64_t minutesAway, double offlineCoins);

    // The statistics with the time played brought up to this moment.
    const GameStatistics& Current();
    bool IsLoaded() const { return loaded_; }

    void OnWaveStarted(int wave) override;
    void OnWaveCleared(int wave) override;
    void OnWaveLost(int wave) override;
    void OnKilled(Data::EnemyType type, bool atWaveClear, double reward) override;
    // A level bought, with what it cost in full.
    void OnStatBought(Data::StatType type, double coins);
    void OnPerkBought(Data::PerkType type, int gems);

    std::string_view FileName() const override { return kFileName; }
    std::optional<Save::TextMaker> TextForSave(std::string_view saveMark) override;

private:
    // Adds the game and frame time since the last call.
    void Accrue();
    double PlayedGameSeconds() const;
    int64_t MinutePlayed() const;
    // Drops the minutes of coins older than the last hour of play.
    void KeepLastHour();

    host::Scene& scene_;
    GameStatistics stats_;
    double lastGameTime_ = 0.0;
    double lastFrameTime_ = 0.0;
    bool loaded_ = false;
};

}  // namespace Game::OutGame
