#include "host/ui/UILabel.h"

#include "host/draw/ColourField.h"
#include "host/content/FieldReader.h"

namespace host {

void UILabel::LoadFields(FieldReader& in) {
    in.String("text", text_);
    if (in.Float("fontSize", fontSize_) && !(fontSize_ > 0.f)) in.Error("fontSize", "must be above 0");
    ReadColourFields(in, colour_);
}

}  // namespace host
