#pragma once
#include <optional>
#include <string_view>

namespace host {

struct Colour {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    bool operator==(const Colour&) const = default;
};

// "#rrggbb" (or "#rrggbbaa"); nothing for any other text.
std::optional<Colour> ParseHtmlColour(std::string_view text);

}  // namespace host
