#pragma once
// The two save files: where they live, writing them, reading them at start
// (or making them on a first start) and the offline reward.
//
// A file that cannot be loaded as written is never overwritten in place: it
// is moved or copied aside as "<name>.json.broken-<UTC time>" first, with a
// log line, so a player's progress can always be recovered by hand. Every
// write goes through a temporary file renamed over the old one, so a crash
// leaves either the old or the new file, never half of one; and the save-data
// file being replaced is kept as "saveData.json.bak", which is loaded when the
// save-data file itself cannot be.
//
// Saving only turns the state into text on the calling thread; a writer
// thread puts it on disk (see SaveWriter). Flush waits for it, as quitting
// must. What became of each save is told on the frame thread by Poll (each
// frame) and Flush: "Save Success: " once the file holding it is on disk,
// "Save Failed: " once a write failed. While saves fail the manager says so
// (SavesFailing), so the player can be told.
//
// The time written into the save-time file never goes back: a clock set back
// stamps the later moment already saved, so turning the clock back and forth
// cannot pay the time away twice.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/OutGame/Save/SaveData.h"
#include "game/OutGame/Save/SaveWriter.h"
#include "host/system/DateTime.h"

namespace host {
class Scene;
}
namespace Game::OutGame {
class OutGameVariables;
}

namespace Game::OutGame::Save {

// A file of its own beside the save files ("stats.json", "settings.json"),
// handed to the writer with every save so that it lands the way they do.
class SaveCompanion {
public:
    virtual ~SaveCompanion() = default;
    virtual std::string_view FileName() const = 0;
    // The text to write with this save; nothing when the file needs no write
    // (unchanged, or not loaded yet: writing then would replace what is there).
    // The maker runs later, perhaps on the writer's thread: it must own a copy
    // of what it writes. `saveMark` is the mark of the save it goes with.
    virtual std::optional<TextMaker> TextForSave(std::string_view saveMark) = 0;
};

class SaveManager {
public:
    static constexpr std::string_view saveFileName = "saveData";
    static constexpr std::string_view saveTimeFileName = "saveTime";
    static constexpr std::string_view kExtension = ".json";
    static constexpr std::string_view kBackupSuffix = ".bak";
    // Eight hours: beyond that the game pays nothing more for time away.
    static constexpr int kMaxOfflineMinutes = 480;
    // Ours hold a few hundred bytes; anything this large is not one of them.
    static constexpr std::uintmax_t kMaxFileSize = 1 << 20;

    SaveManager(host::Scene& scene, OutGameVariables& variables);

    void Init();
    // Writes both files from the progression state. Does nothing before Load
    // has run, or after Load found a file it could neither read nor move aside.
    void Save();
    // Waits until every save asked for so far is on disk (or failed), and
    // tells what became of them as Poll does.
    void Flush();
    // Tells what became of the writes finished since the last call: the log
    // lines, and the failing state with its listener. Called every frame.
    void Poll();

    // Saves asked for between BeginBatch and the matching EndBatch are made
    // as one at the end (see SaveBatch), so a change of several steps reaches
    // the disk whole.
    void BeginBatch() { ++batchDepth; }
    void EndBatch();

    // Whether saving fails now: the last write failed, or saving is off for
    // this run. The message names the path and the reason.
    bool SavesFailing() const { return failing || !storeFailure.empty(); }
    const std::string& SaveFailure() const { return failing ? failure : storeFailure; }
    // Where the files written are kept in turn by a store of their own (a
    // browser's storage), that store can fail after a write landed: `why`
    // says so, and saves count as failing until it is told empty again.
    void SetStoreFailure(const std::string& why);
    // Told on the frame thread when saving starts failing (true, with the
    // message) and when it works again (false).
    void SetFailureListener(std::function<void(bool failing, const std::string& message)> listener) {
        failureListener = std::move(listener);
    }
    // The writer, for checks of the texts it is given.
    SaveWriter& Writer() { return writer; }
    // Reads (or first makes) both files, pays the offline reward, and loads the
    // progression state. Never fails: whatever is wrong is logged and the game
    // goes on from the best state it can keep.
    void Load();
    // Writes both files with the starting values and returns the record written.
    SaveData MakeNewSave();
    // The offline reward for the time since `befTime`: the new coin total.
    // Remembers the whole minutes and the reward for the offline-reward panel.
    double CalculateCoin(double befCoin, host::DateTime befTime, int WaveNum);

