/*
 * Hands the huge-page hint to madvise on Linux; elsewhere the call does nothing.
 */
#include "host/system/MemoryPages.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace host {

// madvise takes only a page-aligned `region`; its result is dropped, so a refusal passes silently.
void MemoryPages::PreferHugePages([[maybe_unused]] void* region, [[maybe_unused]] std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    ::madvise(region, bytes, MADV_HUGEPAGE);
#endif
}

}  // namespace host
