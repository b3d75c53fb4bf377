#pragma once
// A list of listeners called synchronously in the order they were added.
// Listeners are never removed; one bound to a component is skipped once that
// component no longer exists.
#include <deque>
#include <functional>
#include <utility>

#include "host/scene/Ref.h"

namespace host {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener fn) { listeners_.push_back({ComponentRefBase{}, false, std::move(fn)}); }
    // The listener runs only while `owner` still exists.
    void AddListener(Component& owner, Listener fn) {
        listeners_.push_back({ComponentRefBase(&owner), true, std::move(fn)});
    }

    // Listeners added while the event runs wait for the next raise.
    void Invoke(Args... args) const {
        size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            const Entry& e = listeners_[i];
            if (e.bound && e.owner.GetBase() == nullptr) continue;
            e.fn(args...);
        }
    }

    size_t ListenerCount() const { return listeners_.size(); }

private:
    struct Entry {
        ComponentRefBase owner;
        bool bound;
        Listener fn;
    };
    // A deque keeps every entry in place when a listener adds another one.
    std::deque<Entry> listeners_;
};

}  // namespace host
