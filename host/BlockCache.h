#pragma once
// Memory for scene objects and components. A busy frame makes and frees
// thousands of them (an electric chain makes five objects per enemy shocked,
// and they are all freed together a second later); the general allocator then
// sorts every freed block on its next requests. This cache keeps freed blocks
// by size, per thread, and hands them out again as they are, so making an
// object costs a pointer pop. What it holds is capped; beyond that, and for
// large blocks, it passes through to the general allocator. Sanitizer builds
// pass everything through, so that a use after free is still caught.
#include <cstddef>
#include <new>

namespace host {

class BlockCache {
public:
    static void* Take(std::size_t size);
    static void Give(void* block, std::size_t size) noexcept;

    // Blocks up to this size are cached.
    static constexpr std::size_t kLargestBlock = 512;
    static constexpr std::size_t kGranule = 16;
    // At most this many bytes wait in one thread's cache.
    static constexpr std::size_t kMaxCachedBytes = std::size_t{32} << 20;

    // A base that gives a class, and every class derived from it, the cache
    // as its allocator.
    struct Allocated {
        static void* operator new(std::size_t size) { return Take(size); }
        static void operator delete(void* block, std::size_t size) noexcept { Give(block, size); }
        // Over-aligned types are rare here; they go to the general allocator.
        static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
        static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
            ::operator delete(block, size, align);
        }
    };
};

}  // namespace host