    // The folder with a trailing '/'; empty until Load has found the data folder.
    const std::string& SavePath() const { return savePath; }
    // The data folder the save folder lies in; empty until Load has found it.
    const std::string& DataFolder() const { return dataFolder; }
    // Waits for the writer, then saves no more in this run: the files are
    // about to be replaced (an import, a reset) and must not be overwritten
    // by the state in memory. Logged with `reason`.
    void StopSaving(const std::string& reason);
    const std::string& SaveTimePath() const { return savePath; }
    std::string SaveDataFile() const;
    std::string SaveTimeFile() const;
    std::string BackupFile() const;

    // Written with every save from now on; the companion outlives the manager.
    void AddCompanion(SaveCompanion& companion) { companions.push_back(&companion); }
    // A companion's file in the save folder; empty while there is no folder.
    std::string CompanionPath(std::string_view fileName) const;

    // Reads a save file; false with `error` for an unreadable or oversized one.
    static bool ReadSaveFile(const std::string& path, std::string& text, std::string& error);
    // An unused "<path>.broken-<time>" name, and the move of a file there.
    std::string AsideName(const std::string& path) const;
    bool MoveAside(const std::string& path, std::string& aside, std::string& error) const;

    // A line of the debug log.
    void Log(std::string line) const;

    // The whole minutes since the last save, as the clock says, before the
    // cap of kMaxOfflineMinutes; 0 when the clock is behind the save.
    int64_t MinutesAway() const { return minutesAway; }
    int OfflineMinutes() const { return timeSpan; }
    double OfflineCoin() const { return offlineCoin; }
    bool IsLoaded() const { return loaded; }
    bool SavingEnabled() const { return loaded && !savingOff; }
    // The mark of the save-data text loaded (the file or its backup); empty
    // for a new save.
    const std::string& LoadedSaveMark() const { return loadedMark; }

private:
    // The save-data record to start from, or nothing for a brand-new save.
    std::optional<SaveData> ReadSaveData();
    // Reads and checks one save-data file; false with `error`, `text` holds what was read.
    static bool ParseSaveData(const std::string& path, SaveData& data, std::string& text, std::string& error);
    // The backup, after the save-data file proved missing or unusable; `why`
    // opens the log line. Nothing when the backup is missing or unusable too.
    std::optional<SaveData> ReadBackup(const std::string& why);
    // Values out of range are repaired, keeping the original beside it.
    void Repair(const std::string& path, const std::string& text, SaveData& data);
    // Temporary files of writes that a killed run left behind.
    void RemoveStaleTemporaries() const;
    // With `companions` the companion files' texts come along.
    SaveTexts Texts(const SaveData& data, bool companions);
    void SetFailing(bool now, const std::string& message);
    // "Save Failed: " in the log (once for a failure that repeats) and the failing state.
    void TellFailure(const std::string& error);
    // The moment of the last save; nothing when there is no usable one.
    std::optional<host::DateTime> ReadSaveTime();
    void TurnSavingOff(const std::string& reason);

    host::Scene& scene;
    OutGameVariables& variables;
    std::string savePath;
    std::string dataFolder;
    bool loaded = false;
    bool savingOff = false;
    std::string loadedMark;
    int timeSpan = 0;
    int64_t minutesAway = 0;
    double offlineCoin = 0.0;
    std::vector<SaveCompanion*> companions;
    // The coins of the newest save, written in place of an amount that is not a number.
    double lastGoodCoin = 0.0;
    // The latest moment a save-time file holds or will hold: no stamp goes before it.
    std::optional<host::DateTime> stampFloor;
    int batchDepth = 0;
    bool batchedSave = false;
    // Hand-overs whose fate the log has told.
    uint64_t toldUpTo = 0;
    bool failing = false;
    std::string failure;
    std::string storeFailure;
    std::string lastToldFailure;
    int untoldFailures = 0;  // repeats of the last failure, not logged one by one
    std::function<void(bool, const std::string&)> failureListener;
    // Last: destroyed first, so the newest save lands before the rest goes.
    SaveWriter writer;
};

}  // namespace Game::OutGame::Save
