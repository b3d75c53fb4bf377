#pragma once
// The one way drawn things author their colour: "colour": "#rrggbb" (or
// "#rrggbbaa") plus an optional "alpha" from 0 to 1 that overrides the
// colour's own, so designers can fade a shared colour without re-typing it.
#include "host/draw/Colour.h"

namespace host {

class FieldReader;

void ReadColourFields(FieldReader& in, Colour& out);

}  // namespace host
