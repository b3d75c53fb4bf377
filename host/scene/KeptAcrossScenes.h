#pragma once
// What outlives a scene change: objects a scene hands on to the scene that
// replaces it, for as long as the launch goes on. Whoever replaces a scene
// (the session at an import or a reset) passes this on; a scene made afresh
// starts a new launch with an empty one.
//
// Each kept object is made on first use and lives until the last scene that
// holds the store is gone. Kept objects must not hold a scene: they reach the
// running one's log through Log(), which follows each hand-over.
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "host/system/Log.h"

namespace host {

class KeptAcrossScenes {
public:
    template <class T>
    T& Get() {
        auto it = objects_.find(std::type_index(typeid(T)));
        if (it == objects_.end()) it = objects_.emplace(std::type_index(typeid(T)), std::make_shared<T>()).first;
        return *static_cast<T*>(it->second.get());
    }
    // The log of the scene that holds the store now.
    Log& CurrentLog() { return *log_; }
    void SetLog(std::shared_ptr<Log> log) { log_ = std::move(log); }

private:
    std::shared_ptr<Log> log_ = std::make_shared<Log>();
    std::unordered_map<std::type_index, std::shared_ptr<void>> objects_;
};

}  // namespace host
