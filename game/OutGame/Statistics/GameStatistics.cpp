/*
 * Turns the statistics into JSON text and back. Writing puts the members down in a fixed order,
 * with the counts by type spelled out by member name. Reading parses into a local object and
 * checks each known key by type and range, then the two series for length and order; the first
 * failure ends it with its own message. The caller's object and save mark are replaced only after
 * the last check, so a bad file leaves both as they were.
 */
#include "game/OutGame/Statistics/GameStatistics.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/OutGame/Save/JsonReading.h"
#include "game/OutGame/Save/SaveMark.h"

namespace Game::OutGame {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

using Save::Fail;
using Save::Quoted;

// A number with a fraction part, even 3.0, is no integer to the JSON library and is refused.
bool Count(const json& v, int64_t& out) {
    if (!v.is_number_integer()) return false;
    // The parser keeps whole numbers without a minus sign as unsigned. One above the int64_t range
    // must be refused here, since the conversion would turn it into a negative count.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(v.get<uint64_t>());
        return true;
    }
    // `out` is written before the sign is tested, so a caller must not use it after a false.
    out = v.get<int64_t>();
    return out >= 0;
}

// Whole numbers pass too: 5 reads as 5.0.
bool Amount(const json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return std::isfinite(out) && out >= 0.0;
}

// Reads `key` of `j` with `read` when it is there; a key left out keeps its zero.
template <class T, class Read>
bool Optional(const json& j, std::string_view key, T& out, Read read, std::string_view what, std::string& error) {
    auto it = j.find(key);
    // Only a missing key is excused; a key that is there with null goes to `read` and fails.
    if (it == j.end()) return true;
    if (!read(*it, out)) return Fail(error, Quoted(key) + " must be " + std::string(what));
    return true;
}

// An object of counts by member name: every name must be one of the enumeration's.
template <class E>
bool CountsByName(const json& j, std::string_view key, std::map<E, int64_t>& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_object()) return Fail(error, Quoted(key) + " must be an object of counts by name");
    for (auto& [name, value] : it->items()) {
        E type{};
        // The member with value 0 is None, which CountsJson leaves out, so its name is refused
        // even though it parses.
        if (!Data::TryParse(name, type) || static_cast<int>(type) == 0)
            return Fail(error, Quoted(key) + " names " + Quoted(name) + ", which is no " +
                                   std::string(Data::EnumTypeName(E{})));
        int64_t n = 0;
        if (!Count(value, n))
            return Fail(error, Quoted(key) + "." + name + " must be a whole number of 0 or more");
        // Zeros are checked but not stored. CountsJson writes a zero for each type that has no
        // entry, and storing those would make statistics read back differ from the ones written,
        // as operator== compares the map entries.
        if (n > 0) out[type] = n;
    }
    return true;
}

// Goes through the enumeration, not the map, so the order of the names does not depend on what was
// counted. With 3 kills of Enemy5 alone, that name gets 3 and the other enemies 0.
template <class E>
ordered_json CountsJson(const std::map<E, int64_t>& counts) {
    ordered_json j = ordered_json::object();
    for (const auto& entry : Data::EnumEntries(E{})) {
        if (static_cast<int>(entry.value) == 0) continue;  // None
        auto it = counts.find(entry.value);
        j[std::string(entry.name)] = it == counts.end() ? 0 : it->second;
    }
    return j;
}

}  // namespace

// Bosses are already among `kills`, so adding bossesKilled would count them twice. Enemies removed
// at a wave clear are kept apart and not included.
int64_t GameStatistics::TotalKills() const {
    int64_t n = 0;
    for (const auto& [type, count] : kills) n += count;
    return n;
}

std::string GameStatistics::ToJson(std::string_view saveMark) const {
    // The ordered kind keeps the keys as inserted; plain json would sort them by name.
    ordered_json j;
    j["Version"] = kFormatVersion;
    // With no mark the key is left out altogether, and FromJson gives such a file an empty mark.
    if (!saveMark.empty()) j[std::string(Save::SaveMark::kKey)] = saveMark;
    j["GameSeconds"] = gameSeconds;
    j["WallSeconds"] = wallSeconds;
    j["Kills"] = CountsJson(kills);
    j["BossesKilled"] = bossesKilled;
    j["RemovedAtWaveClear"] = removedAtWaveClear;
    j["CoinsFromKills"] = coinsFromKills;
    j["CoinsFromWaveClears"] = coinsFromWaveClears;
    j["CoinsFromOffline"] = coinsFromOffline;
    j["CoinsSpent"] = coinsSpent;
    j["GemsSpent"] = gemsSpent;
    j["HighestWave"] = highestWave;
    j["WavesCleared"] = wavesCleared;
    j["WavesLost"] = wavesLost;
    j["TimesOffline"] = timesOffline;
    j["LongestAbsenceMinutes"] = longestAbsenceMinutes;
    j["StatLevelsBought"] = CountsJson(statLevelsBought);
    j["PerkLevelsBought"] = CountsJson(perkLevelsBought);
    ordered_json minutes = ordered_json::array();
    for (const MinuteCoins& m : coinsPerMinute) minutes.push_back({{"Minute", m.minute}, {"Coins", m.coins}});
    j["CoinsPerMinute"] = std::move(minutes);
    ordered_json waves = ordered_json::array();
    for (const WavePoint& p : waveOverTime) waves.push_back({{"Seconds", p.seconds}, {"Wave", p.wave}});
    j["WaveOverTime"] = std::move(waves);
    return j.dump(2) + "\n";
}

