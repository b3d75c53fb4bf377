#pragma once
// Which output pixels something opaque drawn later will paint over, one bit
// a pixel. A pixel renderer spends most of a crowded frame blending pixels
// that the health bars then overwrite; a piece wholly under such paint can
// be left out and the frame comes out the same. Only what is certainly
// painted may be added, and a piece is left out only when every pixel it
// could touch is covered.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace platform {

class CoverMask {
public:
    // Empty, for an output of `width` x `height` pixels.
    void Reset(int width, int height);
    // The pixels of `r` (clipped to the output) will be painted opaque.
    void Add(const SDL_Rect& r);
    // Whether every pixel of `r` is covered. A rectangle reaching past the
    // output counts only its part within it; an empty one is covered.
    bool Covers(const SDL_Rect& r) const;
    // The smallest rectangle holding every pixel of `r` (within the output)
    // that is not covered; false when there is none.
    bool Uncovered(const SDL_Rect& r, SDL_Rect& out) const;

private:
    // Clipped to the output: false when nothing is left.
    bool Clip(const SDL_Rect& r, int& x0, int& y0, int& x1, int& y1) const;

    int width_ = 0, height_ = 0;
    int words_ = 0;  // 64-bit words a row
    std::vector<uint64_t> bits_;  // row by row, bit x % 64 of word x / 64
};

}  // namespace platform
