// The folder lock of a browser page. Every tab of the game on one origin
// shares one storage, and a tab's write-back replaces what is stored with its
// own copy: a second tab would put its older progress over the first one's.
// The page asks the browser for a lock of its own before the game starts
// (platform/web/pre.js); the browser lets go of it when the tab closes or
// crashes. Under node (no page) the file lock serves, as on the desktop.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "host/system/FileFolderLock.h"
#include "host/system/FolderLock.h"

namespace {

// 1: this page holds the lock; 0: another tab does; -1: the browser has no
// such locks; -2: no page asked (node).
EM_JS(int, idle_page_lock_state, (), {
    var game = Module['idleGame'];
    if (!game || game.lock === undefined) return -2;
    return game.lock === 'held' ? 1 : game.lock === 'in-use' ? 0 : -1;
});

class WebFolderLock : public host::FolderLock {
public:
    Result Acquire(const std::string& folder, std::string& message) override {
        switch (idle_page_lock_state()) {
            case 1: return Result::Held;
            case 0:
                message = "in use by another tab: close it to play here";
                return Result::InUse;
            case -1:
                message = "this browser keeps no locks between tabs: two tabs of the game are not kept apart";
                return Result::Unavailable;
            default: return files_.Acquire(folder, message);
        }
    }

private:
    host::FileFolderLock files_;
};

}  // namespace

std::unique_ptr<host::FolderLock> host::FolderLock::ForThisPlatform() { return std::make_unique<WebFolderLock>(); }
#endif
