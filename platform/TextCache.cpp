/*
 * Lays tagged text out as lines of textures and keeps the result for the next call with the same
 * inputs. Get builds a key from the text, size and colours; on a miss it parses the text into
 * runs, renders each run's share of a line with a handle from Font, trims the empty margin and
 * uploads the rest. Layouts are stamped with the frame counter that EndFrame advances, and the
 * ones left unused are freed there. Font handles stay open until the destructor.
 */
#include "platform/TextCache.h"

#include <algorithm>
#include <cmath>

#include "host/draw/RichText.h"
#include "platform/RichTextMarkup.h"

namespace platform {

namespace {

// Long enough that text shown every frame never leaves, short enough that a
// stream of different damage numbers does not pile up.
constexpr uint64_t kKeepFrames = 120;
// Sizes are rounded to whole pixels and kept within what a screen can show.
constexpr int kMinPixels = 4;
constexpr int kMaxPixels = 400;
constexpr int kMaxOutline = 8;

// The smallest rectangle holding every pixel of a 32-bit surface with alpha
// that is not fully transparent; empty when there is none.
SDL_Rect InkOf(SDL_Surface* s) {
    // Without an alpha channel to test, or without access to the pixels, the whole surface counts
    // as ink and nothing is trimmed.
    if (s->format->BytesPerPixel != 4 || !s->format->Amask) return {0, 0, s->w, s->h};
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return {0, 0, s->w, s->h};
    // The bounds start inside out, so the first visible pixel sets all four, and x1 still at -1
    // means none was found. Ink in columns 3 to 7 gives a width of 7 - 3 + 1 = 5.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] & s->format->Amask) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

// The renderer and SDL_ttf must still be running here, as textures and fonts are both handed back
// to them. A font that failed to open sits in the map as null.
TextCache::~TextCache() {
    for (auto& [key, layout] : layouts_) Free(layout);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

// Tries one size so that a bad path shows at the start; the handle stays in the map for later use.
bool TextCache::Open(std::string& error) {
    if (!Font(32, false)) {
        error = "cannot open the font '" + fontPath_ + "': " + TTF_GetError();
        return false;
    }
    return true;
}

// Style and outline are set on the handle itself, so each mix of size, weight and rim needs its
// own. The size is clamped here as well as in Get because a run's own size reaches this method
// directly: 1000 opens at 400.
TTF_Font* TextCache::Font(int pixelSize, bool bold, int outline) {
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    auto key = std::make_tuple(pixelSize, bold, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (font && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (font && outline > 0) TTF_SetFontOutline(font, outline);
    // A failed open is stored too, so the file is not tried again for every text drawn.
    fonts_.emplace(key, font);
    return font;
}

void TextCache::Free(Layout& layout) {
    for (auto& line : layout.lines)
        for (auto& p : line.pieces)
            if (p.texture) SDL_DestroyTexture(p.texture);
    layout.lines.clear();
}

const TextCache::Layout& TextCache::Get(const std::string& text, int pixelSize, host::Colour colour,
                                        int outlinePixels, host::Colour outline) {
    pixelSize = std::clamp(pixelSize, kMinPixels, kMaxPixels);
    outlinePixels = std::clamp(outlinePixels, 0, kMaxOutline);
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    // The key holds the raw text, tags included, and the colours as the bytes they are rendered
    // with, so colours that round alike share an entry: 0.5 becomes 128. The outline's alpha is
    // part of it, being baked into the pixels, while the label's is left out.
    std::string key = text;
    key.push_back('\x1f');
    key += std::to_string(pixelSize);
    key.push_back('\x1f');
    key.push_back(static_cast<char>(byte(colour.r)));
    key.push_back(static_cast<char>(byte(colour.g)));
    key.push_back(static_cast<char>(byte(colour.b)));
    if (outlinePixels > 0) {
        key.push_back('\x1f');
        key += std::to_string(outlinePixels);
        key.push_back(static_cast<char>(byte(outline.r)));
        key.push_back(static_cast<char>(byte(outline.g)));
        key.push_back(static_cast<char>(byte(outline.b)));
        key.push_back(static_cast<char>(byte(outline.a)));
    }
    auto found = layouts_.find(key);
    if (found != layouts_.end()) {
        found->second.lastUsed = frame_;
        return found->second;
    }

    Layout layout;
    layout.lastUsed = frame_;
    // There must be a line before the first run, since pieces go to lines.back().
    layout.lines.emplace_back();
    const float base = static_cast<float>(pixelSize);
    auto runs = host::RichText::Parse(RichTextMarkup::Normalise(text, base));
    for (auto& run : runs) {
        const int size = run.size ? static_cast<int>(std::lround(*run.size)) : pixelSize;
        TTF_Font* font = Font(size, run.bold);
        TTF_Font* rim = outlinePixels > 0 ? Font(size, run.bold, outlinePixels) : nullptr;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        // Runs of only spaces and line breaks don't count towards the capital height. With
        // capitals of 20 and 14 pixels, 14 is kept.
        if (font && run.text.find_first_not_of(" \n") != std::string::npos &&
            TTF_GlyphMetrics32(font, 'H', &minX, &maxX, &minY, &maxY, &advance) == 0)
            layout.capHeight = layout.capHeight ? std::min(layout.capHeight, maxY) : maxY;
        size_t start = 0;
        // Each pass takes the text up to the next line break. "a\n" gives "a" and then an empty
        // part, which adds no piece but leaves a new line open for the following run to continue
        // on.
        while (start <= run.text.size()) {
            size_t nl = run.text.find('\n', start);
            std::string part = run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            Line& line = layout.lines.back();
            // Done for empty parts too, so that a blank line keeps the height of its font.
            if (font) line.height = std::max(line.height, TTF_FontLineSkip(font));
            if (!part.empty() && font) {
                const host::Colour c = run.colour ? *run.colour : colour;
                SDL_Surface* s =
                    TTF_RenderUTF8_Blended(font, part.c_str(), SDL_Color{byte(c.r), byte(c.g), byte(c.b), 255});
                // The rim is drawn first, the glyphs over it, into one
                // surface: an outlined number costs one copy, like any other.
                if (s && rim)
                    if (SDL_Surface* o = TTF_RenderUTF8_Blended(
                            rim, part.c_str(),
                            SDL_Color{byte(outline.r), byte(outline.g), byte(outline.b), byte(outline.a)})) {
                        // The rim's surface is larger by the outline's width on every side, so the
                        // glyphs are inset by that much to sit in its middle. If the rim cannot be
                        // rendered, the plain glyphs are used.
                        SDL_Rect at{outlinePixels, outlinePixels, s->w, s->h};
                        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
                        SDL_BlitSurface(s, nullptr, o, &at);
                        SDL_FreeSurface(s);
                        s = o;
                    }
                if (s) {
                    Piece piece;
                    piece.width = s->w;
                    piece.height = s->h;
                    piece.alpha = run.colour ? run.colour->a : 1.f;
                    piece.ink = InkOf(s);
                    if (piece.ink.w > 0) {
                        SDL_Surface* ink = s;
                        // A line's height of empty rows above and below the
                        // glyphs would be blended for nothing at every copy.
                        if (piece.ink.w < s->w || piece.ink.h < s->h) {
                            ink = SDL_CreateRGBSurfaceWithFormat(0, piece.ink.w, piece.ink.h, 32, s->format->format);
                            if (ink) {
                                // The pixels must be copied as they are: blending them onto the
                                // empty surface would darken the half-transparent edges of the
                                // glyphs.
                                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                                SDL_BlitSurface(s, &piece.ink, ink, nullptr);
                            } else {
                                ink = s;
                                piece.ink = {0, 0, s->w, s->h};
                            }
                        }
                        piece.texture = SDL_CreateTextureFromSurface(renderer_, ink);
                        if (ink != s) SDL_FreeSurface(ink);
                    }
                    SDL_FreeSurface(s);
                    // Spaces have no ink and no texture but still take up width. A piece with ink
                    // whose texture could not be made is left out, width included.
                    if (piece.texture || piece.ink.w == 0) {
                        if (piece.texture) SDL_SetTextureBlendMode(piece.texture, SDL_BLENDMODE_BLEND);
                        line.width += piece.width;
                        line.height = std::max(line.height, piece.height);
                        line.pieces.push_back(piece);
                    }
                }
            }
            if (nl == std::string::npos) break;
            layout.lines.emplace_back();
            start = nl + 1;
        }
    }
    for (auto& line : layout.lines) {
        // Only a line for which no font could be used, or a text without runs, gets here with no
        // height.
        if (line.height == 0) line.height = pixelSize;
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
    }
    // The reference stays good while other layouts are added, as the map does not move its
    // elements, but only until an EndFrame drops the entry.
    return layouts_.emplace(std::move(key), std::move(layout)).first->second;
}

void TextCache::EndFrame() {
    ++frame_;
    // The sweep runs on every 30th frame, so a layout goes between 121 and 150 frames after its
    // last use.
    if (frame_ % 30 != 0) return;
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            Free(it->second);
            it = layouts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
