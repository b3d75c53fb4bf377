#pragma once
// One game at a time on a data folder: two games saving into one folder
// would each overwrite the other's progress with their own. The lock is held
// for the life of the object that took it. Behind this interface so that a
// platform without file locks (a browser's storage) can bring its own.
#include <memory>
#include <string>

namespace host {

class FolderLock {
public:
    enum class Result {
        Held,         // this process has the folder to itself
        InUse,        // another game holds it; the message names its process
        Unavailable,  // no lock could be made there (a read-only folder): the game goes on without one
    };

    virtual ~FolderLock() = default;
    // Takes `folder`, which must exist. `message` says why for InUse and Unavailable.
    virtual Result Acquire(const std::string& folder, std::string& message) = 0;

    // The lock of this platform.
    static std::unique_ptr<FolderLock> ForThisPlatform();
};

}  // namespace host
