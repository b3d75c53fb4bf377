#include "host/scene/BlockCache.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#define HOST_BLOCK_CACHE_PASS_THROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_BLOCK_CACHE_PASS_THROUGH 1
#endif
#endif

namespace host {

#ifndef HOST_BLOCK_CACHE_PASS_THROUGH
namespace {

constexpr std::size_t kClasses = BlockCache::kLargestBlock / BlockCache::kGranule;

struct FreeBlock {
    FreeBlock* next;
};

// Set when this thread's shelves are gone: objects freed after that (by
// destructors that run later at exit) go straight back.
thread_local bool shelvesGone = false;

// One thread's free blocks, by size class; given back when the thread ends.
struct Shelves {
    std::array<FreeBlock*, kClasses> top{};
    std::size_t bytes = 0;

    ~Shelves() {
        shelvesGone = true;
        for (std::size_t c = 0; c < kClasses; ++c)
            while (FreeBlock* b = top[c]) {
                top[c] = b->next;
                ::operator delete(b);
            }
    }
};

thread_local Shelves shelves;

// Size class c holds blocks of (c + 1) granules.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / BlockCache::kGranule; }

}  // namespace
#endif

void* BlockCache::Take(std::size_t size) {
#ifndef HOST_BLOCK_CACHE_PASS_THROUGH
    if (size <= kLargestBlock) {
        const std::size_t c = ClassOf(size);
        if (shelvesGone) return ::operator new((c + 1) * kGranule);
        if (FreeBlock* b = shelves.top[c]) {
            shelves.top[c] = b->next;
            shelves.bytes -= (c + 1) * kGranule;
            return b;
        }
        // Made at the class's full size, so that it can serve any size of it later.
        return ::operator new((c + 1) * kGranule);
    }
#endif
    return ::operator new(size);
}

void BlockCache::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
#ifndef HOST_BLOCK_CACHE_PASS_THROUGH
    if (size <= kLargestBlock) {
        const std::size_t c = ClassOf(size);
        const std::size_t bytes = (c + 1) * kGranule;
        if (!shelvesGone && shelves.bytes + bytes <= kMaxCachedBytes) {
            auto* b = static_cast<FreeBlock*>(block);
            b->next = shelves.top[c];
            shelves.top[c] = b;
            shelves.bytes += bytes;
            return;
        }
        ::operator delete(block);
        return;
    }
#endif
    (void)size;  // the general allocator is asked unsized: not every compiler offers the sized form
    ::operator delete(block);
}

}  // namespace host
