/*
 * Turns a player's progress into one JSON export and back, and reads or replaces the same progress
 * in a data folder's separate files. The two ways of reading differ in strictness: an export is
 * refused at the first fault, while a data folder is read with backups, repairs and defaults, and
 * a note for what stood in. Replacing a folder joins both: it reads what is there, keeps it as an
 * export, then writes the new files in a fixed order. Results are built in a local bundle and
 * moved out at the end, so a failed read leaves the caller's bundle alone.
 */
#include "game/OutGame/Save/ProgressTransfer.h"

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "game/OutGame/Save/JsonDateTime.h"
#include "game/OutGame/Save/JsonReading.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/OutGame/Save/SaveMark.h"
#include "game/OutGame/Save/SaveWriter.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/Statistics/StatisticsKeeper.h"
#include "host/system/Files.h"

namespace Game::OutGame::Save {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

// UTC to the second, without characters such as colons that some file systems refuse: 2026-01-01
// 12:00:00 gives "20260101T120000Z". The fixed widths make names with the same stem sort by time.
std::string Stamp(host::DateTime t) {
    const host::DateTime::Civil c = t.ToCivil();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return buf;
}

// Ends in a slash because the callers append file names by plain string concatenation.
std::string SavesOf(const std::string& dataDir) { return (fs::path(dataDir) / "saves").string() + "/"; }

// A file of the folder read as the game reads it: the file, else its backup.
// `used` names the one read; false with `error` for the file itself.
template <class Parse>
bool ReadWithBackup(const std::string& path, Parse parse, std::string& used, std::string& error) {
    std::string text, why;
    if (!host::Files::Exists(path)) {
        why = "is missing";
    } else if (SaveManager::ReadSaveFile(path, text, why) && parse(text, why)) {
        used = path;
        return true;
    }
    const std::string backup = path + std::string(SaveManager::kBackupSuffix);
    // What is wrong with the backup is dropped, so that a failure tells about the file itself.
    // `parse` may run twice, once per copy, and must leave nothing behind from a failed first try
    // that a second one does not overwrite.
    std::string ignored;
    if (host::Files::Exists(backup) && SaveManager::ReadSaveFile(backup, text, ignored) && parse(text, ignored)) {
        used = backup;
        return true;
    }
    return Fail(error, why);
}

}  // namespace

// Each part is written by its own ToJson and parsed back, so it nests as an object with the same
// keys as in its own file. ordered_json keeps the keys in the order they are set here.
std::string ProgressTransfer::ToJson(const ProgressBundle& b, host::DateTime exportedAt) {
    ordered_json j;
    j["Format"] = kFormat;
    j["Version"] = kVersion;
    j["ExportedAt"] = exportedAt.ToIso8601();
    j["SaveData"] = ordered_json::parse(b.save.ToJson());
    j["SaveTime"] = ordered_json::parse(JsonDateTime(b.saveTime).ToJson());
    j["Statistics"] = ordered_json::parse(b.statistics.ToJson());
    j["Settings"] = ordered_json::parse(b.settings.ToJson());
    return j.dump(2) + "\n";
}

// Checks upper limits only; negative levels are caught by RepairValues, which FromJson runs on an
// export. The loop stops at the shorter of the two lists, so lists of unequal length are not read
// past their end.
bool ProgressTransfer::FitsContent(const SaveData& save, const Data::GameTables& tables, std::string& error) {
    for (size_t i = 0; i < save.Types.size() && i < save.Levels.size(); ++i) {
        const Data::PerkType type = save.Types[i];
        if (type == Data::PerkType::None) continue;
        const Data::PerkData* perk = nullptr;
        for (const Data::PerkData& p : tables.perkTable.perkDatas)
            if (p.type == type) {
                perk = &p;
                break;
            }
        // A perk's level may equal its number of rows: with 5 rows, level 5 fits and 6 does not. A
        // perk missing from the table counts as 0 rows, so it still fits at level 0, as an entry
        // not yet taken.
        const int levels = perk ? static_cast<int>(perk->perkLevels.size()) : 0;
        if (save.Levels[i] <= levels) continue;
        error = "SaveData: \"Levels\"[" + std::to_string(i) + "]: perk " + Data::NameOf(type) + " is at level " +
                std::to_string(save.Levels[i]) + ", but this game's perk table " +
                (perk ? "lists " + std::to_string(levels) + " levels of it" : "does not offer it");
        return false;
    }
    for (const Data::StatTable& table : tables.statTables) {
        // A table without an end sets no limit. One that ends with 10 rows accepts level 10 and
        // refuses 11.
        if (!table.hasEnd) continue;
        const int last = static_cast<int>(table.statDatas.size());
        const int level = save.Stat.LevelOf(table.type);
        if (level <= last) continue;
        error = "SaveData: \"Stat\": " + Data::NameOf(table.type) + " is at level " + std::to_string(level) +
                ", but this game's table of it ends at level " + std::to_string(last);
        return false;
    }
    return true;
}

