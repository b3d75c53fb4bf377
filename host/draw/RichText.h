#pragma once
// The rich-text tags of text labels: <color=#rrggbb>..</color> (or #rrggbbaa),
// <b>..</b> and <size=N>..</size>, nested freely. Tag names ignore case. Text that
// is not one of these tags exactly (unknown names, bad values, a closing tag with
// nothing open, a stray '<') is shown as written rather than rejected, so a typo
// in a label is visible instead of fatal. A tag left open runs to the end.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/draw/Colour.h"

namespace host {

class RichText {
public:
    // A stretch of text in one style. An empty colour or size means the label's own.
    struct Run {
        std::string text;
        std::optional<Colour> colour;
        bool bold = false;
        std::optional<float> size;
        bool operator==(const Run&) const = default;
    };

    // Neighbouring stretches of the same style come out as one run; none is empty.
    static std::vector<Run> Parse(std::string_view text);
    static std::string StripTags(std::string_view text);
};

}  // namespace host
