/*
 * Turns the game's progression state into save files and back, and works out the coins earned
 * while the player was away. Load must run first: it finds the folder, reads the save-data file or
 * its backup, falls back to starting values, pays the offline reward and then lets Save through.
 * Save fixes the state as text on the calling thread and hands it to the writer, whose outcomes
 * come back later through Poll or Flush. Write failures, a store's failures and the saving-off
 * switch feed one failing state, told to the listener when it flips. Time stamps share a floor
 * that keeps them from going backwards.
 */
#include "game/OutGame/Save/SaveManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "game/Core/DataManager.h"
#include "game/Core/GameTrace.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/JsonDateTime.h"
#include "game/OutGame/Save/SaveEnvironment.h"
#include "game/OutGame/Save/SaveMark.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/Amount.h"
#include "game/Util/GetReference.h"
#include "host/system/Files.h"
#include "host/scene/Scene.h"

namespace Game::OutGame::Save {

using host::DateTime;
using host::Files;

namespace {

// A lone "/" is kept, since the loop stops at one character; "/data//" becomes "/data", ready for
// Load to append "/saves/".
std::string WithoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// Fixed-width fields make names sort by time and hold no colons: 5 March 2024, 07:08:09 gives
// "20240305T070809Z".
std::string Stamp(DateTime t) {
    DateTime::Civil c = t.ToCivil();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
    return buf;
}

}  // namespace

// Only references are kept and nothing is read from disk here, so both objects must outlive the
// manager.
SaveManager::SaveManager(host::Scene& scene, OutGameVariables& variables)
    : scene(scene), variables(variables) {}

void SaveManager::Init() {
    Log("Init SaveManager");
}

// savePath brings its own trailing '/', so with the data folder "/data" this gives
// "/data/saves/saveData.json". Before Load has found the folder it is a bare file name.
std::string SaveManager::SaveDataFile() const {
    return savePath + std::string(saveFileName) + std::string(kExtension);
}

std::string SaveManager::SaveTimeFile() const {
    return savePath + std::string(saveTimeFileName) + std::string(kExtension);
}

void SaveManager::Log(std::string line) const {
    scene.GetLog().Write(std::move(line));
}

// Nothing sets savingOff back to false, and Poll leaves the failing state alone while it is set,
// so the player's warning stays for the rest of the run.
void SaveManager::TurnSavingOff(const std::string& reason) {
    savingOff = true;
    Log("Saving is off for this run: " + reason);
    SetFailing(true, "progress is not saved in this run: " + reason);
}

std::string SaveManager::BackupFile() const {
    return SaveDataFile() + std::string(kBackupSuffix);
}

// Shared by Save and MakeNewSave. Calling it moves stampFloor forward, so it is more than a plain
// conversion.
SaveTexts SaveManager::Texts(const SaveData& data, bool withCompanions) {
    // Never before a moment already stamped: a clock set back must not make
    // the time away look longer at the next start.
    DateTime stamp = scene.Service<SaveEnvironment>().Clock().Now();
    // With the floor at 12:00 and the clock set back to 11:00, the stamp is 12:00; at 12:05 the
    // clock counts again and the floor follows it.
    if (stampFloor && stamp < *stampFloor) stamp = *stampFloor;
    stampFloor = stamp;
    SaveTexts texts{SaveDataFile(), data.ToJson(), BackupFile(), SaveTimeFile(), JsonDateTime(stamp).ToJson(), {}};
    // The mark is taken from the exact text going to disk. Loading computes it from the text read,
    // so the two agree for an unchanged file.
    const std::string mark = withCompanions ? SaveMark::Of(texts.dataText) : std::string();
    if (withCompanions)
        for (SaveCompanion* c : companions)
            if (std::optional<TextMaker> text = c->TextForSave(mark)) {
                // A companion that returned nothing is left out of the list, so the writer gets no
                // text for its file.
                const std::string path = CompanionPath(c->FileName());
                texts.companions.push_back({path, std::move(*text), path + std::string(kBackupSuffix)});
            }
    return texts;
}

// An empty result, rather than the bare file name, keeps a companion's file from being looked for
// in the working directory.
std::string SaveManager::CompanionPath(std::string_view fileName) const {
    return savePath.empty() ? std::string() : savePath + std::string(fileName);
}

// The message is refreshed even when the state stays the same, but the listener hears only a flip
// of the combined state. If a store failure is still set, clearing this one changes nothing for
// the listener.
void SaveManager::SetFailing(bool now, const std::string& message) {
    if (now) failure = message;
    if (failing == now) return;
    // Must be read before failing changes, or the comparison below would never see a difference.
    const bool was = SavesFailing();
    failing = now;
    if (!now) failure.clear();
    if (failureListener && was != SavesFailing()) failureListener(SavesFailing(), SaveFailure());
}

// Kept apart from the writer's failures, so a successful write does not clear it. A new reason
// replacing an old one is logged, but the listener is not called again since saves were failing
// already.
void SaveManager::SetStoreFailure(const std::string& why) {
    if (why == storeFailure) return;
    const bool was = SavesFailing();
    if (!why.empty())
        Log("Save Failed: " + why);
    else
        Log("Saving works again: the saves are kept");
    storeFailure = why;
    if (failureListener && was != SavesFailing()) failureListener(SavesFailing(), SaveFailure());
}

void SaveManager::Poll() {
    // upTo in an outcome is a running count of hand-overs, compared with toldUpTo so that no save
    // is reported twice.
    for (SaveWriter::Outcome& o : writer.TakeOutcomes()) {
        if (!o.warning.empty()) Log("Save warning: " + o.warning);
        if (o.ok) {
            // A write finishing after saving was turned off must not announce that saving works
            // again.
            if (failing && !savingOff) {
                // The first failure was logged and not counted, hence the + 1: one error seen
                // three times in a row leaves the counter at 2 and is told as 3 saves.
                Log("Saving works again" + (untoldFailures > 0 ? " after " + std::to_string(untoldFailures + 1) +
                                                                     " saves that could not be written"
                                                               : std::string()));
                untoldFailures = 0;
                // Forgetting the text lets the same error be logged anew if it comes back after
                // this recovery.
                lastToldFailure.clear();
                SetFailing(false, {});
            }
            // Saves merged into a newer one are on disk with it.
            for (; toldUpTo < o.upTo; ++toldUpTo) Log("Save Success: " + SaveDataFile());
        } else {
            // Failed hand-overs are skipped here so a later success does not claim them. With
            // toldUpTo at 3, a failure up to 5 moves it to 5, and a success up to 6 then logs one
            // line.
            toldUpTo = std::max(toldUpTo, o.upTo);
            TellFailure(o.error);
        }
    }
}

// Also used for a save folder that cannot be made, a failure that never reaches the writer and so
// has no outcome for Poll.
void SaveManager::TellFailure(const std::string& error) {
    // Said at once; the same failure again and again is counted rather than logged each time.
    if (error != lastToldFailure) {
        Log("Save Failed: " + error);
        lastToldFailure = error;
    } else {
        ++untoldFailures;
    }
    SetFailing(true, error);
}

// Batches nest: only the outermost end saves, and an end without a begin leaves the depth at 0.
void SaveManager::EndBatch() {
    if (batchDepth > 0) --batchDepth;
    if (batchDepth == 0 && batchedSave) {
        // Cleared before saving, so the request is used up even if Save returns early.
        batchedSave = false;
        Save();
    }
}

void SaveManager::Save() {
    if (!loaded) {
        // Writing now would put an empty state over the player's progress.
        Log("Save skipped: the save has not been loaded yet");
        return;
    }
    // Checked before the batch, so no save is remembered for later once saving is off.
    if (savingOff) return;
    if (batchDepth > 0) {
        batchedSave = true;  // made once the batch ends, with all of its steps
        return;
    }
    // Outcomes of earlier writes are told first, which keeps the log in order.
    Poll();
    const auto& clock = scene.Service<SaveEnvironment>().Clock();
    SaveData data;
    data.Init(variables, clock.LocalNow());
    if (!std::isfinite(data.Coin)) {
        // JSON cannot hold it, and writing 0 instead would silently wipe the player's coins.
        Log("Coin amount " + std::to_string(data.Coin) + " cannot be saved; the save keeps the last good amount " +
            std::to_string(lastGoodCoin));
        data.Coin = lastGoodCoin;
    }
    // After a replaced amount this stores the same value again, so a run of unusable amounts keeps
    // falling back to the last finite one.
    lastGoodCoin = data.Coin;
    std::string error;
    // The folder may have been removed while the game ran; the progress must still land somewhere.
    if (!Files::MakeOwnFolder(savePath, error)) {
        // The state in memory is untouched, so the next Save tries the folder again.
        TellFailure(error);
        return;
    }
    // The state is fixed here; the writer only puts the text on disk.
    writer.Submit(Texts(data, true));
    // Traced at the hand-over; whether the text reached the disk is known only once Poll takes the
    // outcome.
    if (auto* trace = GameTrace::Of(scene)) trace->SaveWritten(SaveDataFile());
}

// Flush comes before the switch because Poll can clear an earlier failure only while savingOff is
// still false.
void SaveManager::StopSaving(const std::string& reason) {
    Flush();
    // Not a failure: the files on disk are newer than this run, and the game
    // is about to start again from them.
    savingOff = true;
    Log("Saving is off for this run: " + reason);
}

// The wait must come first: polling earlier would leave the last outcomes untold until the next
// Poll.
void SaveManager::Flush() {
    writer.Flush();
    Poll();
}

// Returns a usable record in each case, even when nothing could be written; Load relies on that to
// let the game start.
SaveData SaveManager::MakeNewSave() {
    const auto& clock = scene.Service<SaveEnvironment>().Clock();
    SaveData data;
    auto* dataManager = Util::GetReference::DataManager();
    // Without a data manager the record starts with no perks instead of failing.
    data.MakeNewSave(dataManager ? dataManager->GetUnlockedPerks() : std::vector<Data::PerkType>{},
                     clock.LocalNow());
    lastGoodCoin = data.Coin;
    if (savePath.empty() || savingOff) return data;  // no folder to write to, or one we must not touch
    std::string error, warning;
    if (!Files::MakeOwnFolder(savePath, error)) {
        TellFailure(error);
        return data;
    }
    // Written before anything else runs, so the files exist once loading goes on.
    writer.Flush();
    // Companions are left out, so starting values go to the two save files alone.
    const SaveTexts texts = Texts(data, false);
    const bool ok = SaveWriter::WriteNow(texts, error, warning);
    if (!warning.empty()) Log("Save warning: " + warning);
    if (!ok) {
        TellFailure(error);
        return data;
    }
    // Set only after the write succeeded; a start held in memory leaves the mark as it was.
    loadedMark = SaveMark::Of(texts.dataText);
    Log("Made New Save: " + SaveDataFile());
    return data;
}

// The order matters: folder, leftovers, save data, save time, reward, and only then the
// progression state. Each failure on the way leads to the starting values or to no reward, not to
// an early return.
void SaveManager::Load() {
    auto& env = scene.Service<SaveEnvironment>();
    const DateTime now = env.Clock().Now();
    timeSpan = 0;
    offlineCoin = 0.0;

    std::string dir, error;
    std::optional<SaveData> data;
    std::optional<DateTime> savedAt;
    if (!env.Files().DataDirectory(dir, error)) {
        TurnSavingOff(error);
    } else {
        dataFolder = WithoutTrailingSlash(std::move(dir));
        savePath = dataFolder + "/saves/";
        if (!Files::MakeOwnFolder(savePath, error)) {
            TurnSavingOff(error);
        } else {
            // Save refuses to write until loaded is set, so on a first load this cannot take away
            // a temporary file that Save is still using.
            RemoveStaleTemporaries();
            data = ReadSaveData();
            // Read only when a record was found, as a time without its save would pay a reward on
            // starting values.
            if (data) savedAt = ReadSaveTime();
        }
    }
    if (!data) {
        // With saving off this only fills the record: the game plays from the starting values in memory.
        data = MakeNewSave();
        // Equal to the clock reading above, so a new save counts as no time away.
        savedAt = now;
    }
    // A save stamped after the clock's now (the clock was set back) keeps its
    // moment: the next stamps start from there.
    if (savedAt && now < *savedAt) stampFloor = *savedAt;

    // A record without a usable time falls back to now, which pays nothing. The rate follows the
    // highest wave cleared, not the wave being played.
    const double coins = CalculateCoin(data->Coin, savedAt.value_or(now), data->ClearedWave);
    lastGoodCoin = coins;
    loaded = true;
    variables.Load(data->SoundOn, coins, data->Gem, data->Stat, data->Types, data->Levels, data->WaveNum,
                   data->ClearedWave);
}

// Covers companions registered so far, so they have to be added before Load for their leftovers to
// go too.
void SaveManager::RemoveStaleTemporaries() const {
    int removed = 0;
    std::string error;
    std::vector<std::string> files = {SaveDataFile(), SaveTimeFile(), BackupFile()};
    for (SaveCompanion* c : companions) {
        files.push_back(CompanionPath(c->FileName()));
        files.push_back(files.back() + std::string(kBackupSuffix));
    }
    for (const std::string& file : files) {
        // A negative count means failure; it is logged and the remaining files are still tried.
        const int n = Files::RemoveStaleTemporaries(file, error);
        if (n < 0) Log("Could not remove what an interrupted save left behind: " + error);
        else removed += n;
    }
    // The backups' hard links, made and renamed in one step by the writer.
    std::error_code ec;
    for (const std::string& file : files) {
        if (!file.ends_with(kBackupSuffix)) continue;
        const std::string link = file + ".link";
        // is_regular_file follows links, so the symlink test comes first and only a real file is
        // removed. With the error code given, a failure does not throw; the file is just not
        // counted.
        if (!std::filesystem::is_symlink(link, ec) && std::filesystem::is_regular_file(link, ec) &&
            std::filesystem::remove(link, ec))
            ++removed;
    }
    if (removed > 0)
        Log("Removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
            " left by an interrupted save");
}

// Parsing is skipped when reading fails, so error comes from the step that stopped. The text is
// handed out because callers need it for the mark and for a copy of the original.
bool SaveManager::ParseSaveData(const std::string& path, SaveData& data, std::string& text, std::string& error) {
    return ReadSaveFile(path, text, error) && SaveData::FromJson(text, data, error);
}

// Nothing returned means starting values, but for two reasons: no usable save exists, or one
// exists that could not be moved. The second has turned saving off, which stops MakeNewSave from
// writing over it.
std::optional<SaveData> SaveManager::ReadSaveData() {
    const std::string path = SaveDataFile();
    if (!Files::Exists(path)) {
        Log("No such saveFile exists");
        if (!Files::Exists(BackupFile())) return std::nullopt;
        return ReadBackup("Save file " + path + " is missing");
    }
    std::string text, error;
    SaveData data;
    if (!ParseSaveData(path, data, text, error)) {
        std::string aside, moveError;
        // Moved before the backup is tried, since the next save writes to this same path.
        if (!MoveAside(path, aside, moveError)) {
            // Making a new save now would replace the only copy of the player's progress.
            TurnSavingOff("save file " + path + " cannot be used (" + error +
                          ") and cannot be moved aside (" + moveError + "); it is left untouched");
            return std::nullopt;
        }
        return ReadBackup("Save file " + path + " cannot be used (" + error + "); kept it as " + aside);
    }
    // Taken from the text as read, before Repair changes the record, so it still matches what was
    // written.
    loadedMark = SaveMark::Of(text);
    Repair(path, text, data);
    return data;
}

// The backup is only read, not copied back; the save-data file reappears with the next successful
// save.
std::optional<SaveData> SaveManager::ReadBackup(const std::string& why) {
    const std::string backup = BackupFile();
    if (!Files::Exists(backup)) {
        Log(why + "; there is no backup; started a new save");
        return std::nullopt;
    }
    std::string text, error;
    SaveData data;
    if (!ParseSaveData(backup, data, text, error)) {
        std::string aside, moveError;
        // An unusable backup is moved away as well, because later saves put their own backup under
        // this name.
        if (!MoveAside(backup, aside, moveError)) {
            TurnSavingOff(why + "; the backup " + backup + " cannot be used either (" + error +
                          ") and cannot be moved aside (" + moveError + "); both are left untouched");
            return std::nullopt;
        }
        Log(why + "; the backup " + backup + " cannot be used either (" + error + "); kept it as " + aside +
            "; started a new save");
        return std::nullopt;
    }
    Log(why + "; loaded the backup " + backup);
    // This is the mark of the older text actually loaded, not of the file that was lost.
    loadedMark = SaveMark::Of(text);
    Repair(backup, text, data);
    return data;
}

// Changes the record in memory only; the file keeps its old values until the next save.
void SaveManager::Repair(const std::string& path, const std::string& text, SaveData& data) {
    std::vector<std::string> repaired = data.RepairValues();
    if (repaired.empty()) return;
    // The next save replaces the file, so keep what was really there.
    std::string aside = AsideName(path), copyError;
    std::string fixes;
    // Joins the fixes on one log line: two entries "a" and "b" read "a; b".
    for (const std::string& r : repaired) fixes += (fixes.empty() ? "" : "; ") + r;
    if (Files::WritePrivate(aside, text, copyError))
        Log("Save file " + path + " held values no game writes, repaired: " + fixes + "; the original is kept as " +
            aside);
    else
        Log("Save file " + path + " held values no game writes, repaired: " + fixes +
            "; the original could not be kept (" + copyError + ")");
}

// Nothing returned makes Load use the current time, so the player loses one reward but no
// progress. That is why a failed move does not turn saving off here, unlike for the save data.
std::optional<DateTime> SaveManager::ReadSaveTime() {
    const std::string path = SaveTimeFile();
    if (!Files::Exists(path)) {
        Log("Save time file " + path + " is missing; no offline reward this time");
        return std::nullopt;
    }
    std::string text, error;
    JsonDateTime stamp;
    if (!ReadSaveFile(path, text, error) || !JsonDateTime::FromJson(text, stamp, error)) {
        std::string aside, moveError;
        if (MoveAside(path, aside, moveError))
            Log("Save time file " + path + " cannot be used (" + error + "); kept it as " + aside +
                "; no offline reward this time");
        else
            Log("Save time file " + path + " cannot be used (" + error + "); no offline reward this time");
        return std::nullopt;
    }
    return stamp.ToDateTime();
}

bool SaveManager::ReadSaveFile(const std::string& path, std::string& text, std::string& error) {
    // The limit is 1 << 20, or 1,048,576 bytes, and keeps a huge file from being read into memory.
    return Files::ReadAll(path, text, error, kMaxFileSize);
}

// Only picks a name and creates nothing. A second file set aside in the same second gets "-2"
// after the time, a third "-3".
std::string SaveManager::AsideName(const std::string& path) const {
    const std::string base = path + ".broken-" + Stamp(scene.Service<SaveEnvironment>().Clock().Now());
    std::string name = base;
    // A dangling link takes a name too: the copy kept aside must never be written through one.
    for (int n = 2; Files::NameTaken(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// The new name lies in the same folder, so this is a plain rename. aside is filled in even on
// failure.
bool SaveManager::MoveAside(const std::string& path, std::string& aside, std::string& error) const {
    aside = AsideName(path);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        error = "cannot rename to '" + aside + "': " + ec.message();
        return false;
    }
    return true;
}

// Returns the new total without storing it in the progression state; Load does that. 600 minutes
// away at 2.5 coins a minute pays for 480 minutes, 1200 coins, while minutesAway still says 600.
double SaveManager::CalculateCoin(double befCoin, DateTime befTime, int WaveNum) {
    const DateTime now = scene.Service<SaveEnvironment>().Clock().Now();
    minutesAway = std::max<int64_t>(DateTime::WholeMinutesBetween(befTime, now), 0);
    // Capped at the top only, so a negative span survives for the log: a save 10 minutes ahead
    // gives -10 here and 0 in minutesAway.
    int64_t minutes = std::min<int64_t>(DateTime::WholeMinutesBetween(befTime, now), kMaxOfflineMinutes);
    if (minutes < 0) {
        // The device clock was set back: time away cannot be negative, and it must not cost coins.
        Log("The last save lies " + std::to_string(-minutes) +
            " minutes ahead of the clock; no offline reward this time");
        minutes = 0;
    }
    // The value now lies between 0 and 480, so narrowing it loses nothing.
    const int m = static_cast<int>(minutes);
    auto* dataManager = Util::GetReference::DataManager();
    const double perMinute = dataManager ? dataManager->GetWaveCoin(WaveNum) : 0.0;
    timeSpan = m;
    offlineCoin = Util::Amount::Product(perMinute, m);
    // The panel may not exist yet; the same numbers stay available through OfflineMinutes and
    // OfflineCoin.
    if (auto* ui = Util::GetReference::UIManager()) {
        ui->timeSpan = timeSpan;
        ui->offlineCoin = offlineCoin;
    }
    if (auto* trace = GameTrace::Of(scene)) trace->OfflineReward(timeSpan, perMinute, offlineCoin);
    return Util::Amount::Sum(offlineCoin, befCoin);
}

}  // namespace Game::OutGame::Save
