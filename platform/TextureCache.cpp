#include "platform/TextureCache.h"

#include <SDL_image.h>

#include <cstdio>
#include <utility>

namespace platform {

namespace {

// Long enough that a sprite on screen keeps its copy, short enough that a
// sprite that grows or shrinks leaves no trail of copies.
constexpr uint64_t kKeepFrames = 90;

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [name, e] : entries_) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        if (e.surface) SDL_FreeSurface(e.surface);
    }
    for (auto& [key, e] : scaled_)
        if (e.texture && e.owned) SDL_DestroyTexture(e.texture);
    if (white_) SDL_DestroyTexture(white_);
}

const TextureCache::Entry& TextureCache::Get(const std::string& sprite) {
    auto it = entries_.find(sprite);
    if (it != entries_.end()) return it->second;
    Entry e;
    std::string path = folder_ + "/" + sprite;
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) path += ".png";
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
        e.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (e.surface) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, e.surface);
        e.width = e.surface->w;
        e.height = e.surface->h;
        e.solid = true;
        for (int y = 0; y < e.height && e.solid; ++y) {
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(e.surface->pixels) + y * e.surface->pitch);
            for (int x = 0; x < e.width; ++x)
                if (row[x] != 0xffffffffu) {
                    e.solid = false;
                    break;
                }
        }
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    if (!e.texture) {
        std::fprintf(stderr, "idle-defence: no art for sprite '%s' (%s): %s\n", sprite.c_str(), path.c_str(),
                     IMG_GetError());
        e.width = e.height = 0;
    }
    return entries_.emplace(sprite, e).first->second;
}

SDL_Texture* TextureCache::Scaled(const std::string& sprite, int width, int height, bool flip, bool opaque) {
    const Entry& e = Get(sprite);
    if (!e.surface || width < 1 || height < 1) return nullptr;
    std::string key = sprite;
    key += '\x1f';
    key += std::to_string(width);
    key += 'x';
    key += std::to_string(height);
    if (flip) key += 'f';
    if (opaque) key += 'o';
    auto it = scaled_.find(key);
    if (it != scaled_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    ScaledEntry out;
    out.lastUsed = frame_;
    if (width == e.width && height == e.height && !flip && !opaque) {
        out.texture = e.texture;
        out.owned = false;
    } else if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetSurfaceBlendMode(e.surface, SDL_BLENDMODE_NONE);
        SDL_SoftStretchLinear(e.surface, nullptr, s, nullptr);
        if (flip)
            for (int y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
                for (int x = 0; x < width / 2; ++x) std::swap(row[x], row[width - 1 - x]);
            }
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : SDL_PIXELFORMAT_UNKNOWN;
        if (opaque && format != SDL_PIXELFORMAT_UNKNOWN)
            if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0)) {
                SDL_FreeSurface(s);
                s = converted;
            }
        out.texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (out.texture) SDL_SetTextureBlendMode(out.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
    }
    return scaled_.emplace(std::move(key), out).first->second.texture;
}

void TextureCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture && it->second.owned) SDL_DestroyTexture(it->second.texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* TextureCache::White() {
    if (!white_) {
        white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        const Uint32 pixel = 0xffffffffu;
        SDL_UpdateTexture(white_, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    return white_;
}

}  // namespace platform
