#include "host/system/BackupFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "host/system/Files.h"

namespace host {

// The file about to be replaced becomes the backup. A hard link under a
// temporary name renamed over the old backup swaps it in one step and copies
// nothing; where links are not supported the bytes are copied instead. Only
// a regular file is linked: a hard link to a symbolic link would make the
// backup a second way out of the folder. What a link leads to is copied.
bool BackupFile::Keep(const std::string& dataPath, const std::string& backupPath, std::string& error) {
    struct stat data, backup;
    if (::lstat(dataPath.c_str(), &data) != 0) return true;  // nothing to keep yet
    if (S_ISREG(data.st_mode)) {
        // Already the backup (a save cut short after keeping it): a rename of
        // one name of a file over another does nothing and would leave the
        // temporary name behind.
        if (::lstat(backupPath.c_str(), &backup) == 0 && backup.st_dev == data.st_dev &&
            backup.st_ino == data.st_ino)
            return true;
        const std::string link = backupPath + ".link";
        ::unlink(link.c_str());
        if (::link(dataPath.c_str(), link.c_str()) == 0) {
            const bool swapped = ::rename(link.c_str(), backupPath.c_str()) == 0;
            // Gone after a rename that did its work; still there when it did nothing.
            ::unlink(link.c_str());
            if (swapped) return true;
        }
    } else if (!S_ISLNK(data.st_mode)) {
        return true;  // a pipe or a device holds no save to keep; it is replaced by the save
    }
    std::string text;
    if (!Files::ReadAll(dataPath, text, error)) return false;
    return Files::WritePrivate(backupPath, text, error);
}

}  // namespace host
