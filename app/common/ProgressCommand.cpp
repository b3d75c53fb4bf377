#include "app/common/ProgressCommand.h"

#include <filesystem>
#include <ostream>
#include <system_error>
#include <vector>

#include "app/common/RunnerOptions.h"
#include "game/OutGame/Save/ProgressTransfer.h"
#include "host/system/Files.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using Game::OutGame::Save::ProgressBundle;
using Game::OutGame::Save::ProgressTransfer;

// An export written into the save folder would stand where the game's own
// files are, and could replace one of them.
bool InSaveFolder(const std::string& file, const std::string& dataDir) {
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(fs::path(dataDir) / "saves", ec);
    if (ec) return false;
    const fs::path target = fs::weakly_canonical(file, ec);
    return !ec && target.parent_path() == folder;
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

    if (exporting) {
        if (InSaveFolder(o.exportFile, dataDir)) {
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

    // Everything is checked before anything in the folder changes.
    ProgressBundle bundle;
    if (!ProgressTransfer::ReadExport(o.importFile, bundle, error)) {
        err << "idle-defence: --import: " << error << "; nothing was changed\n";
        return 2;
    }
    std::string backup;
    if (!ProgressTransfer::ReplaceDataFolder(dataDir, bundle, now, "import", backup, error)) {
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
