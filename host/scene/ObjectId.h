#pragma once
#include <cstdint>
#include <functional>

namespace host {

// A generation-checked handle to a scene object. A handle whose object has
// been freed never resolves again, even when its slot is reused.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 is never issued: the default handle is null

    bool IsNull() const { return generation == 0; }
    bool operator==(const ObjectId&) const = default;
};

}  // namespace host

template <>
struct std::hash<host::ObjectId> {
    // Both halves in 64 bits, then the library's hash of that: size_t is
    // 32 bits wide in the browser build.
    size_t operator()(const host::ObjectId& id) const noexcept {
        return std::hash<uint64_t>{}((static_cast<uint64_t>(id.generation) << 32) | id.index);
    }
};
