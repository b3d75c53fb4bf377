/*
 * Tries a companion file, then its backup, and reports which of them the parser accepted. An
 * unusable file is moved aside before the backup is tried, and the reasons gather in `why`, which
 * becomes a single log line at the end.
 */
#include "game/OutGame/Save/CompanionFile.h"

#include "game/OutGame/Save/SaveManager.h"
#include "host/scene/Scene.h"
#include "host/system/Files.h"

namespace Game::OutGame::Save {

CompanionFile::Outcome CompanionFile::Read(SaveManager& saves, std::string_view fileName, std::string_view what,
                                           std::string_view fallback, const Parse& parse) {
    const std::string path = saves.CompanionPath(fileName);
    if (path.empty()) return Outcome::NoFolder;
    const std::string backup = path + std::string(SaveManager::kBackupSuffix);
    const std::string head = std::string(what) + " " + path;
    // May run twice, for the file and for its backup, so `parse` must cope with a second call
    // after a failed first one.
    auto tryRead = [&](const std::string& file, std::string& error) {
        std::string text;
        return SaveManager::ReadSaveFile(file, text, error) && parse(text, error);
    };
    // The file, or why not, as the log line's first part.
    std::string why;
    // Set once a copy exists but fails. A missing file with a bad backup is therefore Unusable,
    // and Missing means neither was found.
    bool broken = false;
    if (!host::Files::Exists(path)) {
        why = head + " is missing";
    } else {
        std::string error;
        if (tryRead(path, error)) return Outcome::Loaded;
        broken = true;
        std::string aside, moveError;
        if (saves.MoveAside(path, aside, moveError))
            why = head + " cannot be used (" + error + "); kept it as " + aside;
        else
            why = head + " cannot be used (" + error + ") and cannot be moved aside (" + moveError + ")";
    }
    if (host::Files::Exists(backup)) {
        std::string error;
        if (tryRead(backup, error)) {
            saves.Log(why + "; loaded the backup " + backup);
            return Outcome::LoadedBackup;
        }
        why += "; the backup " + backup + " cannot be used either (" + error + ")";
        broken = true;
    }
    saves.Log(why + "; " + std::string(fallback));
    return broken ? Outcome::Unusable : Outcome::Missing;
}

}  // namespace Game::OutGame::Save
