#pragma once
// The statistics panel: every figure of the statistics, each on a label of
// its own, and two charts, the coins earned in each minute of the last hour
// of play and the wave reached over the time played. Shown and hidden by the
// statistics toggle; while shown it reads the statistics afresh every
// second, and at once when the notation of amounts changes.
#include <deque>
#include <string>

#include "game/Data/Enums.h"
#include "host/draw/ChartRenderer.h"
#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/ui/UIButton.h"
#include "host/ui/UILabel.h"

namespace Game::OutGame {
struct GameStatistics;
}

namespace Game::OutGame::UI {

class StatisticsPanel : public host::ComponentOf<StatisticsPanel> {
public:
    static constexpr std::string_view kTypeName = "StatisticsPanel";
    // Seconds of real time between two readings while shown.
    static constexpr float kRefreshSeconds = 1.f;
    // The coins chart's span: the last hour, a bar a minute.
    static constexpr int kChartMinutes = 60;

    // One figure of the statistics on a label, by its key in the statistics
    // file ("WavesLost", "Kills.Enemy2", "PerkLevelsBought.Stun"; "Kills"
    // alone is the total, "BossKills" the bosses killed by type).
    struct Figure {
        std::string key;
        host::Ref<host::UILabel> value;
        // The stat's or perk's name from the tables, for a level figure that has one.
        host::Ref<host::UILabel> name;
    };

    StatisticsPanel() { WantsStep(); }
    StatisticsPanel(const StatisticsPanel& o);

    void Init();
    bool Shown() const;
    // Reads the statistics and fills every label and both charts.
    void Refresh();

    // The text of a figure as the panel writes it; empty for an unknown key.
    static std::string FigureText(const GameStatistics& stats, std::string_view key);
    static bool KnownFigure(std::string_view key);
    // "42 s", "12 min", "1 h 02 min", "2 d 03 h".
    static std::string Duration(double seconds);
    // Whole numbers with a comma every three digits: 12,345.
    static std::string Count(int64_t n);

    const std::deque<Figure>& Figures() const { return figures; }
    host::ChartRenderer* CoinsChart() const { return coinsChart.Get(); }
    host::ChartRenderer* WaveChart() const { return waveChart.Get(); }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Update(float dt) override;

private:
    void FillCharts(const GameStatistics& stats);

    host::Ref<host::UIButton> closeButton;
    host::Ref<host::ChartRenderer> coinsChart;
    host::Ref<host::UILabel> coinsTop;
    host::Ref<host::ChartRenderer> waveChart;
    host::Ref<host::UILabel> waveTop;
    host::Ref<host::UILabel> waveSpan;
    // A deque: the loader fills each figure's references where it stands.
    std::deque<Figure> figures;
    float sinceRefresh = 0.f;
    bool initDone = false;
};

}  // namespace Game::OutGame::UI
