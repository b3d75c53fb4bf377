/*
 * Reads the colour first, so that a valid alpha overrides the one it carries and a rejected alpha
 * leaves it alone.
 */
#include "host/draw/ColourField.h"

#include "host/content/FieldReader.h"

namespace host {

void ReadColourFields(FieldReader& in, Colour& out) {
    in.Colour("colour", out);
    float alpha = out.a;
    if (!in.Float("alpha", alpha)) return;
    if (!(alpha >= 0.f && alpha <= 1.f)) {
        in.Error("alpha", "must be between 0 and 1");
        return;
    }
    out.a = alpha;
}

}  // namespace host