bool GameStatistics::FromJson(const std::string& text, GameStatistics& out, std::string& error,
                              std::string* saveMark) {
    json j;
    if (!Save::ParseObject(text, j, error)) return false;
    GameStatistics s;
    // Starts at the current version, so a file without the key passes the test below.
    int64_t version = kFormatVersion;
    // Read in 64 bits because Count fills an int64_t, then held against the int range before it is
    // narrowed.
    int64_t highest = 0;
    constexpr std::string_view count = "a whole number of 0 or more";
    constexpr std::string_view amount = "a number of 0 or more";
    // The && chain stops at the first failure, so `error` keeps the message of that key. Range
    // tests join in as `condition || Fail(...)`, which sets the message and yields false.
    const bool ok =
        Optional(j, "Version", version, Count, "a whole number of 1 or more", error) &&
        (version >= 1 || Fail(error, "\"Version\" must be a whole number of 1 or more")) &&
        Optional(j, "GameSeconds", s.gameSeconds, Amount, amount, error) &&
        Optional(j, "WallSeconds", s.wallSeconds, Amount, amount, error) &&
        CountsByName(j, "Kills", s.kills, error) &&
        Optional(j, "BossesKilled", s.bossesKilled, Count, count, error) &&
        Optional(j, "RemovedAtWaveClear", s.removedAtWaveClear, Count, count, error) &&
        Optional(j, "CoinsFromKills", s.coinsFromKills, Amount, amount, error) &&
        Optional(j, "CoinsFromWaveClears", s.coinsFromWaveClears, Amount, amount, error) &&
        Optional(j, "CoinsFromOffline", s.coinsFromOffline, Amount, amount, error) &&
        Optional(j, "CoinsSpent", s.coinsSpent, Amount, amount, error) &&
        Optional(j, "GemsSpent", s.gemsSpent, Count, count, error) &&
        Optional(j, "HighestWave", highest, Count, count, error) &&
        (highest <= std::numeric_limits<int>::max() || Fail(error, "\"HighestWave\" is out of range")) &&
        Optional(j, "WavesCleared", s.wavesCleared, Count, count, error) &&
        Optional(j, "WavesLost", s.wavesLost, Count, count, error) &&
        Optional(j, "TimesOffline", s.timesOffline, Count, count, error) &&
        Optional(j, "LongestAbsenceMinutes", s.longestAbsenceMinutes, Count, count, error) &&
        CountsByName(j, "StatLevelsBought", s.statLevelsBought, error) &&
        CountsByName(j, "PerkLevelsBought", s.perkLevelsBought, error);
    if (!ok) return false;
    // Must stay behind the `ok` test, which has bounded the value to what an int holds.
    s.highestWave = static_cast<int>(highest);

    if (auto it = j.find("CoinsPerMinute"); it != j.end()) {
        const std::string where = "\"CoinsPerMinute\"";
        if (!it->is_array() || it->size() > static_cast<size_t>(kCoinMinutes))
            return Fail(error, where + " must be a list of at most " + std::to_string(kCoinMinutes) + " minutes");
        for (const json& m : *it) {
            MinuteCoins mc;
            // The order matters: `contains` is asked only of an object, and the const [] only for
            // a key known to be there, since it has no defined result for a missing one.
            if (!m.is_object() || !m.contains("Minute") || !m.contains("Coins") || !Count(m["Minute"], mc.minute) ||
                !Amount(m["Coins"], mc.coins))
                return Fail(error, where + " holds an entry that is not {\"Minute\": whole, \"Coins\": amount}");
            // Strictly rising: 3 then 7 passes, as minutes without earnings are left out, but 3
            // then 3 fails, because one minute's coins belong in one entry.
            if (!s.coinsPerMinute.empty() && mc.minute <= s.coinsPerMinute.back().minute)
                return Fail(error, where + " must list its minutes in rising order");
            s.coinsPerMinute.push_back(mc);
        }
    }
    if (auto it = j.find("WaveOverTime"); it != j.end()) {
        const std::string where = "\"WaveOverTime\"";
        if (!it->is_array() || it->size() > kMaxWavePoints)
            return Fail(error, where + " must be a list of at most " + std::to_string(kMaxWavePoints) + " points");
        for (const json& p : *it) {
            WavePoint wp;
            int64_t wave = 0;
            // The wave is read wide and bounded in the same condition, so the cast below keeps its
            // value.
            if (!p.is_object() || !p.contains("Seconds") || !p.contains("Wave") || !Amount(p["Seconds"], wp.seconds) ||
                !Count(p["Wave"], wave) || wave > std::numeric_limits<int>::max())
                return Fail(error, where + " holds an entry that is not {\"Seconds\": amount, \"Wave\": whole}");
            wp.wave = static_cast<int>(wave);
            // Equal times pass here, unlike equal minutes above: 12.5 then 12.5 is accepted, 12.5
            // then 12.0 is not.
            if (!s.waveOverTime.empty() && wp.seconds < s.waveOverTime.back().seconds)
                return Fail(error, where + " must list its points in time order");
            s.waveOverTime.push_back(wp);
        }
    }
    // Held in a local until the end, because a mark of the wrong type still fails the whole file.
    std::string mark;
    if (auto it = j.find(Save::SaveMark::kKey); it != j.end()) {
        if (!it->is_string()) return Fail(error, Quoted(Save::SaveMark::kKey) + " must be a text");
        mark = it->get<std::string>();
    }
    out = std::move(s);
    if (saveMark) *saveMark = std::move(mark);
    return true;
}

}  // namespace Game::OutGame
