#pragma once
// The rich-text tags the game writes that the host's parser leaves literal:
// colours by name (<color=green>) and sizes relative to the label
// (<size=120%>). Rewritten into the "#rrggbb" and absolute forms before
// parsing, so one parser decides what a tag is.
#include <optional>
#include <string>
#include <string_view>

#include "host/draw/Colour.h"

namespace platform {

class RichTextMarkup {
public:
    // `baseSize` is the label's own font size, which a percentage scales.
    // Anything else, including names that are not colours, is kept as written.
    static std::string Normalise(std::string_view text, float baseSize);
    // The colour names labels may use (case ignored): black, blue, cyan,
    // green, grey/gray, magenta, orange, purple, red, white, yellow.
    static std::optional<host::Colour> NamedColour(std::string_view name);
};

}  // namespace platform
