#pragma once
// A member that a copy of its component does not carry: the copy starts from
// a value-initialised T (false, 0, an event without listeners). For the state
// a component gathers while it runs, beside its authored fields, so that the
// component's copy constructor can be defaulted: every authored field is then
// copied, one added later too, and what the original heard or counted is not.
// Only for state whose starting value is T's own (false, 0, empty).
#include <type_traits>
#include <utility>

namespace host {

template <class T, bool = std::is_class_v<T>>
class Fresh : public T {
public:
    Fresh() = default;
    Fresh(const Fresh&) : T() {}
    Fresh& operator=(const Fresh&) = delete;
};

// A number or a flag: read and written as the value it holds.
template <class T>
class Fresh<T, false> {
public:
    Fresh() = default;
    Fresh(const Fresh&) {}
    Fresh& operator=(const Fresh&) = delete;
    Fresh& operator=(T value) {
        value_ = value;
        return *this;
    }
    Fresh& operator+=(T by) {
        value_ += by;
        return *this;
    }
    operator T() const { return value_; }

private:
    T value_{};
};

}  // namespace host
