/*
 * Loads a line's look from content and resolves its sorting layer name to an index once, so that
 * sorting needs no name lookup.
 */
#include "host/draw/LineRenderer.h"

#include "host/content/FieldReader.h"
#include "host/draw/ColourField.h"
#include "host/draw/SortingLayers.h"

namespace host {

// The dereference relies on kDefault being one of the names in SortingLayers.
LineRenderer::LineRenderer() : sortingLayerIndex_(*SortingLayers::IndexOf(SortingLayers::kDefault)) {}

void LineRenderer::LoadFields(FieldReader& in) {
    ReadColourFields(in, colour_);
    in.Colour("coreColour", coreColour_);
    if (in.Float("width", width_) && !(width_ > 0.f)) in.Error("width", "must be above 0");
    if (in.Float("jitter", jitter_) && !(jitter_ >= 0.f)) in.Error("jitter", "must not be negative");
    if (in.Float("kinkSpacing", kinkSpacing_) && !(kinkSpacing_ > 0.f)) in.Error("kinkSpacing", "must be above 0");
    std::string layer;
    // Read succeeds only for a known name, so this lookup has a value.
    if (SortingLayers::Read(in, "sortingLayer", layer)) sortingLayerIndex_ = *SortingLayers::IndexOf(layer);
    in.Int("sortingOrder", sortingOrder_);
}

}  // namespace host
