#pragma once
// Reading a companion file of the saves ("stats.json", "settings.json") at
// start, with the care the save itself gets: a file that cannot be used is
// moved aside as "<name>.broken-<time>" and its backup tried. Whatever
// happens is said in one log line, and nothing here ever stops the game or
// its saves: without a usable file the caller keeps its defaults.
#include <functional>
#include <string>
#include <string_view>

namespace Game::OutGame::Save {

class SaveManager;

class CompanionFile {
public:
    CompanionFile() = delete;

    // Takes a file's text; false with `error` saying what is wrong with it.
    using Parse = std::function<bool(const std::string& text, std::string& error)>;

    enum class Outcome {
        Loaded,        // the file itself
        LoadedBackup,  // its backup, the file being missing or unusable
        Missing,       // neither is there
        Unusable,      // no usable copy
        NoFolder,      // there is no save folder (saving is off)
    };

    // `what` opens the log line ("Statistics file"), `fallback` ends it for
    // the caller's defaults ("counting from zero").
    static Outcome Read(SaveManager& saves, std::string_view fileName, std::string_view what,
                        std::string_view fallback, const Parse& parse);
};

}  // namespace Game::OutGame::Save
