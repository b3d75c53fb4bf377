/*
 * Loads a label's text, size, colour, box and alignment from authored fields.
 */
#include "host/ui/UILabel.h"

#include "host/content/FieldReader.h"
#include "host/draw/ColourField.h"

namespace host {

void UILabel::LoadFields(FieldReader& in) {
    in.String("text", text_);
    if (in.Float("fontSize", fontSize_) && !(fontSize_ > 0.f)) in.Error("fontSize", "must be above 0");
    ReadColourFields(in, colour_);
    Vec3 box{};
    // Both sides must be above 0; otherwise the error is reported and the earlier box stays.
    if (in.Vector("box", box)) {
        if (!(box.x > 0.f && box.y > 0.f))
            in.Error("box", "must be a width and a height above 0");
        else
            box_ = {box.x, box.y};
    }
    in.Enum<Alignment>("alignment", alignment_, TextLabel::kAlignmentNames);
}

}  // namespace host
