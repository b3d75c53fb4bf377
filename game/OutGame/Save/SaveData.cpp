/*
 * Holds the save data between the live game state and its JSON text. Values come in from the
 * game's variables, from a new game's defaults or from a parsed file, and go out as one line of
 * JSON. Reading checks presence and type but not range; RepairValues is the separate step that
 * brings out-of-range numbers and repeated perks back to what a game can hold. Types and Levels
 * are parallel lists, and the code that fills or trims them keeps them the same length.
 */
#include "game/OutGame/Save/SaveData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/Data/StatRegistry.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/JsonReading.h"
#include "host/system/NumberText.h"

namespace Game::OutGame::Save {

using Data::PerkType;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// JSON has no infinity or NaN; written as they are they would come back as
// null and the whole save would be unreadable, so keep the nearest number.
double WritableCoin(double coin) {
    // NaN has no nearest number; 0 is also what RepairValues makes of it.
    if (std::isnan(coin)) return 0.0;
    if (std::isinf(coin))
        return coin > 0 ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest();
    return coin;
}

// The shortest text that reads back as the same number, for log lines.
std::string NumberText(double v) {
    return host::NumberText::Shortest(v);
}

// A 32-bit integer. A whole number written with a point (3.0) is accepted too:
// it means the same value, and refusing it would throw the save away.
bool ToInt(const json& v, int& out) {
    if (v.is_number_integer()) {
        // The JSON library also counts unsigned numbers as integers. They are compared unsigned,
        // because 18446744073709551615 read as int64_t would turn into -1 and pass the range test
        // below.
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(v.get<uint64_t>());
            return true;
        }
        int64_t n = v.get<int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(n);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The range is tested on the double, before the cast, since converting a value outside
        // int's range is undefined. 3.0 gives 3, while 3.5 is refused.
        if (!std::isfinite(d) || d != std::trunc(d) || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

// The pointer returned points into `obj` and is good only while `obj` lives unchanged. `where`
// goes before the key in messages, as in: "Stat": "MaxHealthLevel" is missing.
const json* Member(const json& obj, std::string_view key, std::string& error, std::string_view where) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        error = std::string(where) + Quoted(key) + " is missing";
        return nullptr;
    }
    return &*it;
}

bool ReadInt(const json& obj, std::string_view key, int& out, std::string& error,
             std::string_view where = "") {
    const json* v = Member(obj, key, error, where);
    if (!v) return false;
    if (!ToInt(*v, out))
        return Fail(error, std::string(where) + Quoted(key) + " is not a 32-bit whole number");
    return true;
}

bool ReadIntList(const json& obj, std::string_view key, std::vector<int>& out, std::string& error,
                 std::string_view where = "") {
    const json* v = Member(obj, key, error, where);
    if (!v) return false;
    if (!v->is_array()) return Fail(error, std::string(where) + Quoted(key) + " is not a list");
    // A bad entry further on leaves `out` partly filled, so callers pass a list they throw away on
    // failure.
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) {
        int n = 0;
        if (!ToInt((*v)[i], n))
            return Fail(error, std::string(where) + Quoted(key) + "[" + std::to_string(i) +
                                   "] is not a 32-bit whole number");
        out.push_back(n);
    }
    return true;
}

std::vector<PerkType> ToPerkTypes(const std::vector<int>& numbers) {
    std::vector<PerkType> out;
    out.reserve(numbers.size());
    // Unknown numbers are kept as they are: a later version may know them.
    for (int n : numbers) out.push_back(static_cast<PerkType>(n));
    return out;
}

ordered_json PerkNumbers(const std::vector<PerkType>& types) {
    ordered_json a = ordered_json::array();
    for (PerkType t : types) a.push_back(static_cast<int>(t));
    return a;
}

}  // namespace