// The format is checked first, then the version, and only then the parts. A file from a newer game
// is therefore reported as such, even if its parts have changed beyond what this reader knows.
bool ProgressTransfer::FromJson(const std::string& text, ProgressBundle& out, std::string& error) {
    const json j = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded() || !j.is_object()) return Fail(error, "it is not a JSON object, so not a progress export");
    const auto format = j.find("Format");
    if (format == j.end() || !format->is_string() || format->get<std::string>() != kFormat)
        return Fail(error, "it is not a progress export of this game (its \"Format\" is not \"" +
                               std::string(kFormat) + "\")");
    const auto version = j.find("Version");
    if (version == j.end() || !version->is_number_integer() || version->get<int64_t>() < 1)
        return Fail(error, "its \"Version\" is not a whole number of 1 or more");
    if (version->get<int64_t>() > kVersion)
        return Fail(error, "it was written by a newer game (format version " + std::to_string(version->get<int64_t>()) +
                               "); this one reads version " + std::to_string(kVersion));
    // Hands out a pointer into `j`, so `j` must stay alive and unchanged until the last part has
    // been read.
    auto part = [&](std::string_view key, const json*& at) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_object()) return Fail(error, "its \"" + std::string(key) + "\" is missing or not an object");
        at = &*it;
        return true;
    };
    const json *save = nullptr, *time = nullptr, *stats = nullptr, *settings = nullptr;
    if (!part("SaveData", save) || !part("SaveTime", time) || !part("Statistics", stats) || !part("Settings", settings))
        return false;
    ProgressBundle b;
    std::string why;
    if (!SaveData::FromJson(save->dump(), b.save, why)) return Fail(error, "its \"SaveData\" " + why);
    // RepairValues serves as a test here, on a copy: a Gem of -5 would come back as "Gem was -5,
    // now 0", and any such line refuses the import. Nothing is repaired, unlike in ReadDataFolder,
    // and only the first line is reported.
    SaveData checked = b.save;
    if (const auto repairs = checked.RepairValues(); !repairs.empty())
        return Fail(error, "its \"SaveData\" holds values no game writes: " + repairs.front());
    JsonDateTime stamp;
    if (!JsonDateTime::FromJson(time->dump(), stamp, why)) return Fail(error, "its \"SaveTime\" " + why);
    b.saveTime = stamp.ToDateTime();
    if (!GameStatistics::FromJson(stats->dump(), b.statistics, why)) return Fail(error, "its \"Statistics\": " + why);
    if (!GameSettings::FromJson(settings->dump(), b.settings, why)) return Fail(error, "its \"Settings\": " + why);
    out = std::move(b);
    return true;
}

bool ProgressTransfer::ReadExport(const std::string& path, ProgressBundle& out, std::string& error) {
    // A regular file only, and never more than the cap of it: a pipe or a
    // device given as an export must not hang the game or fill its memory.
    std::string text;
    if (!host::Files::ReadAll(path, text, error, kMaxFileSize)) return false;
    // The new message is complete before Fail sets `error`, so the old text can safely be part of
    // it.
    if (!FromJson(text, out, error)) return Fail(error, "'" + path + "' cannot be imported: " + error);
    return true;
}

bool ProgressTransfer::WriteExport(const std::string& path, const ProgressBundle& bundle, host::DateTime exportedAt,
                                   std::string& error) {
    return host::Files::WriteAtomic(path, ToJson(bundle, exportedAt), error);
}

