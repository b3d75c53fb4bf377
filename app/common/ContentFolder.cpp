/*
 * Finds the content folder from the program's own location, trying the place beside the program
 * before the installed one.
 */
#include "app/common/ContentFolder.h"

#include <filesystem>
#include <system_error>

#include "host/system/ProgramFolder.h"

namespace app {

bool ContentFolder::Find(const std::string& programFolder, const std::string& installed, std::string& out,
                         std::string& error) {
    namespace fs = std::filesystem;
    const fs::path beside = fs::path(programFolder) / kBesideProgram;
    // Folds steps such as "bin/../share" into "share" by text alone, without touching the disk,
    // which also keeps the error message readable.
    const fs::path shipped = (fs::path(programFolder) / installed).lexically_normal();
    for (const fs::path& place : {beside, shipped}) {
        std::error_code ec;
        // With an error code passed in, a place that cannot be examined counts as no folder
        // instead of throwing, and the search goes on.
        if (fs::is_directory(place, ec)) {
            out = place.string();
            return true;
        }
    }
    error = "no content folder beside the program ('" + beside.string() + "') nor where it is installed ('" +
            shipped.string() + "'); name one with --content DIR";
    return false;
}

bool ContentFolder::OfThisProgram(std::string& out, std::string& error) {
    std::string folder;
    if (!host::ProgramFolder::Get(folder, error)) {
        error = "no content folder found (" + error + "); name one with --content DIR";
        return false;
    }
    // Set by the build from the install layout: the data folder as seen from the games folder.
    return Find(folder, IDLE_INSTALLED_CONTENT, out, error);
}

}  // namespace app
