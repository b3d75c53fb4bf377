/*
 * Gives the targets a registry built on first use, a content path fixed at compile time and a
 * failure exit.
 */
#include "fuzz/FuzzContent.h"

#include <cstdio>
#include <cstdlib>

#include "game/Core/GameComponents.h"
#include "host/scene/ComponentRegistry.h"

#ifndef IDLE_FUZZ_CONTENT
// Relative, so it resolves against the working directory.
#define IDLE_FUZZ_CONTENT "content"
#endif

namespace Fuzz {

const host::ComponentRegistry& Registry() {
    static const host::ComponentRegistry registry = [] {
        host::ComponentRegistry r;
        host::RegisterHostComponents(r);
        Game::RegisterGameComponents(r);
        return r;
    }();
    return registry;
}

std::string ContentDir() { return IDLE_FUZZ_CONTENT; }

void Fail(const std::string& what, const std::string& input) {
    // %s stops at a zero byte; the count still gives the full size.
    std::fprintf(stderr, "fuzz check failed: %s\n--- input (%zu bytes) ---\n%s\n---\n", what.c_str(), input.size(),
                 input.c_str());
    std::abort();
}

}  // namespace Fuzz
