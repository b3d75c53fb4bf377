#include "game/OutGame/Save/SaveMark.h"

#include <cstdint>
#include <cstdio>

namespace Game::OutGame::Save {

std::string SaveMark::Of(std::string_view saveDataText) {
    // Not a guard against anyone: it only has to tell two saves of one game apart.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : saveDataText) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

}  // namespace Game::OutGame::Save
