/*
 * Turns the running statistics into label texts and the points of two charts. Each label has a
 * key: KindOf and PlainValue serve the single numbers, TypeAfter the counts kept by type.
 * LoadFields checks the keys, Init joins the events and writes the stat and perk names, and
 * Refresh then rewrites values and charts on the toggle, on the timer or on a change of settings.
 * KnownFigure and FigureText have to accept the same keys, or a label that loads without an error
 * stays empty.
 */
#include "game/OutGame/UI/StatisticsPanel.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "game/Core/DataManager.h"
#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/Statistics/GameStatistics.h"
#include "game/OutGame/Statistics/StatisticsKeeper.h"
#include "game/Util/Coin.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"

namespace Game::OutGame::UI {

namespace {

using Util::GetReference;

// The dot belongs to the prefix, so the total "Kills" does not match it.
constexpr std::string_view kKillsOf = "Kills.";
constexpr std::string_view kStatLevels = "StatLevelsBought.";
constexpr std::string_view kPerkLevels = "PerkLevelsBought.";
constexpr std::string_view kBossKills = "BossKills";
constexpr double kSecondsPerMinute = 60.0;
constexpr int kBossKindsALine = 4;

enum class Kind { Seconds, Minutes, Count, Coins, None };

struct Plain {
    std::string_view key;
    Kind kind;
};

// The figures that are one number of the statistics.
Kind KindOf(std::string_view key) {
    // A key added here needs its branch in PlainValue too, or it shows as 0.
    static constexpr Plain kPlain[] = {
        {"GameSeconds", Kind::Seconds},        {"WallSeconds", Kind::Seconds},
        {"Kills", Kind::Count},                {"BossesKilled", Kind::Count},
        {"RemovedAtWaveClear", Kind::Count},   {"CoinsFromKills", Kind::Coins},
        {"CoinsFromWaveClears", Kind::Coins},  {"CoinsFromOffline", Kind::Coins},
        {"CoinsSpent", Kind::Coins},           {"GemsSpent", Kind::Count},
        {"HighestWave", Kind::Count},          {"WavesCleared", Kind::Count},
        {"WavesLost", Kind::Count},            {"TimesOffline", Kind::Count},
        {"LongestAbsenceMinutes", Kind::Minutes},
    };
    for (const Plain& p : kPlain)
        if (p.key == key) return p.kind;
    return Kind::None;
}

// Counts pass through double, which holds whole numbers exactly up to 2^53, and FigureText casts
// them back.
double PlainValue(const GameStatistics& s, std::string_view key) {
    if (key == "GameSeconds") return s.gameSeconds;
    if (key == "WallSeconds") return s.wallSeconds;
    if (key == "Kills") return static_cast<double>(s.TotalKills());
    if (key == "BossesKilled") return static_cast<double>(s.bossesKilled);
    if (key == "RemovedAtWaveClear") return static_cast<double>(s.removedAtWaveClear);
    if (key == "CoinsFromKills") return s.coinsFromKills;
    if (key == "CoinsFromWaveClears") return s.coinsFromWaveClears;
    if (key == "CoinsFromOffline") return s.coinsFromOffline;
    if (key == "CoinsSpent") return s.coinsSpent;
    if (key == "GemsSpent") return static_cast<double>(s.gemsSpent);
    if (key == "HighestWave") return s.highestWave;
    if (key == "WavesCleared") return static_cast<double>(s.wavesCleared);
    if (key == "WavesLost") return static_cast<double>(s.wavesLost);
    if (key == "TimesOffline") return static_cast<double>(s.timesOffline);
    if (key == "LongestAbsenceMinutes") return static_cast<double>(s.longestAbsenceMinutes);
    return 0.0;
}

// A type without an entry counts as 0. The lookup uses find because operator[] would insert and
// cannot be called on a const map.
template <class E>
int64_t CountIn(const std::map<E, int64_t>& counts, E type) {
    auto it = counts.find(type);
    return it == counts.end() ? 0 : it->second;
}

// Rests on the order of the enum: Boss1 and whatever has a higher value is a boss, so an ordinary
// enemy added after it would be listed among them.
bool IsBoss(Data::EnemyType t) { return static_cast<int>(t) >= static_cast<int>(Data::EnemyType::Boss1); }

// The type a "Prefix.Name" key names; false when it names none.
template <class E>
bool TypeAfter(std::string_view key, std::string_view prefix, E& out) {
    // The prefix test must come first: on a key shorter than the prefix, the second substr would
    // throw.
    return key.substr(0, prefix.size()) == prefix && Data::TryParse(key.substr(prefix.size()), out);
}

}  // namespace

// initDone and sinceRefresh are left at their defaults, so a copy of a panel already set up can
// still run its own Init and join the events itself.
StatisticsPanel::StatisticsPanel(const StatisticsPanel& o)
    : ComponentOf(o),
      closeButton(o.closeButton),
      coinsChart(o.coinsChart),
      coinsTop(o.coinsTop),
      waveChart(o.waveChart),
      waveTop(o.waveTop),
      waveSpan(o.waveSpan),
      figures(o.figures) {}

std::string StatisticsPanel::Count(int64_t n) {
    const std::string digits = std::to_string(n);
    const size_t first = n < 0 ? 1 : 0;  // after a minus sign
    std::string out = digits.substr(0, first);
    for (size_t i = first; i < digits.size(); ++i) {
        // A comma goes in when the digits left, this one included, are a multiple of three: 12345
        // gets it at index 2, with three left. The first test keeps a comma from leading, as in
        // 123 or -123.
        if (i > first && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string StatisticsPanel::Duration(double seconds) {
    // Written as a negation so that NaN, which fails the comparison, is caught too. Infinity has
    // to stop here because it cannot be cast to an integer.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) return "0 s";
    // Fractions are cut, not rounded, here and in the larger units: 3725.9 becomes 3725, which is
    // 1 h and 125 / 60 = 2 min, so "1 h 02 min".
    const auto s = static_cast<int64_t>(seconds);
    char buf[64];
    if (s < 60)
        std::snprintf(buf, sizeof buf, "%lld s", static_cast<long long>(s));
    else if (s < 3600)
        std::snprintf(buf, sizeof buf, "%lld min", static_cast<long long>(s / 60));
    else if (s < 86400)
        std::snprintf(buf, sizeof buf, "%lld h %02lld min", static_cast<long long>(s / 3600),
                      static_cast<long long>(s % 3600 / 60));
    else
        std::snprintf(buf, sizeof buf, "%lld d %02lld h", static_cast<long long>(s / 86400),
                      static_cast<long long>(s % 86400 / 3600));
    return buf;
}

bool StatisticsPanel::KnownFigure(std::string_view key) {
    Data::EnemyType enemy{};
    Data::StatType stat{};
    Data::PerkType perk{};
    return KindOf(key) != Kind::None || key == kBossKills || TypeAfter(key, kKillsOf, enemy) ||
           TypeAfter(key, kStatLevels, stat) || TypeAfter(key, kPerkLevels, perk);
}

std::string StatisticsPanel::FigureText(const GameStatistics& s, std::string_view key) {
    switch (KindOf(key)) {
        case Kind::Seconds: return Duration(PlainValue(s, key));
        // Ninety minutes become 5400 seconds and read "1 h 30 min".
        case Kind::Minutes: return Duration(PlainValue(s, key) * kSecondsPerMinute);
        case Kind::Count: return Count(static_cast<int64_t>(PlainValue(s, key)));
        case Kind::Coins: return Util::Coin::CurrencyToString(PlainValue(s, key));
        case Kind::None: break;
    }
    Data::EnemyType enemy{};
    Data::StatType stat{};
    Data::PerkType perk{};
    if (TypeAfter(key, kKillsOf, enemy)) return Count(CountIn(s.kills, enemy));
    if (TypeAfter(key, kStatLevels, stat)) return Count(CountIn(s.statLevelsBought, stat));
    if (TypeAfter(key, kPerkLevels, perk)) return Count(CountIn(s.perkLevelsBought, perk));
    if (key == kBossKills) {
        // Four kinds a line: ten take three.
        std::string out;
        int listed = 0;
        // The map is ordered by type, so bosses appear in enum order whatever order they were
        // killed in.
        for (const auto& [type, n] : s.kills) {
            if (!IsBoss(type) || n <= 0) continue;
            // The separator goes before an entry, so none trails: a line break ahead of the fifth
            // and the ninth, a comma otherwise.
            if (listed > 0) out += listed % kBossKindsALine == 0 ? "\n" : ", ";
            out += Data::NameOf(type) + " x" + Count(n);
            ++listed;
        }
        return listed == 0 ? "none yet" : out;
    }
    return {};
}

void StatisticsPanel::Init() {
    // A second run would add all the listeners again.
    if (initDone) return;
    initDone = true;
    if (auto* events = GetReference::OutGameEvents())
        events->ToggleStatistics.AddListener(*this, [this](bool on) {
            Object().SetActive(on);
            // Replaces the texts left from before without waiting for the timer.
            if (on) Refresh();
        });
    if (host::UIButton* b = closeButton.Get())
        b->OnClick().AddListener(*this, [] {
            // Closing goes through the event instead of hiding the object here, so other listeners
            // of the toggle hear of it.
            if (auto* e = GetReference::OutGameEvents()) e->ToggleStatistics.Invoke(false);
        });
    // Amounts follow the notation.
    if (SettingsStore* settings = GetReference::Settings())
        settings->OnChanged().AddListener(*this, [this] {
            // A hidden panel can skip this, as opening it refreshes anyway.
            if (Shown()) Refresh();
        });
    // The stat and perk names come from the tables.
    if (const DataManager* data = GetReference::DataManager())
        for (Figure& f : figures) {
            host::UILabel* name = f.name.Get();
            Data::StatType stat{};
            Data::PerkType perk{};
            if (name && TypeAfter(std::string_view(f.key), kStatLevels, stat)) name->SetText(data->GetNameOf(stat));
            if (name && TypeAfter(std::string_view(f.key), kPerkLevels, perk)) name->SetText(data->GetNameOf(perk));
        }
    Refresh();
}

bool StatisticsPanel::Shown() const { return Object().ActiveSelf(); }

void StatisticsPanel::Update(float) {
    // Unscaled time keeps the pace when the game's time scale changes, which is why the step's own
    // time is ignored.
    sinceRefresh += GetScene().UnscaledDeltaTime();
    if (sinceRefresh >= kRefreshSeconds) Refresh();
}

void StatisticsPanel::Refresh() {
    // Reset before the keeper is looked up, so a missing one is tried again after the interval and
    // not at every step. A refresh from elsewhere restarts the interval too.
    sinceRefresh = 0.f;
    StatisticsKeeper* keeper = GetReference::Statistics();
    if (!keeper) return;
    const GameStatistics& stats = keeper->Current();
    for (const Figure& f : figures)
        if (host::UILabel* l = f.value.Get()) l->SetText(FigureText(stats, f.key));
    FillCharts(stats);
}

void StatisticsPanel::FillCharts(const GameStatistics& stats) {
    const auto nowMinute = static_cast<int64_t>(std::floor(stats.gameSeconds / kSecondsPerMinute));
    if (host::ChartRenderer* chart = coinsChart.Get()) {
        // A bar a minute, the newest at 0, the oldest an hour back.
        std::vector<host::Vec2> bars;
        for (const GameStatistics::MinuteCoins& m : stats.coinsPerMinute)
            if (m.minute > nowMinute - kChartMinutes && m.minute <= nowMinute)
                bars.push_back({static_cast<float>(m.minute - nowMinute), static_cast<float>(m.coins)});
        // Runs from -59.5 to 0.5, half a minute beyond the first and last bar positions.
        chart->SetXRange(-kChartMinutes + 0.5f, 0.5f);
        chart->SetPoints(std::move(bars));
        // Read after SetPoints, so the label is taken from the chart with its new points.
        if (host::UILabel* l = coinsTop.Get()) l->SetText(Util::Coin::CurrencyToString(chart->YTop()) + " / min");
    }
    if (host::ChartRenderer* chart = waveChart.Get()) {
        // Minutes played across; the last wave holds until now.
        std::vector<host::Vec2> steps;
        for (const GameStatistics::WavePoint& p : stats.waveOverTime)
            steps.push_back({static_cast<float>(p.seconds / kSecondsPerMinute), static_cast<float>(p.wave)});
        const float now = static_cast<float>(stats.gameSeconds / kSecondsPerMinute);
        // With the last point at minute 5 on wave 3 and 8 minutes played, (8, 3) is added. The
        // empty test guards back().
        if (!steps.empty() && now > steps.back().x) steps.push_back({now, steps.back().y});
        // At least a minute wide, so that a game just begun does not give a range from 0 to 0.
        chart->SetXRange(0.f, std::max(now, 1.f));
        chart->SetPoints(std::move(steps));
        if (host::UILabel* l = waveTop.Get())
            l->SetText(Count(static_cast<int64_t>(chart->YTop())));
        if (host::UILabel* l = waveSpan.Get()) l->SetText(Duration(stats.gameSeconds));
    }
}

void StatisticsPanel::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("closeButton", closeButton);
    in.Component("coinsChart", coinsChart, Need::Required);
    in.Component("coinsTop", coinsTop);
    in.Component("waveChart", waveChart, Need::Required);
    in.Component("waveTop", waveTop);
    in.Component("waveSpan", waveSpan);
    in.Records(
        "figures",
        [this](host::FieldReader& r, size_t) {
            // Added before its key is checked, so a record with an unknown key reports an error
            // and still leaves its figure in the list.
            Figure& f = figures.emplace_back();
            if (r.String("figure", f.key, Need::Required) && !KnownFigure(f.key))
                r.Error("figure", "there is no figure '" + f.key + "' in the statistics");
            r.Component("value", f.value, Need::Required);
            r.Component("name", f.name);
        },
        Need::Required);
}

void StatisticsPanel::VisitRefs(host::RefVisitor& v) {
    v(closeButton);
    v(coinsChart);
    v(coinsTop);
    v(waveChart);
    v(waveTop);
    v(waveSpan);
    // The figures hold references of their own, so one added to Figure has to be visited here as
    // well.
    for (Figure& f : figures) {
        v(f.value);
        v(f.name);
    }
}

}  // namespace Game::OutGame::UI
