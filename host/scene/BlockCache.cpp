#include "host/scene/BlockCache.h"

#include <algorithm>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "host/system/MemoryPages.h"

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

// Fresh blocks are carved one after the other from large regions, rather
// than asked of the general allocator one by one: the objects and components
// made together (an enemy, its bar, its marker) lie together, and the whole
// cache stays in few pages, which the platform may back with huge ones.
// Regions are kept for the life of the process; their blocks go back to the
// shelves only, never to the general allocator.
constexpr std::size_t kRegionBytes = std::size_t{2} << 20;

struct Regions {
    std::mutex mutex;
    std::vector<std::uintptr_t> bases;  // sorted

    bool Holds(const void* block) {
        const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(block) & ~(kRegionBytes - 1);
        std::lock_guard lock(mutex);
        auto it = std::lower_bound(bases.begin(), bases.end(), base);
        return it != bases.end() && *it == base;
    }
    void* Make() {
        void* region = std::aligned_alloc(kRegionBytes, kRegionBytes);
        if (!region) return nullptr;
        MemoryPages::PreferHugePages(region, kRegionBytes);
        std::lock_guard lock(mutex);
        const auto base = reinterpret_cast<std::uintptr_t>(region);
        bases.insert(std::lower_bound(bases.begin(), bases.end(), base), base);
        return region;
    }
};

Regions& AllRegions() {
    static Regions* regions = new Regions;  // outlives every thread's shelves
    return *regions;
}

// Set when this thread's shelves are gone: objects freed after that (by
// destructors that run later at exit) go straight back, or, from a region,
// stay where they are.
thread_local bool shelvesGone = false;

// One thread's free blocks, by size class; given back when the thread ends.
struct Shelves {
    std::array<FreeBlock*, kClasses> top{};
    std::size_t bytes = 0;
    // The region fresh blocks are carved from, and how far.
    char* carve = nullptr;
    char* carveEnd = nullptr;

    ~Shelves() {
        shelvesGone = true;
        for (std::size_t c = 0; c < kClasses; ++c)
            while (FreeBlock* b = top[c]) {
                top[c] = b->next;
                if (!AllRegions().Holds(b)) ::operator delete(b);
            }
    }

    void* Carve(std::size_t bytes) {
        if (carveEnd - carve < std::ptrdiff_t(bytes)) {
            char* region = static_cast<char*>(AllRegions().Make());
            if (!region) return ::operator new(bytes);
            carve = region;
            carveEnd = region + kRegionBytes;
        }
        void* block = carve;
        carve += bytes;
        return block;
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
        return shelves.Carve((c + 1) * kGranule);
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
        // A region's block is shelved whatever the cap: it has nowhere
        // else to go (at exit it stays where it is). Only blocks of the
        // general allocator are held to the cap.
        if (AllRegions().Holds(block)) {
            if (!shelvesGone) {
                auto* b = static_cast<FreeBlock*>(block);
                b->next = shelves.top[c];
                shelves.top[c] = b;
                shelves.bytes += bytes;
            }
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
