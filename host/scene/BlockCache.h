#pragma once
// Memory for scene objects and components. A busy frame makes and frees
// thousands of them (an electric chain makes five objects per enemy shocked,
// and they are all freed together a second later); the general allocator then
// sorts every freed block on its next requests. This cache keeps freed blocks
// by size, per thread, and hands them out again as they are, so making an
// object costs a pointer pop. New blocks are carved in turn from large
// regions (on huge pages where the platform has them), so that what is made
// together lies together and the whole cache spans few pages; a region's
// blocks are only ever reused, never given back. Large blocks pass through to
// the general allocator. Sanitizer builds pass everything through, so that a
// use after free is still caught.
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
    // At most this many bytes of the general allocator's wait in one
    // thread's cache (a region's blocks always wait there).
    static constexpr std::size_t kMaxCachedBytes = std::size_t{32} << 20;

    // A base that gives a class, and every class derived from it, the cache
    // as its allocator.
    struct Allocated {
        static void* operator new(std::size_t size) { return Take(size); }
        static void operator delete(void* block, std::size_t size) noexcept { Give(block, size); }
        // Over-aligned types are rare here; they go to the general allocator.
        static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
        static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
            ::operator delete(block, align);
        }
    };

    // The cache as the allocator of a container that every object owns (its
    // component and child lists).
    template <class T>
    struct Allocator {
        using value_type = T;
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        Allocator() = default;
        template <class U>
        Allocator(const Allocator<U>&) noexcept {}
        T* allocate(std::size_t n) {
            if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
            return static_cast<T*>(Take(n * sizeof(T)));
        }
        void deallocate(T* block, std::size_t n) noexcept { Give(block, n * sizeof(T)); }
        template <class U>
        bool operator==(const Allocator<U>&) const noexcept {
            return true;
        }
    };
};

}  // namespace host
