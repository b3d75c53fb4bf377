#pragma once
// The folder lock as a file in it, "game.lock", held with flock. The kernel
// lets go of it when the process ends however it ends, so a killed game never
// leaves a folder locked. The file holds the holder's process id, which the
// message of a refused game names; it stays behind between games, unlocked.
#include <string>

#include "host/system/FolderLock.h"

namespace host {

class FileFolderLock : public FolderLock {
public:
    static constexpr const char* kFileName = "game.lock";

    FileFolderLock() = default;
    FileFolderLock(const FileFolderLock&) = delete;
    FileFolderLock& operator=(const FileFolderLock&) = delete;
    ~FileFolderLock() override;

    Result Acquire(const std::string& folder, std::string& message) override;
    // The lock file of `folder`.
    static std::string PathIn(const std::string& folder);

private:
    int fd_ = -1;
};

}  // namespace host
