#include "host/draw/TextLabel.h"

#include <array>

#include "host/draw/ColourField.h"
#include "host/content/FieldReader.h"

namespace host {

namespace {
// Both spellings of centre: designers write either.
constexpr std::array<std::pair<std::string_view, TextLabel::Alignment>, 4> kAlignments = {{
    {"left", TextLabel::Alignment::Left},
    {"centre", TextLabel::Alignment::Centre},
    {"center", TextLabel::Alignment::Centre},
    {"right", TextLabel::Alignment::Right},
}};
}  // namespace

void TextLabel::LoadFields(FieldReader& in) {
    in.String("text", text_);
    if (in.Float("fontSize", fontSize_) && !(fontSize_ > 0.f)) in.Error("fontSize", "must be above 0");
    ReadColourFields(in, colour_);
    in.Enum<Alignment>("alignment", alignment_, kAlignments);
    in.Int("sortingOrder", sortingOrder_);
    in.Bool("screenSpace", screenSpace_);
}

}  // namespace host
