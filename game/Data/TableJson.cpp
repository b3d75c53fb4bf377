/*
 * Turns the game's data tables into JSON text and back, and reports each problem with its file and
 * path. Loading goes from ReadText to Parse, where ParseRoot builds a JSON tree, the Read overload
 * for the table type copies the fields through an ObjectReader, and CheckContent then judges whole
 * lists if the caller asked for that. Field errors do not stop the read: one Messages object
 * counts them, and its count decides the result. Dumping runs the other way, from a Write overload
 * that builds an ordered tree to Layout, which breaks it into lines by width.
 */
#include "game/Data/TableJson.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/Data/BossTable.h"
#include "game/Data/BulletTable.h"
#include "game/Data/EnemyTable.h"
#include "game/Data/ExpTable.h"
#include "game/Data/GunTable.h"
#include "game/Data/PerkTable.h"
#include "game/Data/SoundTable.h"
#include "game/Data/StatRegistry.h"
#include "game/Data/StatTable.h"
#include "game/Data/WaveTable.h"
#include "host/system/Files.h"
#include "host/system/NumberText.h"

namespace Game::Data {
namespace {

// Ordered, so that files keep the field order of the records.
using Json = nlohmann::ordered_json;

// Collects the messages of one file.
class Messages {
public:
    // Both arguments are kept as references, so the file name and the error list must outlive this
    // object.
    Messages(const std::string& file, std::vector<std::string>& errors) : file_(file), errors_(errors) {}

    // An empty path marks a message about the whole file. With a path the entry reads like
    // "boss.json: waveDatas[0].timeLimit: must be a number".
    void Error(const std::string& path, const std::string& message) {
        ++count_;
        if (path.empty())
            errors_.push_back(file_ + ": " + message);
        else
            errors_.push_back(file_ + ": " + path + ": " + message);
    }
    // Counts what was reported through this object alone. The caller's list may already hold
    // entries from other files, so its size says nothing about this one.
    int Count() const { return count_; }

private:
    const std::string& file_;
    std::vector<std::string>& errors_;
    int count_ = 0;
};

// The root has an empty path, so its fields get no leading dot. Paths grow inward: Join("",
// "waveDatas") gives "waveDatas", Index adds "[2]", and another Join gives
// "waveDatas[2].timeLimit".
std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

std::string Quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// Reads the fields of one JSON object; every key that is asked for counts as
// known, and Finish reports the rest, so that a misspelt key is not silently
// ignored while its field keeps a default.
class ObjectReader {
public:
    // The object is held by reference, so the JSON tree must stay alive and unchanged while the
    // reader is in use. The messages are shared with nested readers, so errors at any depth add to
    // the same count.
    ObjectReader(const Json& object, std::string path, Messages& messages)
        : object_(object), path_(std::move(path)), messages_(messages) {}

    const std::string& Path() const { return path_; }
    std::string PathOf(std::string_view key) const { return Join(path_, key); }
    Messages& Out() { return messages_; }

    // Returns true only if out was written. On a missing key, a wrong type or a value out of
    // range, out keeps what it held before and a message has been added.
    bool Float(std::string_view key, float& out) {
        const Json* v = Find(key);
        if (!v) return false;
        if (!v->is_number()) return Fail(key, "must be a number");
        const double d = v->get<double>();
        // The range is checked on the double, before narrowing. 1e39 is a valid double but lies
        // above FLT_MAX (about 3.4e38), and converting it to float would be undefined.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX))
            return Fail(key, "is out of range for a float");
        out = static_cast<float>(d);
        return true;
    }

    bool Int(std::string_view key, int& out) {
        const Json* v = Find(key);
        if (!v) return false;
        // nlohmann stores a literal without a minus sign as unsigned. It is compared as unsigned
        // here, since a value above the int64 range could turn negative if it were read as signed.
        // 3000000000 is refused because it exceeds 2147483647.
        if (v->is_number_unsigned()) {
            const auto u = v->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(INT32_MAX)) return Fail(key, "is out of range for an integer");
            out = static_cast<int>(u);
            return true;
        }
        // Negative whole numbers get past this line. A literal with a fraction or exponent is
        // stored as floating point, so even 3.0 is refused.
        if (!v->is_number_integer()) return Fail(key, "must be an integer");
        const auto i = v->get<std::int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) return Fail(key, "is out of range for an integer");
        out = static_cast<int>(i);
        return true;
    }

    bool Bool(std::string_view key, bool& out) {
        const Json* v = Find(key);
        if (!v) return false;
        if (!v->is_boolean()) return Fail(key, "must be true or false");
        out = v->get<bool>();
        return true;
    }

    bool String(std::string_view key, std::string& out) {
        const Json* v = Find(key);
        if (!v) return false;
        if (!v->is_string()) return Fail(key, "must be a string");
        out = v->get<std::string>();
        return true;
    }

    // A name that must not be empty (templates, sprites, clips).
    bool Name(std::string_view key, std::string& out) {
        // An empty string has already been stored in out when the check below fails, so callers
        // must go by the return value and not by out.
        if (!String(key, out)) return false;
        if (out.empty()) return Fail(key, "must not be empty");
        return true;
    }