bool ProgressTransfer::WriteOwnExport(const std::string& path, const ProgressBundle& bundle, host::DateTime exportedAt,
                                      std::string& error) {
    // The folder comes from the path itself, so the same code serves exports and backups and makes
    // either on first use.
    const std::string folder = fs::path(path).parent_path().string();
    if (!host::Files::MakeOwnFolder(folder, error)) return false;
    return host::Files::WritePrivate(path, ToJson(bundle, exportedAt), error);
}

bool ProgressTransfer::ReadDataFolder(const std::string& dataDir, host::DateTime now, ProgressBundle& out,
                                      std::vector<std::string>& notes, std::string& error) {
    const std::string saves = SavesOf(dataDir);
    const std::string dataFile = saves + std::string(SaveManager::saveFileName) + std::string(SaveManager::kExtension);
    ProgressBundle b;
    std::string used, why, saveText;
    if (!ReadWithBackup(dataFile,
                        [&](const std::string& t, std::string& e) {
                            // Set on each try, so after a success it holds the text of the copy
                            // actually used. The repairs below change b.save but not this text,
                            // which the save mark is taken from later.
                            saveText = t;
                            return SaveData::FromJson(t, b.save, e);
                        },
                        used, why))
        return Fail(error, "there is no progress to export in '" + dataDir + "': " + dataFile + " " + why);
    if (used != dataFile) notes.push_back(dataFile + " " + why + "; took its backup " + used);
    for (const std::string& r : b.save.RepairValues()) notes.push_back("repaired as the game would: " + r);

    const std::string timeFile = saves + std::string(SaveManager::saveTimeFileName) + std::string(SaveManager::kExtension);
    std::string text;
    JsonDateTime stamp;
    // The save time has no backup copy to try, so a missing, unreadable or malformed file leads
    // straight to `now`.
    if (host::Files::Exists(timeFile) && SaveManager::ReadSaveFile(timeFile, text, why) &&
        JsonDateTime::FromJson(text, stamp, why)) {
        b.saveTime = stamp.ToDateTime();
    } else {
        b.saveTime = now;
        notes.push_back(timeFile + " cannot be used; the save time is now, as the game would take it");
    }
    const std::string statsFile = saves + std::string(StatisticsKeeper::kFileName);
    // The mark ties the statistics to one save: ReplaceDataFolder writes them with SaveMark::Of
    // the save's text. A mark that differs from the save's means the two files belong to different
    // saves; an empty mark cannot be compared, and the file is then taken as it is.
    std::string statsMark;
    if (!ReadWithBackup(statsFile,
                        [&](const std::string& t, std::string& e) {
                            return GameStatistics::FromJson(t, b.statistics, e, &statsMark);
                        },
                        used, why)) {
        b.statistics = GameStatistics{};
        notes.push_back(statsFile + " " + why + "; the statistics start from zero");
    } else if (const std::string saveMark = SaveMark::Of(saveText);
               used == statsFile && !statsMark.empty() && statsMark != saveMark) {
        // As the game would take them: a file one save ahead of a save cut short gives way to its backup.
        const std::string backup = statsFile + std::string(SaveManager::kBackupSuffix);
        std::string text, ignored, backupMark;
        // Read into an object of its own, so that b.statistics keeps what the main file held when
        // the backup is missing, unreadable or of yet another save.
        GameStatistics older;
        if (host::Files::Exists(backup) && SaveManager::ReadSaveFile(backup, text, ignored) &&
            GameStatistics::FromJson(text, older, ignored, &backupMark) && backupMark == saveMark) {
            b.statistics = std::move(older);
            notes.push_back(statsFile + " is of a save that never landed; took its backup " + backup);
        }
    }
    const std::string settingsFile = saves + std::string(SettingsStore::kFileName);
    if (!ReadWithBackup(settingsFile,
                        [&](const std::string& t, std::string& e) { return GameSettings::FromJson(t, b.settings, e); },
                        used, why)) {
        b.settings = GameSettings{};
        // An untouched game keeps no settings file: that is the defaults, not a fault.
        if (host::Files::Exists(settingsFile)) notes.push_back(settingsFile + " " + why + "; the settings are the defaults");
    }
    out = std::move(b);
    return true;
}

