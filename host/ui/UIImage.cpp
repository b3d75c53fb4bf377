/*
 * Loads an image's sprite, colour and fill, passing the fill through the same clamp as changes
 * made at run time.
 */
#include "host/ui/UIImage.h"

#include "host/draw/ColourField.h"
#include "host/content/FieldReader.h"

namespace host {

void UIImage::SetFillAmount(float amount) {
    if (!(amount > 0.f))
        fill_ = 0.f;
    else
        fill_ = amount < 1.f ? amount : 1.f;
}

void UIImage::LoadFields(FieldReader& in) {
    in.Sprite("sprite", sprite_);
    ReadColourFields(in, colour_);
    float fill = fill_;
    if (!in.Float("fillAmount", fill)) return;
    if (!(fill >= 0.f && fill <= 1.f)) in.Error("fillAmount", "must be between 0 and 1");
    // An out-of-range fill is reported and still stored clamped: 1.4 becomes 1.
    SetFillAmount(fill);
}

}  // namespace host