    // E is deduced from the field being filled, and that type also selects the parser and the type
    // name used in messages.
    template <class E>
    bool Enum(std::string_view key, E& out) {
        const Json* v = Find(key);
        if (!v) return false;
        return ReadEnum(*v, PathOf(key), messages_, out);
    }

    // Calls each(element, path) for every element of the list under `key`.
    template <class Each>
    bool List(std::string_view key, Each each) {
        const Json* v = Find(key);
        if (!v) return false;
        if (!v->is_array()) return Fail(key, "must be a list");
        const std::string listPath = PathOf(key);
        for (std::size_t i = 0; i < v->size(); ++i) each((*v)[i], Index(listPath, i));
        // True means that the key held a list, even an empty one. Bad elements are left to the
        // callback to report and do not change the result.
        return true;
    }

    // List of objects: each(reader) for every element that is an object.
    template <class Each>
    bool ObjectList(std::string_view key, Each each) {
        // An element that is not an object costs one message and is skipped, and the loop goes on
        // with the next one.
        return List(key, [&](const Json& element, const std::string& path) {
            if (!element.is_object()) {
                messages_.Error(path, "must be an object");
                return;
            }
            // Each element gets its own reader and so its own set of known keys. Finish has to
            // follow the callback, because it treats any key not yet asked for as unknown.
            ObjectReader reader(element, path, messages_);
            each(reader);
            reader.Finish();
        });
    }

    // Must run after the last field has been read. The nested loops are quadratic in the number of
    // keys, which is small for these records.
    void Finish() {
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            bool known = false;
            for (const std::string& k : known_)
                if (k == it.key()) known = true;
            if (!known) messages_.Error(PathOf(it.key()), "unknown field");
        }
    }

    // Static, because list elements such as those of UnlockPerks are bare strings with no key or
    // reader of their own. The value E{} passed to EnumTypeName serves only to pick the overload
    // for the enum type.
    template <class E>
    static bool ReadEnum(const Json& v, const std::string& path, Messages& messages, E& out) {
        const std::string typeName(EnumTypeName(E{}));
        if (!v.is_string()) {
            messages.Error(path, "must be a string naming a " + typeName);
            return false;
        }
        const auto& text = v.get_ref<const std::string&>();
        if (!TryParse(text, out)) {
            messages.Error(path, "unknown " + typeName + " " + Quoted(text));
            return false;
        }
        return true;
    }

private:
    // Each field asked for is mandatory: an absent key is reported here, so the callers just
    // return false. The pointer refers into the JSON tree and is valid as long as the tree is.
    const Json* Find(std::string_view key) {
        known_.emplace_back(key);
        auto it = object_.find(std::string(key));
        if (it == object_.end()) {
            messages_.Error(PathOf(key), "is missing");
            return nullptr;
        }
        return &*it;
    }

    // Always returns false, so that a reading method can report and leave in one statement.
    bool Fail(std::string_view key, const std::string& message) {
        messages_.Error(PathOf(key), message);
        return false;
    }

    const Json& object_;
    std::string path_;
    Messages& messages_;
    // The keys asked for so far, compared by Finish with the keys the object really has.
    std::vector<std::string> known_;
};

// --- value rules of single fields (checked in both modes) ---
//
// Each reads its field and then checks it, in that order. A check that took
// the value as an argument beside the call that reads it would see whatever
// the compiler chose to evaluate first.

bool ReadPositive(ObjectReader& in, std::string_view key, float& out) {
    // The return value tells that a number was read, not that it obeys the rule; a broken rule
    // still fails the file through the message count. The check sees the narrowed float, so 1e-50,
    // which becomes 0, is refused too.
    if (!in.Float(key, out)) return false;
    if (!(out > 0.f)) in.Out().Error(in.PathOf(key), "must be greater than 0");
    return true;
}

// Zero passes here, unlike in ReadPositive. As there, true means that the value was read, even if
// the rule was broken.
bool ReadNotNegative(ObjectReader& in, std::string_view key, float& out) {
    if (!in.Float(key, out)) return false;
    if (out < 0.f) in.Out().Error(in.PathOf(key), "must not be negative");
    return true;
}

// Relies on the None enumerator having the value 0 in each enum used with it. A None that was read
// still returns true and stays in out, with a message added.
template <class E>
bool ReadNotNone(ObjectReader& in, std::string_view key, E& out) {
    if (!in.Enum(key, out)) return false;
    if (static_cast<int>(out) == 0) in.Out().Error(in.PathOf(key), "must not be None");
    return true;
}

// --- readers per record ---

void ReadSpawnLine(ObjectReader& in, EnemySpawnData& out) {
    ReadNotNone(in, "Type", out.Type);
    ReadPositive(in, "cycle", out.cycle);
    // The limit is tested only if a number was read, so a missing or mistyped Number gives one
    // message instead of two.
    if (in.Int("Number", out.Number) && out.Number < 1)
        in.Out().Error(in.PathOf("Number"), "must be at least 1");
}

