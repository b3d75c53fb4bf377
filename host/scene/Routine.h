#pragma once
// Timed routines: coroutines owned by a component and resumed by the scene
// after the frame's steps and delayed calls. They wait in scaled seconds, so
// a time scale of 0 halts them.
//
//   host::Routine Blink(Light& l) {
//       while (true) { l.Toggle(); co_await host::WaitSeconds(0.5f); }
//   }
//   component.StartRoutine(Blink(light));   // first toggle happens here
#include "host/scene/Coroutine.h"
#include <exception>
#include <utility>

namespace host {

class Routine {
public:
    struct promise_type {
        // Set by the awaiter at suspension; the scene turns it into a wake time.
        float waitSeconds = 0.f;
        bool waitFrame = false;  // resume at the next frame instead
        bool done = false;
        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_{};
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitFrame = false;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().waitFrame = true; }
    void await_resume() const noexcept {}
};

}  // namespace host
