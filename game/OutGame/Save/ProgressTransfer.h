#pragma once
// The whole progress of a player in one plain JSON file, to keep or to move
// to another machine: the save data, the save time, the statistics and the
// settings, under a format name and version so that a later game can read
// an older file. Reading one checks every part before anything is replaced;
// replacing a data folder's progress first keeps what was there as an export
// of its own under "backups/".
//
//   { "Format": "idle-defence-progress", "Version": 1,
//     "ExportedAt": "2026-01-01T12:00:00.000Z",
//     "SaveData": { ...saveData.json's keys... }, "SaveTime": { "value": ... },
//     "Statistics": { ...stats.json... }, "Settings": { ...settings.json... } }
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/Data/GameTables.h"
#include "game/OutGame/Save/SaveData.h"
#include "game/OutGame/Settings/GameSettings.h"
#include "game/OutGame/Statistics/GameStatistics.h"
#include "host/system/DateTime.h"

namespace Game::OutGame::Save {

struct ProgressBundle {
    SaveData save;
    host::DateTime saveTime;  // when the save was written
    GameStatistics statistics;
    GameSettings settings;
};

class ProgressTransfer {
public:
    ProgressTransfer() = delete;

    static constexpr std::string_view kFormat = "idle-defence-progress";
    static constexpr int kVersion = 1;
    // Far more than any progress holds (the statistics' series are bounded).
    static constexpr std::uintmax_t kMaxFileSize = 4u << 20;
    // Under the data folder: where the settings panel's export goes and its
    // import looks, and where a replaced progress is kept.
    static constexpr std::string_view kExportFolder = "exports";
    static constexpr std::string_view kBackupFolder = "backups";

    static std::string ToJson(const ProgressBundle& bundle, host::DateTime exportedAt);
    // Every part checked: the format and version, a save the game would load
    // without repair, a save time, statistics and settings it could have
    // written. False with `error` naming the part and what is wrong.
    static bool FromJson(const std::string& text, ProgressBundle& out, std::string& error);

    // Whether the game running `tables` could hold the progress: no perk
    // above the levels its table lists (a perk the table lacks has none),
    // no stat above the last row of a table that ends. False with `error`
    // naming the first that does not fit.
    static bool FitsContent(const SaveData& save, const Data::GameTables& tables, std::string& error);

    // Reads an export file: a regular file of at most kMaxFileSize (counted
    // while reading), then FromJson.
    static bool ReadExport(const std::string& path, ProgressBundle& out, std::string& error);
    // To a file the player names, replaced atomically (through a link, as
    // the state file is).
    static bool WriteExport(const std::string& path, const ProgressBundle& bundle, host::DateTime exportedAt,
                            std::string& error);
    // To a file of the game's own folders ("exports/", "backups/"), made when
    // missing, never written through what stands at its name.
    static bool WriteOwnExport(const std::string& path, const ProgressBundle& bundle, host::DateTime exportedAt,
                               std::string& error);

    // The progress in a data folder's files, as the game would load it (the
    // backup for an unusable save, the defaults for missing or unusable
    // statistics or settings, `now` for a missing save time); `notes` says
    // what stood in. False with `error` when the folder holds no usable save.
    static bool ReadDataFolder(const std::string& dataDir, host::DateTime now, ProgressBundle& out,
                               std::vector<std::string>& notes, std::string& error);
    // Replaces the folder's progress with `bundle`: what is there is first
    // kept as "backups/before-<why>-<time>.json" (`backup` names it, empty
    // when the folder held no progress), then the files are written as the
    // game writes them. Nothing is replaced when the backup cannot be kept.
    // No game may be running on the folder.
    static bool ReplaceDataFolder(const std::string& dataDir, const ProgressBundle& bundle, host::DateTime now,
                                  std::string_view why, std::string& backup, std::string& error);

    // The export file "exports/progress-<time>.json" of the moment `now`.
    static std::string ExportPath(const std::string& dataDir, host::DateTime now);
    // The newest regular .json file in "exports/" (by modification time, then
    // name); empty with `error` when there is none.
    static std::string NewestExport(const std::string& dataDir, std::string& error);
    // A name under `folder` not yet taken, from `stem` and `now`.
    static std::string UnusedName(const std::string& folder, std::string_view stem, host::DateTime now);
};

}  // namespace Game::OutGame::Save