// Boss records keep the same fields, but their factors and time limit are
// never read (the generator zeroes the factors), so only regular waves are
// held to positive values.
void ReadWave(ObjectReader& in, WaveData& out, bool regular) {
    in.ObjectList("enemyWave", [&](ObjectReader& line) {
        // The line is added first and filled in place. The reference from back() stays valid,
        // because nothing else is added to the list while this line is being read.
        out.enemyWave.emplace_back();
        ReadSpawnLine(line, out.enemyWave.back());
    });
    if (regular) {
        ReadPositive(in, "hpMultiplier", out.hpMultiplier);
        ReadNotNegative(in, "goldMultiplier", out.goldMultiplier);
        ReadPositive(in, "timeLimit", out.timeLimit);
    } else {
        // The fields must still be present and numeric in a boss record; only the sign rules are
        // dropped.
        in.Float("hpMultiplier", out.hpMultiplier);
        in.Float("goldMultiplier", out.goldMultiplier);
        in.Float("timeLimit", out.timeLimit);
    }
}

// A row is added even if some of its fields failed, so the content rules still see it and one pass
// can report problems in several rows. Such rows never count as loaded, since the messages make
// Parse return false.
void Read(ObjectReader& in, GunTable& out) {
    in.ObjectList("gunData", [&](ObjectReader& row) {
        GunData d;
        ReadNotNone(row, "Type", d.Type);
        std::string name;
        // Name returns true only for a non-empty string, so the reference keeps its initial state
        // when the key is missing, mistyped or empty.
        if (row.Name("Gun", name)) d.Gun.SetName(name);
        out.gunData.push_back(std::move(d));
    });
}

void Read(ObjectReader& in, BulletTable& out) {
    in.ObjectList("bulletData", [&](ObjectReader& row) {
        BulletData d;
        ReadNotNone(row, "Type", d.Type);
        std::string name;
        if (row.Name("Bullet", name)) d.Bullet.SetName(name);
        out.bulletData.push_back(std::move(d));
    });
}

void Read(ObjectReader& in, EnemyTable& out) {
    in.ObjectList("enemyDatas", [&](ObjectReader& row) {
        EnemyData d;
        ReadNotNone(row, "Type", d.Type);
        std::string name;
        if (row.Name("EnemyTemplate", name)) d.EnemyTemplate.SetName(name);
        out.enemyDatas.push_back(std::move(d));
    });
}

void Read(ObjectReader& in, WaveTable& out) {
    in.ObjectList("waveDatas", [&](ObjectReader& row) {
        out.waveDatas.emplace_back();
        ReadWave(row, out.waveDatas.back(), true);
    });
    // The closing multipliers must be above 0, while the makeData values below are checked for
    // their type alone and may be zero or negative.
    ReadPositive(in, "endHPMultiplier", out.endHPMultiplier);
    ReadPositive(in, "endGoldMultiplier", out.endGoldMultiplier);
    in.Int("makeDataNumber", out.makeDataNumber);
    in.Bool("useAddStat", out.useAddStat);
    in.Float("makeDataHpAdd", out.makeDataHpAdd);
    in.Float("makeDataHpMultiple", out.makeDataHpMultiple);
    in.Bool("useAddGold", out.useAddGold);
    in.Float("makeDataGoldAdd", out.makeDataGoldAdd);
    in.Float("makeDataGoldMultiple", out.makeDataGoldMultiple);
}

// Asks for just two keys, so Finish reports wave fields such as endHPMultiplier as unknown in a
// boss file. DetectAuthoringKind uses that same difference to tell the two kinds apart.
void Read(ObjectReader& in, BossTable& out) {
    in.ObjectList("waveDatas", [&](ObjectReader& row) {
        out.waveDatas.emplace_back();
        ReadWave(row, out.waveDatas.back(), false);
    });
    in.Int("makeDataNumber", out.makeDataNumber);
}

void Read(ObjectReader& in, PerkTable& out) {
    in.ObjectList("perkDatas", [&](ObjectReader& row) {
        PerkData d;
        row.String("perkName", d.perkName);
        row.String("lockedText", d.lockedText);
        // Remembered so that the script check below compares against the type only if one was
        // read. Otherwise an unreadable type would bring a second, misleading message about the
        // script.
        const bool hasType = ReadNotNone(row, "type", d.type);
        row.Name("perkSprite", d.perkSprite);
        if (row.String("perkScript", d.perkScriptName)) {
            // The behaviour object is chosen by this name, and it must be the
            // class of the record's own type.
            PerkType scriptType = PerkType::None;
            if (!TryParse(d.perkScriptName, scriptType) || scriptType == PerkType::None)
                row.Out().Error(row.PathOf("perkScript"), "unknown perk script " + Quoted(d.perkScriptName));
            else if (hasType && scriptType != d.type)
                row.Out().Error(row.PathOf("perkScript"),
                                "must be " + Quoted(NameOf(d.type)) + " to match type");
        }
        row.ObjectList("perkLevels", [&](ObjectReader& level) {
            PerkLevelData l;
            level.Int("Level", l.Level);
            if (level.Int("GemNeed", l.GemNeed) && l.GemNeed < 0)
                level.Out().Error(level.PathOf("GemNeed"), "must not be negative");
            // Every perk's parameter is a count, a chance, a length or a
            // strength: below 0 a bought level would do nothing or harm.
            if (level.Int("Variable", l.Variable) && l.Variable < 0)
                level.Out().Error(level.PathOf("Variable"), "must not be negative");
            // The elements are plain strings, hence List and ReadEnum instead of ObjectList. Names
            // that fail to parse and None are reported here and left out, so CheckContent does not
            // complain about them again as perks without an entry.
            level.List("UnlockPerks", [&](const Json& v, const std::string& path) {
                PerkType t = PerkType::None;
                if (ObjectReader::ReadEnum(v, path, level.Out(), t)) {
                    if (t == PerkType::None)
                        level.Out().Error(path, "must not be None");
                    else
                        l.UnlockPerks.push_back(t);
                }
            });
            d.perkLevels.push_back(std::move(l));
        });
        row.Bool("isUnlocked", d.isUnlocked);
        out.perkDatas.push_back(std::move(d));
    });
}

