#pragma once
// Sprite textures by name, loaded once from the art folder. A name that has
// no file is told once and drawn as a plain square, so missing art shows.
#include <SDL.h>

#include <string>
#include <unordered_map>

namespace platform {

class TextureCache {
public:
    struct Entry {
        SDL_Texture* texture = nullptr;  // null: no file; draw a square
        SDL_Surface* surface = nullptr;  // the art as loaded (ARGB), kept for scaled copies
        int width = 0;
        int height = 0;
        bool solid = false;  // every pixel opaque white: a plain rectangle
        SDL_Rect visible{};  // the part of the art that is not fully transparent
    };
    // A scaled copy covers only the visible part of its art: `part` is where
    // that lies inside the full width x height rectangle asked for.
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        SDL_Rect part{};
    };

    TextureCache(SDL_Renderer* renderer, std::string artFolder) : renderer_(renderer), folder_(std::move(artFolder)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    const Entry& Get(const std::string& sprite);
    // The art scaled (and mirrored) to exactly `width` x `height` pixels, for
    // renderers that copy pixels one by one: a copy at the art's own size is
    // a plain blit, where scaling or mirroring at draw time is many times
    // slower. Null when the sprite has no art.
    // `opaque`: drawn without blending (a background), so kept in the
    // window's own pixel format and copied row by row.
    ScaledCopy Scaled(const std::string& sprite, int width, int height, bool flip, bool opaque = false);
    // An opaque rectangle of one colour as a texture in the window's pixel
    // format: a pixel renderer copies it row by row, many times faster than
    // it fills a rectangle. `rgb` packed as 0xRRGGBB.
    SDL_Texture* Solid(int width, int height, Uint32 rgb);
    // Call once a frame: scaled copies unused for a while are dropped.
    void EndFrame();
    // A white 1x1 texture, for squares and bars.
    SDL_Texture* White();

private:
    SDL_Renderer* renderer_;
    std::string folder_;
    std::unordered_map<std::string, Entry> entries_;
    struct ScaledEntry {
        SDL_Texture* texture = nullptr;
        SDL_Rect part{};
        bool owned = true;  // false: the art's own texture, freed with it
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, ScaledEntry> scaled_;
    uint64_t frame_ = 0;
    SDL_Texture* white_ = nullptr;
};

}  // namespace platform