void SaveData::Init(const OutGameVariables& vars, host::DateTime::Civil localNow) {
    SoundOn = vars.SoundOn;
    Coin = vars.Coin;
    Gem = vars.Gem;
    WaveNum = vars.WaveNum;
    ClearedWave = vars.ClearedWave;
    Stat = vars.Stat;
    DictToList(vars.CurrentPerks);
    // Kept in memory only: ToJson does not write it, and FromJson leaves it at its default.
    SaveTime = localNow;
}

// A repeated perk keeps its first position and takes its last level: (A,1), (B,2), (A,3) gives
// Types A, B and Levels 3, 2.
void SaveData::DictToList(const std::vector<std::pair<PerkType, int>>& perks) {
    Types.clear();
    Levels.clear();
    for (const auto& [type, level] : perks) {
        auto at = std::find(Types.begin(), Types.end(), type);
        if (at != Types.end()) {
            Levels[static_cast<size_t>(at - Types.begin())] = level;
        } else {
            Types.push_back(type);
            Levels.push_back(level);
        }
    }
}

void SaveData::MakeNewSave(const std::vector<PerkType>& unlockedPerks, host::DateTime::Civil localNow) {
    SoundOn = true;
    Coin = kStartCoin;
    Gem = kStartGem;
    WaveNum = 0;
    ClearedWave = 0;
    Stat = Ingame::Player::PlayerStatLevel{};
    Stat.Init();
    Stat.PerkTypes.clear();
    Types = unlockedPerks;
    // Sized from Types, as FromJson refuses a save whose two lists differ in length.
    Levels.assign(Types.size(), 0);
    SaveTime = localNow;
}

std::string SaveData::ToJson() const {
    ordered_json stat;
    stat["MaxHealthLevel"] = Stat.MaxHealthLevel;
    // The registry's names are the JSON keys, so renaming a stat there makes existing saves lose
    // that key. MaxHealthLevel is not covered by this loop and is handled by hand here, in
    // FromJson and in RepairValues.
    for (const Data::StatKind& kind : Data::StatRegistry::All()) stat[std::string(kind.name)] = Stat.LevelOf(kind.type);
    stat["PerkTypes"] = PerkNumbers(Stat.PerkTypes);

    ordered_json j;
    j["SoundOn"] = SoundOn;
    j["Coin"] = WritableCoin(Coin);
    j["Gem"] = Gem;
    j["WaveNum"] = WaveNum;
    j["ClearedWave"] = ClearedWave;
    j["Stat"] = std::move(stat);
    j["Types"] = PerkNumbers(Types);
    j["Levels"] = Levels;
    return j.dump();
}

// Everything is read into `d` and moved to `out` at the end, so a refused text changes nothing.
// Numbers are not checked for range: a Coin of -1 loads, and it is up to the caller to run
// RepairValues.
bool SaveData::FromJson(const std::string& text, SaveData& out, std::string& error) {
    json j;
    if (!ParseObject(text, j, error)) return false;

    SaveData d;
    const json* sound = Member(j, "SoundOn", error, "");
    if (!sound) return false;
    if (!sound->is_boolean()) return Fail(error, "\"SoundOn\" is not true or false");
    d.SoundOn = sound->get<bool>();

    const json* coin = Member(j, "Coin", error, "");
    if (!coin) return false;
    if (!coin->is_number()) return Fail(error, "\"Coin\" is not a number");
    d.Coin = coin->get<double>();

    if (!ReadInt(j, "Gem", d.Gem, error) || !ReadInt(j, "WaveNum", d.WaveNum, error) ||
        !ReadInt(j, "ClearedWave", d.ClearedWave, error))
        return false;

    const json* stat = Member(j, "Stat", error, "");
    if (!stat) return false;
    if (!stat->is_object()) return Fail(error, "\"Stat\" is not an object");
    constexpr std::string_view in = "\"Stat\": ";
    if (!ReadInt(*stat, "MaxHealthLevel", d.Stat.MaxHealthLevel, error, in)) return false;
    for (const Data::StatKind& kind : Data::StatRegistry::All()) {
        // An optional stat missing from the file keeps the value of a fresh SaveData. A stat added
        // to the registry without this flag would make every save written before it unreadable.
        if (kind.optionalInSave && !stat->contains(kind.name)) continue;
        if (!ReadInt(*stat, kind.name, d.Stat.Level(kind.type), error, in)) return false;
    }
    // Nothing reads this list, so a file without it loses nothing.
    if (stat->contains("PerkTypes")) {
        std::vector<int> numbers;
        if (!ReadIntList(*stat, "PerkTypes", numbers, error, in)) return false;
        d.Stat.PerkTypes = ToPerkTypes(numbers);
    }

    std::vector<int> types;
    if (!ReadIntList(j, "Types", types, error) || !ReadIntList(j, "Levels", d.Levels, error)) return false;
    if (types.size() != d.Levels.size())
        return Fail(error, "\"Types\" has " + std::to_string(types.size()) + " entries but \"Levels\" has " +
                               std::to_string(d.Levels.size()));
    d.Types = ToPerkTypes(types);

    out = std::move(d);
    return true;
}