void Read(ObjectReader& in, StatTable& out) {
    in.String("statName", out.statName);
    in.Enum("type", out.type);
    in.Name("statUI", out.statUI);
    // The type must be read before the rows, because it decides which range their Stat values have
    // to keep. A type without a registry entry gives null, and then no range rule applies.
    const StatKind* kind = StatRegistry::Find(out.type);
    const StatKind::Range range = kind ? kind->statRange : StatKind::Range::Any;
    in.ObjectList("statDatas", [&](ObjectReader& row) {
        StatData d;
        row.Int("level", d.level);
        if (row.Float("Stat", d.Stat) && range == StatKind::Range::Positive && !(d.Stat > 0.f))
            row.Out().Error(row.PathOf("Stat"), "a fire rate must be greater than 0");
        if (range == StatKind::Range::NotNegative && d.Stat < 0.f)
            row.Out().Error(row.PathOf("Stat"), "must not be negative for " + std::string(NameOf(out.type)));
        ReadNotNegative(row, "NeedGold", d.NeedGold);
        out.statDatas.push_back(d);
    });
    in.Float("statAdd", out.statAdd);
    ReadPositive(in, "goldMultiplier", out.goldMultiplier);
    in.Bool("hasEnd", out.hasEnd);
    in.Int("makeDataNumber", out.makeDataNumber);
    in.Bool("useAddStat", out.useAddStat);
    in.Float("makeDataStatAdd", out.makeDataStatAdd);
    in.Float("makeDataStatMultiple", out.makeDataStatMultiple);
    in.Bool("useAddGold", out.useAddGold);
    in.Float("makeDataGoldAdd", out.makeDataGoldAdd);
    in.Float("makeDataGoldMultiple", out.makeDataGoldMultiple);
}

void Read(ObjectReader& in, SoundTable& out) {
    in.ObjectList("soundDataList", [&](ObjectReader& row) {
        SoundData d;
        ReadNotNone(row, "Type", d.Type);
        row.Name("Clip", d.Clip);
        out.soundDataList.push_back(std::move(d));
    });
}

void Read(ObjectReader& in, ExpTable& out) {
    in.ObjectList("requireExpList", [&](ObjectReader& row) {
        RequireExp d;
        row.Int("Level", d.Level);
        row.Int("ExpForNextLevel", d.ExpForNextLevel);
        out.requireExpList.push_back(d);
    });
    in.ObjectList("enemyExpList", [&](ObjectReader& row) {
        EnemyExp d;
        ReadNotNone(row, "Type", d.Type);
        row.Int("Exp", d.Exp);
        out.enemyExpList.push_back(d);
    });
}

// --- content rules (whole lists) ---

void AtLeast(Messages& m, const std::string& path, std::size_t size, std::size_t minimum, const char* what) {
    // The word in what is given in the singular and gets an "s" in the plural message. With size
    // 7, minimum 10 and "record" the text is "must hold at least 10 records (holds 7)".
    if (size >= minimum) return;
    if (minimum == 1)
        m.Error(path, std::string("must hold at least one ") + what);
    else
        m.Error(path, "must hold at least " + std::to_string(minimum) + " " + what + "s (holds " +
                          std::to_string(size) + ")");
}

// The first row wins a lookup, so a repeated key hides a row for good.
template <class Row, class Key>
void UniqueKeys(Messages& m, const std::string& listPath, const char* keyName, const std::vector<Row>& rows,
                Key key) {
    // Maps each key to the index of the first row that holds it. The key is cast to int for the
    // map, while the enum value is kept for its name in the message.
    std::map<int, std::size_t> first;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto k = key(rows[i]);
        // emplace leaves an existing entry alone, so later repeats all point to the first row. If
        // rows 0, 3 and 5 share a key, rows 3 and 5 are reported, both with "first at" row 0.
        auto [it, inserted] = first.emplace(static_cast<int>(k), i);
        if (!inserted)
            m.Error(Join(Index(listPath, i), keyName),
                    "duplicate key " + Quoted(NameOf(k)) + " (first at " + Index(listPath, it->second) + ")");
    }
}

// Like the other overloads, this needs the list complete, so it runs after Read and only when the
// caller asks for TableCheck::Content.
void CheckContent(Messages& m, const GunTable& t) {
    AtLeast(m, "gunData", t.gunData.size(), 1, "row");
    UniqueKeys(m, "gunData", "Type", t.gunData, [](const GunData& d) { return d.Type; });
}

