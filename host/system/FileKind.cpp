/*
 * Sorts a path by the mode bits of a single stat call, without opening it.
 */
#include "host/system/FileKind.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace host {

FileKind::Kind FileKind::Of(const std::string& path, std::string* reason) {
    struct stat st;
    // A dangling link fails here too and gives None; on success `reason` keeps its old text.
    if (::stat(path.c_str(), &st) != 0) {
        if (reason) *reason = std::strerror(errno);
        return None;
    }
    if (S_ISREG(st.st_mode)) return Regular;
    if (S_ISDIR(st.st_mode)) return Folder;
    if (S_ISFIFO(st.st_mode)) return Pipe;
    if (S_ISCHR(st.st_mode)) return CharacterDevice;
    return Other;
}

}  // namespace host
