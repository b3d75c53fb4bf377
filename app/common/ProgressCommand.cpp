#include "app/common/ProgressCommand.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>
#include <vector>

#include "app/common/ContentFolder.h"
#include "app/common/RunnerOptions.h"
#include "game/Data/GameTables.h"
#include "game/OutGame/Save/ProgressTransfer.h"
#include "host/system/FileFolderLock.h"
#include "host/system/Files.h"
#include "host/system/FolderLock.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using Game::OutGame::Save::ProgressBundle;
using Game::OutGame::Save::ProgressTransfer;

// An export written into the save folder, or over the folder's lock, would
// stand where the game's own files are and could replace one of them.
bool AmongOwnFiles(const std::string& file, const std::string& dataDir) {
    return host::Files::IsInside(file, (fs::path(dataDir) / "saves").string()) ||
           host::Files::SameFile(file, host::FileFolderLock::PathIn(dataDir));
}

// The export read and checked against the content the game will run with,
// as a save of the folder would be loaded by it. False with the refusal said.
bool ReadImport(const RunnerOptions& o, ProgressBundle& bundle, std::ostream& err) {
    std::string error;
    if (!ProgressTransfer::ReadExport(o.importFile, bundle, error)) {
        err << "idle-defence: --import: " << error << "; nothing was changed\n";
        return false;
    }
    std::string contentDir = o.contentDir;
    if (contentDir.empty() && !ContentFolder::OfThisProgram(contentDir, error)) {
        err << "idle-defence: --import: " << error << "; nothing was changed\n";
        return false;
    }
    std::vector<std::string> errors;
    const Game::Data::GameTables tables = Game::Data::LoadGameTables(contentDir, errors);
    if (!errors.empty()) {
        err << "idle-defence: --import: the content in '" << contentDir << "' cannot be used (" << errors.front()
            << (errors.size() > 1 ? "; and " + std::to_string(errors.size() - 1) + " more" : std::string())
            << "); nothing was changed\n";
        return false;
    }
    if (!ProgressTransfer::FitsContent(bundle.save, tables, error)) {
        err << "idle-defence: --import: " << o.importFile << ": " << error << "; nothing was changed\n";
        return false;
    }
    return true;
}

}  // namespace

int RunProgressCommand(const RunnerOptions& o, std::ostream& out, std::ostream& err) {
    const bool exporting = !o.exportFile.empty();
    const std::string flag = exporting ? "--export" : "--import";
    std::string dataDir = o.dataDir, error;
    if (dataDir.empty() && !host::Files().DataDirectory(dataDir, error)) {
        err << "idle-defence: " << flag << ": " << error << "\n";
        return 2;
    }
    const host::DateTime now =
        o.now ? *o.now : host::DateTime::FromSystemTime(std::chrono::system_clock::now());
    // Everything of an import is checked before anything in the folder
    // changes: a refused one makes no folder and writes no lock file.
    ProgressBundle imported;
    if (!exporting && !ReadImport(o, imported, err)) return 2;
    // A game playing from the folder would write over an import at its next
    // save, and an export of it could catch its files between two saves.
    std::unique_ptr<host::FolderLock> lock = host::FolderLock::ForThisPlatform();
    // An import may go to a folder not made yet: made first, so that it is locked too.
    if (!exporting && !host::Files::IsDirectory(dataDir) && !host::Files::CreateDirectories(dataDir, error)) {
        err << "idle-defence: --import: " << error << "; nothing was changed\n";
        return 2;
    }
    if (host::Files::IsDirectory(dataDir)) {
        std::string message;
        if (lock->Acquire(dataDir, message) == host::FolderLock::Result::InUse) {
            err << "idle-defence: " << flag << ": " << message << "; nothing was changed\n";
            return 2;
        }
    } else if (exporting) {
        err << "idle-defence: --export: there is no data folder '" << dataDir << "' to export\n";
        return 2;
    }

    if (exporting) {
        // As for the run's own outputs: the content the game reads is never written over.
        // With no content found there is none to guard; the run would say so.
        std::string contentDir = o.contentDir;
        std::string unfound;
        if (contentDir.empty() && !ContentFolder::OfThisProgram(contentDir, unfound)) contentDir.clear();
        if (!CheckOutputs(o, {{"--export", o.exportFile}}, contentDir, {}, error)) {
            err << "idle-defence: " << error << "; nothing was written\n";
            return 2;
        }
        if (AmongOwnFiles(o.exportFile, dataDir)) {
            err << "idle-defence: --export: '" << o.exportFile
                << "' lies in the save folder, beside the game's own files; choose a file elsewhere\n";
            return 2;
        }
        ProgressBundle bundle;
        std::vector<std::string> notes;
        if (!ProgressTransfer::ReadDataFolder(dataDir, now, bundle, notes, error)) {
            err << "idle-defence: --export: " << error << "\n";
            return 2;
        }
        for (const std::string& n : notes) err << "idle-defence: --export: " << n << "\n";
        if (!ProgressTransfer::WriteExport(o.exportFile, bundle, now, error)) {
            err << "idle-defence: --export: " << error << "\n";
            return 2;
        }
        out << "exported the progress in " << dataDir << " to " << o.exportFile << "\n";
        return 0;
    }

    std::string backup;
    if (!ProgressTransfer::ReplaceDataFolder(dataDir, imported, now, "import", backup, error)) {
        err << "idle-defence: --import: " << error << "\n";
        return 2;
    }
    out << "imported " << o.importFile << " into " << dataDir
        << (backup.empty() ? std::string(" (it held no progress before)")
                           : "; the progress before is kept in " + backup)
        << "\n";
    return 0;
}

}  // namespace app