void CheckContent(Messages& m, const BulletTable& t) {
    AtLeast(m, "bulletData", t.bulletData.size(), 1, "row");
    UniqueKeys(m, "bulletData", "Type", t.bulletData, [](const BulletData& d) { return d.Type; });
}

void CheckContent(Messages& m, const EnemyTable& t) {
    AtLeast(m, "enemyDatas", t.enemyDatas.size(), 1, "row");
    UniqueKeys(m, "enemyDatas", "Type", t.enemyDatas, [](const EnemyData& d) { return d.Type; });
}

// Used for wave and boss tables alike, since both keep their records under "waveDatas"; that key
// is fixed in the path built here.
void CheckSpawnLines(Messages& m, const std::vector<WaveData>& waves) {
    for (std::size_t i = 0; i < waves.size(); ++i)
        AtLeast(m, Join(Index("waveDatas", i), "enemyWave"), waves[i].enemyWave.size(), 1, "spawn line");
}

// Waves beyond the list cycle through its last ten records.
void CheckContent(Messages& m, const WaveTable& t) {
    AtLeast(m, "waveDatas", t.waveDatas.size(), 10, "record");
    CheckSpawnLines(m, t.waveDatas);
}

// One record is enough here, in contrast to the ten a wave table needs.
void CheckContent(Messages& m, const BossTable& t) {
    AtLeast(m, "waveDatas", t.waveDatas.size(), 1, "record");
    CheckSpawnLines(m, t.waveDatas);
}

// Levels must be numbered from 1 without gaps, so the third row has to carry Level 3. The perks
// that a level unlocks are looked up across the whole table, which is why this cannot be checked
// while a single perk is being read.
void CheckContent(Messages& m, const PerkTable& t) {
    AtLeast(m, "perkDatas", t.perkDatas.size(), 1, "perk");
    UniqueKeys(m, "perkDatas", "type", t.perkDatas, [](const PerkData& d) { return d.type; });
    for (std::size_t i = 0; i < t.perkDatas.size(); ++i) {
        const PerkData& perk = t.perkDatas[i];
        const std::string levelsPath = Join(Index("perkDatas", i), "perkLevels");
        AtLeast(m, levelsPath, perk.perkLevels.size(), 1, "level");
        for (std::size_t k = 0; k < perk.perkLevels.size(); ++k) {
            const PerkLevelData& level = perk.perkLevels[k];
            // The last row's Level is shown as the maximum, so it has to be the row count.
            if (level.Level != static_cast<int>(k) + 1)
                m.Error(Join(Index(levelsPath, k), "Level"), "must be " + std::to_string(k + 1));
            // The order of the entries does not matter: a level may unlock a perk that is listed
            // later in the file.
            for (std::size_t u = 0; u < level.UnlockPerks.size(); ++u) {
                bool found = false;
                for (const PerkData& other : t.perkDatas)
                    if (other.type == level.UnlockPerks[u]) found = true;
                if (!found)
                    m.Error(Index(Join(Index(levelsPath, k), "UnlockPerks"), u),
                            "perk " + Quoted(NameOf(level.UnlockPerks[u])) + " has no entry in perkDatas");
            }
        }
    }
}

// The values of the rows were already judged during reading, where the stat type was known; what
// remains is that at least one row exists.
void CheckContent(Messages& m, const StatTable& t) {
    AtLeast(m, "statDatas", t.statDatas.size(), 1, "row");
}

void CheckContent(Messages& m, const SoundTable& t) {
    AtLeast(m, "soundDataList", t.soundDataList.size(), 1, "row");
    UniqueKeys(m, "soundDataList", "Type", t.soundDataList, [](const SoundData& d) { return d.Type; });
}

// Both lists must have a row, but only the enemy list is keyed by an enum and so checked for
// repeats.
void CheckContent(Messages& m, const ExpTable& t) {
    AtLeast(m, "requireExpList", t.requireExpList.size(), 1, "row");
    AtLeast(m, "enemyExpList", t.enemyExpList.size(), 1, "row");
    UniqueKeys(m, "enemyExpList", "Type", t.enemyExpList, [](const EnemyExp& d) { return d.Type; });
}

// --- writers ---

// The shortest text that reads back as the same float ("1.1", not the double
// expansion of 1.1f), stored as the double nearest to that text. Should the
// double ever narrow to a different float, the exact widened value is kept
// instead, which always reads back bit-exact.
Json FloatJson(float value) {
    double shortest = 0.0;
    // For 1.1f the text is "1.1"; the double 1.1 narrows back to 1.1f and is kept. Widening
    // directly would print 1.100000023841858. NaN and infinity have no JSON form: nlohmann writes
    // them as null, which Float refuses on the way back.
    if (host::NumberText::Parse(host::NumberText::Shortest(value), shortest) && static_cast<float>(shortest) == value)
        return Json(shortest);
    return Json(static_cast<double>(value));
}

// Enums are stored by name, so the files do not depend on their numeric values. The text from
// NameOf must be accepted by TryParse, or a dumped table could not be read again.
template <class E>
Json EnumJson(E value) {
    return Json(NameOf(value));
}

