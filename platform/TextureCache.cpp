/*
 * Loads each sprite's PNG once as a texture plus a CPU surface, and makes ready-sized textures
 * from those surfaces for renderers where scaling is slow. Get fills the art map, whose entries
 * last as long as the cache; Scaled and Solid share a second map whose entries are stamped with
 * the frame they were last asked for. EndFrame advances the frame count and drops stale entries
 * from that second map alone. The cache keeps ownership of every texture it returns, and one from
 * Scaled or Solid should be asked for again each frame.
 */
#include "platform/TextureCache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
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
    // Entries that are not owned point at an art texture the loop above has already destroyed, so
    // they are skipped to avoid destroying it twice.
    for (auto& [key, e] : scaled_)
        if (e.texture && e.owned) SDL_DestroyTexture(e.texture);
    if (white_) SDL_DestroyTexture(white_);
}

const TextureCache::Entry& TextureCache::Get(const std::string& sprite) {
    auto it = entries_.find(sprite);
    if (it != entries_.end()) return it->second;
    Entry e;
    std::string path = folder_ + "/" + sprite;
    // Both "coin" and "coin.png" lead to coin.png, though each name gets its own entry. The length
    // test keeps size() - 4 from wrapping below zero.
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) path += ".png";
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
        // One fixed 32-bit format lets the scan below read a pixel as a single number with alpha
        // in its top byte, and suits the scaler used in Scaled.
        e.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
    }
    if (e.surface) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, e.surface);
        e.width = e.surface->w;
        e.height = e.surface->h;
        e.solid = true;
        // The box starts inside out, so the first visible pixel sets all four edges. Visible
        // columns 3 to 10 give x = 3 and a width of 10 - 3 + 1 = 8; x1 still at -1 means the art
        // is wholly transparent.
        int x0 = e.width, y0 = e.height, x1 = -1, y1 = -1;
        for (int y = 0; y < e.height; ++y) {
            // Rows are stepped by pitch in bytes, since a surface's rows may be padded beyond
            // width * 4.
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(e.surface->pixels) + y * e.surface->pitch);
            for (int x = 0; x < e.width; ++x) {
                if (row[x] != 0xffffffffu) e.solid = false;
                if (row[x] >> 24) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
            }
        }
        e.visible = x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    if (!e.texture) {
        std::fprintf(stderr, "idle-defence: no art for sprite '%s' (%s): %s\n", sprite.c_str(), path.c_str(),
                     IMG_GetError());
        e.width = e.height = 0;
    }
    // Failures are stored as well, so a missing file is reported once and not looked for every
    // frame.
    return entries_.emplace(sprite, e).first->second;
}

TextureCache::ScaledCopy TextureCache::Scaled(const std::string& sprite, int width, int height, bool flip,
                                             bool opaque) {
    const Entry& e = Get(sprite);
    if (!e.surface || width < 1 || height < 1) return {};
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
        return {it->second.texture, it->second.part};
    }
    ScaledEntry out;
    out.lastUsed = frame_;
    // Transparent borders cost a pixel renderer as much as the art itself:
    // only the visible part is copied (all of it for an opaque copy).
    SDL_Rect src = opaque ? SDL_Rect{0, 0, e.width, e.height} : e.visible;
    // Edges are rounded outward so no partly covered pixel is lost. Art 100 wide, visible from 10
    // to 35, scaled to 50 gives 5 to ceil(17.5) = 18, so the part starts at 5 and is 13 wide;
    // mirrored, it starts at 50 - 18 = 32.
    const double sx = static_cast<double>(width) / e.width, sy = static_cast<double>(height) / e.height;
    const int px0 = static_cast<int>(std::floor(src.x * sx)), py0 = static_cast<int>(std::floor(src.y * sy));
    const int px1 = static_cast<int>(std::ceil((src.x + src.w) * sx)), py1 = static_cast<int>(std::ceil((src.y + src.h) * sy));
    out.part = SDL_Rect{flip ? width - px1 : px0, py0, std::max(1, px1 - px0), std::max(1, py1 - py0)};
    if (src.w <= 0 || src.h <= 0) {
        out.part = SDL_Rect{0, 0, 0, 0};  // nothing visible: nothing to draw
    } else if (width == e.width && height == e.height && !flip && !opaque && src.w == e.width && src.h == e.height) {
        out.texture = e.texture;
        out.owned = false;
    } else if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, out.part.w, out.part.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetSurfaceBlendMode(e.surface, SDL_BLENDMODE_NONE);
        SDL_SoftStretchLinear(e.surface, &src, s, nullptr);
        if (flip)
            for (int y = 0; y < s->h; ++y) {
                auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
                // Swaps inward from both ends; in a row of 5, pixels 0 and 4 and then 1 and 3
                // change places, and the middle one stays.
                for (int x = 0; x < s->w / 2; ++x) std::swap(row[x], row[s->w - 1 - x]);
            }
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
        // If the format is unknown or the conversion fails, the ARGB surface is used as it is.
        if (opaque && format != SDL_PIXELFORMAT_UNKNOWN)
            if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0)) {
                SDL_FreeSurface(s);
                s = converted;
            }
        out.texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (out.texture) SDL_SetTextureBlendMode(out.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
    }
    scaled_.emplace(std::move(key), out);
    return {out.texture, out.part};
}

SDL_Texture* TextureCache::Solid(int width, int height, Uint32 rgb) {
    if (width < 1 || height < 1) return nullptr;
    // The leading separator and word keep these keys apart from those Scaled builds in the same
    // map.
    std::string key = "\x1fsolid ";
    key += std::to_string(width);
    key += 'x';
    key += std::to_string(height);
    key += ' ';
    key += std::to_string(rgb);
    auto it = scaled_.find(key);
    if (it != scaled_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    ScaledEntry out;
    out.lastUsed = frame_;
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_RGB888;
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)) {
        // The packed colour is taken apart by shifts, 0xFF8000 giving 255, 128 and 0, and mapped
        // to whatever channel order the surface has.
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff));
        out.texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_NONE);
        SDL_FreeSurface(s);
    }
    scaled_.emplace(std::move(key), out);
    return out.texture;
}

void TextureCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) return;
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        // A copy last used at frame 10 is 80 old at frame 90 and stays, then 110 old at frame 120
        // and goes. Entries borrowing the art's texture are forgotten without destroying it.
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
        // The pitch of 4 bytes is one row of one ARGB pixel.
        SDL_UpdateTexture(white_, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    return white_;
}

}  // namespace platform
