/*
 * Keeps one bit per output pixel and works on rectangles a 64-bit word at a time. Until Reset
 * gives the mask a size, every rectangle clips to nothing. Add sets bits, while Covers and
 * Uncovered only read them, so their answers depend on what was added since the last Reset. All
 * three go through Clip first, which keeps their row and word indices inside bits_.
 */
#include "platform/CoverMask.h"

#include <algorithm>
#include <bit>

namespace platform {

namespace {

// Bits [from, to) of a word, 0 <= from < to <= 64.
uint64_t Span(int from, int to) {
    // Shifting a 64-bit value by 64 is undefined, so a span reaching the word's end takes all ones
    // instead.
    const uint64_t high = to >= 64 ? ~uint64_t{0} : (uint64_t{1} << to) - 1;
    return high & ~((uint64_t{1} << from) - 1);
}

}  // namespace

void CoverMask::Reset(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    words_ = (width_ + 63) / 64;
    bits_.assign(static_cast<size_t>(words_) * static_cast<size_t>(height_), 0);
}

bool CoverMask::Clip(const SDL_Rect& r, int& x0, int& y0, int& x1, int& y1) const {
    x0 = std::max(r.x, 0);
    y0 = std::max(r.y, 0);
    x1 = std::min(r.x + std::max(r.w, 0), width_);
    y1 = std::min(r.y + std::max(r.h, 0), height_);
    return x0 < x1 && y0 < y1;
}

void CoverMask::Add(const SDL_Rect& r) {
    int x0, y0, x1, y1;
    if (!Clip(r, x0, y0, x1, y1)) return;
    // x1 is exclusive, so the last word comes from x1 - 1. Columns 60 to 129 (x1 = 130) touch
    // words 0 to 2, with spans [60, 64), [0, 64) and [0, 2).
    const int w0 = x0 / 64, w1 = (x1 - 1) / 64;
    for (int y = y0; y < y1; ++y) {
        uint64_t* row = bits_.data() + static_cast<size_t>(y) * static_cast<size_t>(words_);
        for (int w = w0; w <= w1; ++w) row[w] |= Span(w == w0 ? x0 % 64 : 0, w == w1 ? (x1 - 1) % 64 + 1 : 64);
    }
}

bool CoverMask::Uncovered(const SDL_Rect& r, SDL_Rect& out) const {
    int x0, y0, x1, y1;
    if (!Clip(r, x0, y0, x1, y1)) return false;
    const int w0 = x0 / 64, w1 = (x1 - 1) / 64;
    int left = x1, right = x0 - 1, top = -1, bottom = -1;
    for (int y = y0; y < y1; ++y) {
        const uint64_t* row = bits_.data() + static_cast<size_t>(y) * static_cast<size_t>(words_);
        bool open = false;
        for (int w = w0; w <= w1; ++w) {
            const uint64_t bare = ~row[w] & Span(w == w0 ? x0 % 64 : 0, w == w1 ? (x1 - 1) % 64 + 1 : 64);
            if (!bare) continue;
            open = true;
            // Bare bits 3 to 5 of word 1 give left 64 + 3 = 67 and right 64 + 63 - 58 = 69.
            left = std::min(left, w * 64 + std::countr_zero(bare));
            right = std::max(right, w * 64 + 63 - std::countl_zero(bare));
        }
        if (!open) continue;
        if (top < 0) top = y;
        bottom = y;
    }
    if (top < 0) return false;
    out = {left, top, right - left + 1, bottom - top + 1};
    return true;
}

bool CoverMask::Covers(const SDL_Rect& r) const {
    int x0, y0, x1, y1;
    if (!Clip(r, x0, y0, x1, y1)) return true;
    const int w0 = x0 / 64, w1 = (x1 - 1) / 64;
    for (int y = y0; y < y1; ++y) {
        const uint64_t* row = bits_.data() + static_cast<size_t>(y) * static_cast<size_t>(words_);
        for (int w = w0; w <= w1; ++w) {
            const uint64_t need = Span(w == w0 ? x0 % 64 : 0, w == w1 ? (x1 - 1) % 64 + 1 : 64);
            if ((row[w] & need) != need) return false;
        }
    }
    return true;
}

}  // namespace platform