// The counterpart of ReadWave for both wave and boss records. Boss factors are written too,
// because ReadWave reports them as missing otherwise.
Json WaveJson(const WaveData& w) {
    Json lines = Json::array();
    for (const EnemySpawnData& line : w.enemyWave) {
        Json l = Json::object();
        l["Type"] = EnumJson(line.Type);
        l["cycle"] = FloatJson(line.cycle);
        l["Number"] = line.Number;
        lines.push_back(std::move(l));
    }
    Json j = Json::object();
    j["enemyWave"] = std::move(lines);
    j["hpMultiplier"] = FloatJson(w.hpMultiplier);
    j["goldMultiplier"] = FloatJson(w.goldMultiplier);
    j["timeLimit"] = FloatJson(w.timeLimit);
    return j;
}

// The keys written by a Write overload must match those its Read asks for: a key left out comes
// back as "is missing", an extra one as "unknown field". The order of the assignments is the order
// in the file.
Json Write(const GunTable& t) {
    Json rows = Json::array();
    for (const GunData& d : t.gunData) {
        Json r = Json::object();
        r["Type"] = EnumJson(d.Type);
        r["Gun"] = d.Gun.Name();
        rows.push_back(std::move(r));
    }
    Json j = Json::object();
    j["gunData"] = std::move(rows);
    return j;
}

Json Write(const BulletTable& t) {
    Json rows = Json::array();
    for (const BulletData& d : t.bulletData) {
        Json r = Json::object();
        r["Type"] = EnumJson(d.Type);
        r["Bullet"] = d.Bullet.Name();
        rows.push_back(std::move(r));
    }
    Json j = Json::object();
    j["bulletData"] = std::move(rows);
    return j;
}

Json Write(const EnemyTable& t) {
    Json rows = Json::array();
    for (const EnemyData& d : t.enemyDatas) {
        Json r = Json::object();
        r["Type"] = EnumJson(d.Type);
        r["EnemyTemplate"] = d.EnemyTemplate.Name();
        rows.push_back(std::move(r));
    }
    Json j = Json::object();
    j["enemyDatas"] = std::move(rows);
    return j;
}

Json Write(const WaveTable& t) {
    Json rows = Json::array();
    for (const WaveData& w : t.waveDatas) rows.push_back(WaveJson(w));
    Json j = Json::object();
    j["waveDatas"] = std::move(rows);
    j["endHPMultiplier"] = FloatJson(t.endHPMultiplier);
    j["endGoldMultiplier"] = FloatJson(t.endGoldMultiplier);
    j["makeDataNumber"] = t.makeDataNumber;
    j["useAddStat"] = t.useAddStat;
    j["makeDataHpAdd"] = FloatJson(t.makeDataHpAdd);
    j["makeDataHpMultiple"] = FloatJson(t.makeDataHpMultiple);
    j["useAddGold"] = t.useAddGold;
    j["makeDataGoldAdd"] = FloatJson(t.makeDataGoldAdd);
    j["makeDataGoldMultiple"] = FloatJson(t.makeDataGoldMultiple);
    return j;
}

Json Write(const BossTable& t) {
    Json rows = Json::array();
    for (const WaveData& w : t.waveDatas) rows.push_back(WaveJson(w));
    Json j = Json::object();
    j["waveDatas"] = std::move(rows);
    j["makeDataNumber"] = t.makeDataNumber;
    return j;
}

// Built from the inside out: the unlock names, then the level, then the perk. Each finished part
// is moved into its parent, so the tree is not copied at every step.
Json Write(const PerkTable& t) {
    Json perks = Json::array();
    for (const PerkData& p : t.perkDatas) {
        Json levels = Json::array();
        for (const PerkLevelData& l : p.perkLevels) {
            Json unlocks = Json::array();
            for (PerkType u : l.UnlockPerks) unlocks.push_back(EnumJson(u));
            Json lj = Json::object();
            lj["Level"] = l.Level;
            lj["GemNeed"] = l.GemNeed;
            lj["Variable"] = l.Variable;
            lj["UnlockPerks"] = std::move(unlocks);
            levels.push_back(std::move(lj));
        }
        Json pj = Json::object();
        pj["perkName"] = p.perkName;
        pj["lockedText"] = p.lockedText;
        pj["type"] = EnumJson(p.type);
        pj["perkSprite"] = p.perkSprite;
        // The key is "perkScript" although the field is called perkScriptName; Read uses the same
        // pair.
        pj["perkScript"] = p.perkScriptName;
        pj["perkLevels"] = std::move(levels);
        pj["isUnlocked"] = p.isUnlocked;
        perks.push_back(std::move(pj));
    }
    Json j = Json::object();
    j["perkDatas"] = std::move(perks);
    return j;
}

