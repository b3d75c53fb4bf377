/*
 * Reads a text label's fields from content and reports a font size or outline width that is out of
 * range.
 */
#include "host/draw/TextLabel.h"

#include "host/draw/ColourField.h"
#include "host/content/FieldReader.h"

namespace host {

void TextLabel::LoadFields(FieldReader& in) {
    in.String("text", text_);
    // The test is negated so that NaN, which fails every comparison, is refused too.
    if (in.Float("fontSize", fontSize_) && !(fontSize_ > 0.f)) in.Error("fontSize", "must be above 0");
    ReadColourFields(in, colour_);
    in.Enum<Alignment>("alignment", alignment_, kAlignmentNames);
    in.Int("sortingOrder", sortingOrder_);
    in.Bool("screenSpace", screenSpace_);
    in.Colour("outline", outline_);
    if (in.Float("outlineWidth", outlineWidth_) && !(outlineWidth_ > 0.f && outlineWidth_ <= 8.f))
        in.Error("outlineWidth", "must be above 0 and at most 8");
}

}  // namespace host
