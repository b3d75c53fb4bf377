#pragma once
// Laid-out rich text, cached: a label's text at one pixel size and colour
// becomes lines of glyph textures, each run in the colour its tags ask for,
// so drawing the same text again (every frame, or a hundred equal damage
// numbers) costs no font work. Glyphs are made in their final colour, not
// tinted at draw time, which a pixel renderer copies much faster; only the
// alpha is applied when drawn. Entries not drawn for a while are dropped.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "host/draw/Colour.h"

namespace platform {

class TextCache {
public:
    struct Piece {
        SDL_Texture* texture = nullptr;  // null when the run shows nothing (spaces)
        int width = 0, height = 0;        // the run's box, as laid out
        // Where in that box the texture goes: only the pixels that show.
        SDL_Rect ink{};
        float alpha = 1.f;  // the run's own alpha, times the label's when drawn
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0, height = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        int width = 0, height = 0;
        // How tall a capital letter of its smallest run is drawn, in pixels:
        // what says whether a text can be read.
        int capHeight = 0;
        uint64_t lastUsed = 0;
    };

    TextCache(SDL_Renderer* renderer, std::string fontPath) : renderer_(renderer), fontPath_(std::move(fontPath)) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False with `error` when the font cannot be opened.
    bool Open(std::string& error);
    // `text` raw, tags and line breaks included; `pixelSize` the label's size
    // on screen; `colour` the label's (its alpha is not part of the entry).
    // With `outlinePixels` above 0 every glyph gets a rim of that width in
    // `outline`'s colour, made into the same texture as the glyph.
    const Layout& Get(const std::string& text, int pixelSize, host::Colour colour, int outlinePixels = 0,
                      host::Colour outline = {});
    // Call once a frame: forgets layouts unused for some frames.
    void EndFrame();
    size_t Size() const { return layouts_.size(); }

private:
    TTF_Font* Font(int pixelSize, bool bold, int outline = 0);
    void Free(Layout& layout);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Layout> layouts_;
    uint64_t frame_ = 0;
};

}  // namespace platform