// The order differs in no way that matters to Read, which finds fields by key, but changing it
// would reorder the dumped files.
Json Write(const StatTable& t) {
    Json rows = Json::array();
    for (const StatData& d : t.statDatas) {
        Json r = Json::object();
        r["level"] = d.level;
        r["Stat"] = FloatJson(d.Stat);
        r["NeedGold"] = FloatJson(d.NeedGold);
        rows.push_back(std::move(r));
    }
    Json j = Json::object();
    j["statName"] = t.statName;
    j["type"] = EnumJson(t.type);
    j["statUI"] = t.statUI;
    j["statDatas"] = std::move(rows);
    j["statAdd"] = FloatJson(t.statAdd);
    j["goldMultiplier"] = FloatJson(t.goldMultiplier);
    j["hasEnd"] = t.hasEnd;
    j["makeDataNumber"] = t.makeDataNumber;
    j["useAddStat"] = t.useAddStat;
    j["makeDataStatAdd"] = FloatJson(t.makeDataStatAdd);
    j["makeDataStatMultiple"] = FloatJson(t.makeDataStatMultiple);
    j["useAddGold"] = t.useAddGold;
    j["makeDataGoldAdd"] = FloatJson(t.makeDataGoldAdd);
    j["makeDataGoldMultiple"] = FloatJson(t.makeDataGoldMultiple);
    return j;
}

Json Write(const SoundTable& t) {
    Json rows = Json::array();
    for (const SoundData& d : t.soundDataList) {
        Json r = Json::object();
        r["Type"] = EnumJson(d.Type);
        r["Clip"] = d.Clip;
        rows.push_back(std::move(r));
    }
    Json j = Json::object();
    j["soundDataList"] = std::move(rows);
    return j;
}

Json Write(const ExpTable& t) {
    Json req = Json::array();
    for (const RequireExp& d : t.requireExpList) {
        Json r = Json::object();
        r["Level"] = d.Level;
        r["ExpForNextLevel"] = d.ExpForNextLevel;
        req.push_back(std::move(r));
    }
    Json enemy = Json::array();
    for (const EnemyExp& d : t.enemyExpList) {
        Json r = Json::object();
        r["Type"] = EnumJson(d.Type);
        r["Exp"] = d.Exp;
        enemy.push_back(std::move(r));
    }
    Json j = Json::object();
    j["requireExpList"] = std::move(req);
    j["enemyExpList"] = std::move(enemy);
    return j;
}

// --- layout: one line for every value that fits, so a wave record or a stat
// row reads as one line and diffs stay small ---

constexpr std::size_t kLineWidth = 110;

// Compact output, with non-ASCII characters kept as they are. Invalid UTF-8 is replaced by the
// Unicode replacement character, where nlohmann's default handler would throw.
std::string Leaf(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Renders a value with all its children on one line, for example { "Level": 1, "ExpForNextLevel":
// 5 }. Objects get inner spaces and lists do not; empty ones become {} and [].
std::string Flat(const Json& j) {
    if (j.is_object()) {
        if (j.empty()) return "{}";
        std::string s = "{ ";
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) s += ", ";
            first = false;
            // The key goes through Leaf as a JSON string so that it gets its quotes and escapes.
            s += Leaf(Json(it.key())) + ": " + Flat(it.value());
        }
        return s + " }";
    }
    if (j.is_array()) {
        if (j.empty()) return "[]";
        std::string s = "[";
        bool first = true;
        for (const Json& e : j) {
            if (!first) s += ", ";
            first = false;
            s += Flat(e);
        }
        return s + "]";
    }
    return Leaf(j);
}

// Appends j to out, on one line if it fits and otherwise with one child per line, each child
// deciding again for itself. The caller has already written the indentation and the key; prefix is
// the width of that key text.
void Layout(const Json& j, std::size_t indent, std::size_t prefix, std::string& out) {
    std::string flat = Flat(j);
    // Scalars cannot be broken and are written whatever their width. In a wave record split over
    // lines, enemyWave stands at indent 6 behind a key text of 13, so its list stays on one line
    // up to 91 bytes. The width counts bytes, not characters, and leaves out a comma that follows.
    if ((!j.is_object() && !j.is_array()) || indent + prefix + flat.size() <= kLineWidth) {
        out += flat;
        return;
    }
    const std::string pad(indent + 2, ' ');
    out += j.is_object() ? "{\n" : "[\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        std::size_t keyWidth = 0;
        // Lists have no keys, and nlohmann throws if key() is called on a list iterator; value()
        // works for both.
        if (j.is_object()) {
            const std::string key = Leaf(Json(it.key())) + ": ";
            out += key;
            keyWidth = key.size();
        }
        Layout(it.value(), indent + 2, keyWidth, out);
    }
    // The closing bracket goes back to the indentation of the line that opened it, two columns
    // left of the children.
    out += "\n" + std::string(indent, ' ') + (j.is_object() ? "}" : "]");
}

}  // namespace

namespace {

// The checks every file passes before its fields are read.
bool ParseRoot(std::string_view text, Messages& messages, Json& root) {
    // Blank text is caught first, so that the message says the file is empty instead of quoting a
    // syntax error. The four characters are the ones JSON treats as whitespace.
    bool blank = true;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') blank = false;
    if (blank) {
        messages.Error("", "the file is empty");
        return false;
    }
    try {
        // Only syntax errors are handled here. Other exceptions pass through, so both callers of
        // this function wrap it in a handler of their own.
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // nlohmann's text starts with its own error id; keep the useful part.
        std::string what = e.what();
        const auto cut = what.find("] ");
        if (cut != std::string::npos) what = what.substr(cut + 2);
        messages.Error("", "not valid JSON: " + what);
        return false;
    }
    // ObjectReader looks up fields by key, so a top-level list or scalar has to be turned away
    // before one is built.
    if (!root.is_object()) {
        messages.Error("", "the top level must be an object");
        return false;
    }
    return true;
}

}  // namespace

