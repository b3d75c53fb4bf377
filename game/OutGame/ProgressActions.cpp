/*
 * Carries out export, import and reset of the whole progress from inside a running game. Each
 * action first finds the running game and stops with a message when its progress is not loaded or
 * its files are not kept. An export writes the state in memory to a new file and the run goes on.
 * Import and reset build a complete bundle first and pass it to one shared step that saves the
 * run, swaps the files, stops saving and asks for a restart, in that order.
 */
#include "game/OutGame/ProgressActions.h"

#include "game/Core/DataManager.h"
#include "game/Core/GameContent.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/ProgressTransfer.h"
#include "game/OutGame/Save/SaveEnvironment.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"

namespace Game::OutGame {

namespace {

using Save::ProgressBundle;
using Save::ProgressTransfer;

struct Running {
    OutGameManager* root = nullptr;
    Save::SaveManager* saves = nullptr;
    std::string folder;
};

// The running game's out-game root and data folder, or why there is none to work on.
bool Find(Running& r, ProgressActions::Outcome& failed) {
    // One test of `saves` covers both pointers: without a root it stays null. Once this has
    // returned true, the helpers below use r.root unchecked.
    r.root = Util::GetReference::OutGameManager();
    r.saves = r.root ? r.root->SaveManager() : nullptr;
    if (!r.saves || !r.saves->IsLoaded()) {
        failed.message = "the game has not loaded its progress yet";
        return false;
    }
    r.folder = r.saves->DataFolder();
    if (r.folder.empty() || !r.saves->SavingEnabled()) {
        failed.message = "this game keeps no files (saving is off for this run)";
        return false;
    }
    return true;
}

host::Scene& SceneOf(const Running& r) { return r.root->GetScene(); }
const host::Clock& ClockOf(const Running& r) { return SceneOf(r).Service<Save::SaveEnvironment>().Clock(); }

// The progress as it stands in memory, as a save now would write it.
ProgressBundle Current(const Running& r) {
    ProgressBundle b;
    const host::Clock& clock = ClockOf(r);
    // The local time only fills the save's SaveTime field, which SaveData::ToJson does not write.
    // The moment that reaches a file is `saveTime`, set next.
    b.save.Init(*r.root->OutGameVariables(), clock.LocalNow());
    b.saveTime = clock.Now();
    if (auto* stats = r.root->Statistics()) b.statistics = stats->Current();
    if (auto* settings = r.root->Settings()) b.settings = settings->Current();
    return b;
}

// Logs the message before moving it into the outcome, since the move may leave it empty. Failures
// of Find do not come through here, as there may be no root to reach the log by.
ProgressActions::Outcome Said(const Running& r, bool ok, std::string message) {
    SceneOf(r).GetLog().Write(message);
    return {ok, std::move(message)};
}

// Puts `bundle` in place of the files, the newest state of this run kept
// first; on success this run saves no more and starts again from them.
ProgressActions::Outcome Replace(const Running& r, const ProgressBundle& bundle, std::string_view why,
                                 const std::string& done) {
    // The files hold this very moment, so the backup taken of them does too.
    r.saves->Save();
    // ReplaceDataFolder takes its backup from the files and not from memory, so the save just made
    // has to be on disk before it runs.
    r.saves->Flush();
    std::string backup, error;
    if (!ProgressTransfer::ReplaceDataFolder(r.folder, bundle, ClockOf(r).Now(), why, backup, error))
        return Said(r, false, "Could not " + std::string(why) + " the progress: " + error);
    // Only after success: a failed replacement leaves the run saving as before. Once the files are
    // new, a further save would put this run's old state back over them.
    r.saves->StopSaving("its progress was replaced (" + std::string(why) + ")");
    SceneOf(r).RequestRestart();
    const std::string kept = backup.empty() ? "" : "; the progress before is kept in " + backup;
    SceneOf(r).Service<Save::SaveEnvironment>().SetRestartNote(done + kept);
    return Said(r, true, done + kept + "; the game starts again");
}

}  // namespace

ProgressActions::Outcome ProgressActions::Export() {
    Running r;
    Outcome failed;
    if (!Find(r, failed)) return failed;
    const host::DateTime now = ClockOf(r).Now();
    const std::string path = ProgressTransfer::ExportPath(r.folder, now);
    std::string error;
    if (!ProgressTransfer::WriteOwnExport(path, Current(r), now, error))
        return Said(r, false, "Could not export the progress: " + error);
    return Said(r, true, "Exported the progress to " + path);
}

ProgressActions::Outcome ProgressActions::ImportNewest() {
    Running r;
    Outcome failed;
    if (!Find(r, failed)) return failed;
    std::string error;
    const std::string path = ProgressTransfer::NewestExport(r.folder, error);
    if (path.empty()) return Said(r, false, "Nothing imported: " + error);
    ProgressBundle bundle;
    if (!ProgressTransfer::ReadExport(path, bundle, error) ||
        !ProgressTransfer::FitsContent(bundle.save, SceneOf(r).Service<GameContent>().Tables(), error))
        return Said(r, false, "Nothing imported, nothing changed: " + error);
    return Replace(r, bundle, "import", "Imported the progress from " + path);
}

ProgressActions::Outcome ProgressActions::ResetAll() {
    Running r;
    Outcome failed;
    if (!Find(r, failed)) return failed;
    ProgressBundle fresh;
    const auto* data = Util::GetReference::DataManager();
    // Every unlocked perk is listed at level 0; without a data manager the new game starts with no
    // perk listed.
    fresh.save.MakeNewSave(data ? data->GetUnlockedPerks() : std::vector<Data::PerkType>{}, ClockOf(r).LocalNow());
    fresh.saveTime = ClockOf(r).Now();
    if (auto* settings = r.root->Settings()) fresh.settings = settings->Current();
    return Replace(r, fresh, "reset", "Reset all progress to a new game");
}

}  // namespace Game::OutGame
