#include "host/system/ProgramFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace host {

bool ProgramFolder::Get(std::string& out, std::string& error) {
#ifdef __EMSCRIPTEN__
    // Under node /proc/self/exe would be node's own file, not the game's.
    (void)out;
    error = "the program's folder is not known in this build";
    return false;
#else
    std::error_code ec;
    // Already free of links: the kernel gives the file itself.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        error = "cannot tell the program's folder from '/proc/self/exe': " + ec.message();
        return false;
    }
    out = self.parent_path().string();
    return true;
#endif
}

}  // namespace host
