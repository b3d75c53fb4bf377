/*
 * Parses an HTML colour into float channels, refusing the whole text on a wrong length, a missing
 * '#' or a non-hex digit.
 */
#include "host/draw/Colour.h"

namespace host {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Colour> ParseHtmlColour(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha keeps this 1 for seven characters, where the loop ends after three channels.
    float channel[4] = {1.f, 1.f, 1.f, 1.f};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]);
        int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channel[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return Colour{channel[0], channel[1], channel[2], channel[3]};
}

}  // namespace host