bool ProgressTransfer::ReplaceDataFolder(const std::string& dataDir, const ProgressBundle& bundle, host::DateTime now,
                                         std::string_view why, std::string& backup, std::string& error) {
    backup.clear();
    const std::string saves = SavesOf(dataDir);
    // Told before the backup is made, so that a refused folder changes nothing.
    if (!host::Files::MakeOwnFolder(saves, error)) return Fail(error, "nothing was replaced: " + error);
    ProgressBundle current;
    std::vector<std::string> notes;
    std::string none;
    // A false result means there is no usable save to keep: its reason is dropped, `backup` stays
    // empty and the replacement goes on. When there is one, failing to write the backup ends the
    // call before any progress file is touched.
    if (ReadDataFolder(dataDir, now, current, notes, none)) {
        // With `why` as "import" the name is like "backups/before-import-20260101T120000Z.json".
        backup = UnusedName((fs::path(dataDir) / kBackupFolder).string(), "before-" + std::string(why), now);
        if (!WriteOwnExport(backup, current, now, error)) {
            backup.clear();
            return Fail(error, "the progress there could not be kept first, so nothing was replaced: " + error);
        }
    }
    std::string warning;
    // The save files last, the save time after the save data, as every save writes them.
    const std::string bak(SaveManager::kBackupSuffix);
    const std::string settingsFile = saves + std::string(SettingsStore::kFileName);
    const std::string statsFile = saves + std::string(StatisticsKeeper::kFileName);
    const std::string dataFile = saves + std::string(SaveManager::saveFileName) + std::string(SaveManager::kExtension);
    const std::string timeFile = saves + std::string(SaveManager::saveTimeFileName) + std::string(SaveManager::kExtension);
    // The && chain stops at the first write that fails. The statistics go before the save and
    // carry the mark of exactly the text written next, so if that save does not land,
    // ReadDataFolder sees two different marks and looks for older statistics in the backup.
    const bool ok =
        SaveWriter::WriteWithBackup(settingsFile, bundle.settings.ToJson(), settingsFile + bak, error, warning) &&
        SaveWriter::WriteWithBackup(statsFile, bundle.statistics.ToJson(SaveMark::Of(bundle.save.ToJson())),
                                    statsFile + bak, error, warning) &&
        SaveWriter::WriteWithBackup(dataFile, bundle.save.ToJson(), dataFile + bak, error, warning) &&
        host::Files::WriteAtomic(timeFile, JsonDateTime(bundle.saveTime).ToJson(), error);
    // By now some of the files may already be the new ones, so the message names the backup that
    // holds the progress as it was.
    if (!ok && !backup.empty()) error += "; the progress before is kept in " + backup;
    return ok;
}

std::string ProgressTransfer::ExportPath(const std::string& dataDir, host::DateTime now) {
    return UnusedName((fs::path(dataDir) / kExportFolder).string(), "progress", now);
}

// Stamps count whole seconds, so a second name in the same second gets a number:
// "progress-20260101T120000Z.json", then "progress-20260101T120000Z-2.json". The name is only
// looked for, not reserved; the caller has to write the file before a second call can avoid it.
std::string ProgressTransfer::UnusedName(const std::string& folder, std::string_view stem, host::DateTime now) {
    const std::string base = (fs::path(folder) / (std::string(stem) + "-" + Stamp(now))).string();
    std::string name = base + ".json";
    for (int n = 2; host::Files::Exists(name); ++n) name = base + "-" + std::to_string(n) + ".json";
    return name;
}

std::string ProgressTransfer::NewestExport(const std::string& dataDir, std::string& error) {
    const fs::path folder = fs::path(dataDir) / kExportFolder;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        error = "there is no export to import: " + folder.string() + " cannot be read (" + ec.message() + ")";
        return {};
    }
    std::string newest;
    fs::file_time_type newestTime{};
    // `ec` is shared by the steps in the loop. An entry that cannot be examined is skipped, and a
    // successful increment clears the error again. A failing increment ends the scan, and the
    // newest file found so far is still returned.
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path p = it->path();
        // is_regular_file follows links, so the separate is_symlink test is what keeps a link to a
        // regular file out.
        if (p.extension() != ".json" || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const fs::file_time_type t = it->last_write_time(ec);
        if (ec) continue;
        // Directory order is unspecified, so the comparison by path makes the choice repeatable
        // when two files have the same modification time.
        if (newest.empty() || t > newestTime || (t == newestTime && p.string() > newest)) {
            newest = p.string();
            newestTime = t;
        }
    }
    if (newest.empty()) error = "there is no export to import in " + folder.string();
    return newest;
}

}  // namespace Game::OutGame::Save
