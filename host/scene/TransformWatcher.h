#pragma once
// Told of every move of the scene objects it watches: a spatial index kept
// up to date as its objects move, rather than asking each of them where it is.
#include <cstdint>

namespace host {

class GameObject;

class TransformWatcher {
public:
    // The object's world position may have changed (it moved, or something
    // above it did). Its Position() may be asked at once.
    virtual void TransformMoved(GameObject& object, uint32_t tag) = 0;
    // The object is being freed; it is not told of again.
    virtual void TransformGone(GameObject& object, uint32_t tag) = 0;

protected:
    ~TransformWatcher() = default;
};

}  // namespace host
