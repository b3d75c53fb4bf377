#pragma once
// How the platform backs memory the game keeps for its whole run.
#include <cstddef>

namespace host {

class MemoryPages {
public:
    // Asks for `bytes` at `region` to be backed by huge pages where the
    // platform has them: fewer pages to look up for memory walked every
    // frame. Only a hint; where it is not taken nothing changes.
    static void PreferHugePages(void* region, std::size_t bytes);
};

}  // namespace host