template <class Table>
bool TableJson::Parse(std::string_view text, const std::string& fileName, Table& out,
                      std::vector<std::string>& errors, TableCheck check) {
    // Created outside the try block, because the handler below reports through it as well.
    Messages messages(fileName, errors);
    // Cleared before anything can fail, so data from an earlier load never remains. After a
    // failure out may hold a partly read table, and the caller should use it only when the result
    // is true.
    out = Table{};
    try {
        Json root;
        if (!ParseRoot(text, messages, root)) return false;
        ObjectReader reader(root, "", messages);
        // The overloads of Read and CheckContent are picked by the table type. Finish comes after
        // Read, once all top-level keys have been asked for.
        Read(reader, out);
        reader.Finish();
        // Runs even if fields have failed, so the list problems appear together with the field
        // problems.
        if (check == TableCheck::Content) CheckContent(messages, out);
    } catch (const std::exception& e) {
        // One case that ends here is a number too large for a double, such as 1e400: nlohmann
        // throws out_of_range for it, which ParseRoot does not catch.
        messages.Error("", std::string("cannot be read: ") + e.what());
    }
    // Judged by this call's own count, so messages from other files already in errors do not make
    // this one fail.
    return messages.Count() == 0;
}

// Layout starts at column 0 with no key before it. A closing newline is added, as Layout ends
// right after the last bracket.
template <class Table>
std::string TableJson::Dump(const Table& table) {
    std::string out;
    Layout(Write(table), 0, 0, out);
    out += "\n";
    return out;
}

template <class Table>
bool TableJson::Load(const std::string& path, Table& out, std::vector<std::string>& errors,
                     TableCheck check) {
    std::string text, error;
    if (!ReadText(path, text, error)) {
        // Parse is not reached on this path, so the table is cleared here too. Either way a failed
        // load leaves no old content behind.
        out = Table{};
        errors.push_back(error);
        return false;
    }
    // The path doubles as the file name in front of each message.
    return Parse(text, path, out, errors, check);
}

bool TableJson::ReadText(const std::string& path, std::string& text, std::string& error) {
    // A table is a regular file of a few kilobytes: a pipe, a device or a
    // file that never ends is refused at once rather than waited on or read
    // until memory runs out.
    return host::Files::ReadAll(path, text, error);
}

// Decides by the top-level keys alone and does not check the fields. error is set only when the
// result is Unknown.
AuthoringKind TableJson::DetectAuthoringKind(std::string_view text, const std::string& fileName,
                                             std::string& error) {
    std::vector<std::string> errors;
    Messages messages(fileName, errors);
    Json root;
    try {
        if (!ParseRoot(text, messages, root)) {
            // ParseRoot adds exactly one message before it returns false, so front() exists.
            error = errors.front();
            return AuthoringKind::Unknown;
        }
    } catch (const std::exception& e) {
        error = fileName + ": cannot be read: " + e.what();
        return AuthoringKind::Unknown;
    }
    // Tested before the wave keys, since a stat table also has fields such as useAddStat that
    // appear in the list below.
    if (root.contains("statDatas")) return AuthoringKind::Stat;
    if (root.contains("waveDatas")) {
        // Keys that a wave table has and a boss table does not; makeDataNumber is absent because
        // both have it. One of them is enough, so an incomplete wave file still counts as a wave
        // table and Parse can then name the fields it lacks.
        static const char* const kWaveOnly[] = {"endHPMultiplier", "endGoldMultiplier",   "useAddStat",
                                                "makeDataHpAdd",   "makeDataHpMultiple",  "useAddGold",
                                                "makeDataGoldAdd", "makeDataGoldMultiple"};
        for (const char* key : kWaveOnly)
            if (root.contains(key)) return AuthoringKind::Wave;
        return AuthoringKind::Boss;
    }
    error = fileName +
            ": cannot tell the table kind: a stat table has 'statDatas', a wave or boss table 'waveDatas'";
    return AuthoringKind::Unknown;
}

// The template bodies live in this source file, so other files can link only to the types
// instantiated here. A new table type needs its own Read, CheckContent and Write overloads and a
// line below; the list has to follow the definitions.
#define IDLE_TABLE_JSON(Table)                                                          \
    template bool TableJson::Parse<Table>(std::string_view, const std::string&, Table&, \
                                          std::vector<std::string>&, TableCheck);       \
    template std::string TableJson::Dump<Table>(const Table&);                          \
    template bool TableJson::Load<Table>(const std::string&, Table&, std::vector<std::string>&, TableCheck);

IDLE_TABLE_JSON(GunTable)
IDLE_TABLE_JSON(BulletTable)
IDLE_TABLE_JSON(EnemyTable)
IDLE_TABLE_JSON(WaveTable)
IDLE_TABLE_JSON(BossTable)
IDLE_TABLE_JSON(PerkTable)
IDLE_TABLE_JSON(StatTable)
IDLE_TABLE_JSON(SoundTable)
IDLE_TABLE_JSON(ExpTable)

#undef IDLE_TABLE_JSON

}  // namespace Game::Data
