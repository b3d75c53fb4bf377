#include "platform/PrefPath.h"

#include <SDL.h>

namespace platform {

std::string PrefPath(const std::string& app) {
    // No organisation: the folder is the app's name alone, the same one the
    // headless game uses, so both find the same saves.
    char* path = SDL_GetPrefPath("", app.c_str());
    if (!path) return {};
    std::string out = path;
    SDL_free(path);
    return out;
}

}  // namespace platform
