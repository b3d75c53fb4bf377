#pragma once
// The backup of a file about to be replaced, kept beside it.
#include <string>

namespace host {

class BackupFile {
public:
    // Makes `backupPath` hold what `path` holds now; true with nothing done
    // when there is nothing at `path` to keep. False with `error` set when
    // the backup could not be kept (`path` itself is never touched).
    static bool Keep(const std::string& path, const std::string& backupPath, std::string& error);
};

}  // namespace host