// Changes the values in place and returns one line for each change, so an empty result means that
// nothing was touched. ProgressTransfer::FromJson relies on that to refuse an export.
std::vector<std::string> SaveData::RepairValues() {
    std::vector<std::string> fixed;
    auto atLeast = [&](int& field, int least, const std::string& name, int most = kMaxCount) {
        const int now = std::clamp(field, least, most);
        if (field == now) return;
        fixed.push_back(name + " was " + std::to_string(field) + ", now " + std::to_string(now));
        field = now;
    };
    if (!std::isfinite(Coin) || Coin < 0.0) {
        // Positive infinity becomes the largest double, the same number ToJson would write for it;
        // NaN, negative infinity and negative amounts become 0.
        double now = std::isinf(Coin) && Coin > 0 ? std::numeric_limits<double>::max() : 0.0;
        fixed.push_back("Coin was " + NumberText(Coin) + ", now " + NumberText(now));
        Coin = now;
    }
    // Gem sums saturate, so any amount up to the limit is one a game can hold.
    atLeast(Gem, 0, "Gem", std::numeric_limits<int>::max());
    atLeast(WaveNum, 0, "WaveNum");
    atLeast(ClearedWave, 0, "ClearedWave");
    // Stat levels start at 1, whereas a perk may be at 0, which means it has not been taken yet.
    atLeast(Stat.MaxHealthLevel, 1, "Stat.MaxHealthLevel");
    for (const Data::StatKind& kind : Data::StatRegistry::All())
        atLeast(Stat.Level(kind.type), 1, "Stat." + std::string(kind.name));
    for (size_t i = 0; i < Levels.size(); ++i)
        atLeast(Levels[i], 0,
                "Levels[" + std::to_string(i) + "]" +
                    (i < Types.size() ? " (perk " + Data::NameOf(Types[i]) + ")" : std::string()));
    // No game lists a perk twice. The later entry wins at load, so the earlier
    // ones go, and the message says what they held.
    for (size_t i = 0; i < Types.size() && i < Levels.size();) {
        // Looks for the next entry of the same perk. With Types A, B, A and Levels 1, 2, 5 the
        // first A finds the one at index 2 and is removed, leaving B, A with 2, 5.
        size_t later = i + 1;
        while (later < Types.size() && Types[later] != Types[i]) ++later;
        if (later >= Types.size() || later >= Levels.size()) {
            ++i;
            continue;
        }
        fixed.push_back("Types listed perk " + Data::NameOf(Types[i]) + " more than once; its level " +
                        std::to_string(Levels[i]) + " at Types[" + std::to_string(i) + "] gave way to the later " +
                        std::to_string(Levels[later]));
        // `i` is not advanced, because the following entry has moved into this place and must be
        // checked too. Both lists lose the same index, which keeps each level with its perk.
        Types.erase(Types.begin() + static_cast<std::ptrdiff_t>(i));
        Levels.erase(Levels.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return fixed;
}

}  // namespace Game::OutGame::Save
