/*
 * Keeps a sprite's drawing settings and loads them from content. The layer is held both as a name
 * and as an index, which change together in SetSortingLayer, and material values live in a flat
 * list searched by name.
 */
#include "host/draw/SpriteRenderer.h"

#include "host/draw/ColourField.h"
#include "host/content/FieldReader.h"
#include "host/draw/SortingLayers.h"

namespace host {

SpriteRenderer::SpriteRenderer()
    : sortingLayer_(SortingLayers::kDefault), sortingLayerIndex_(*SortingLayers::IndexOf(SortingLayers::kDefault)) {}

bool SpriteRenderer::SetSortingLayer(std::string_view name) {
    auto index = SortingLayers::IndexOf(name);
    if (!index) return false;
    sortingLayer_ = std::string(name);
    sortingLayerIndex_ = *index;
    return true;
}

// Overwrites an existing entry, so each name occurs once and the getters can stop at the first
// match.
void SpriteRenderer::SetFloat(std::string_view name, float value) {
    for (auto& [key, v] : floats_)
        if (key == name) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(name), value);
}

float SpriteRenderer::GetFloat(std::string_view name, float fallback) const {
    for (auto& [key, v] : floats_)
        if (key == name) return v;
    return fallback;
}

bool SpriteRenderer::HasFloat(std::string_view name) const {
    for (auto& entry : floats_)
        if (entry.first == name) return true;
    return false;
}

void SpriteRenderer::LoadFields(FieldReader& in) {
    in.Sprite("sprite", sprite_);
    ReadColourFields(in, colour_);
    // Starts from the current layer, which stays in place when the field cannot be read.
    std::string layer = sortingLayer_;
    if (SortingLayers::Read(in, "sortingLayer", layer)) SetSortingLayer(layer);
    in.Int("sortingOrder", sortingOrder_);
    in.Bool("flipX", flipX_);
    in.Bool("visible", visible_);
    in.Records("material", [this](FieldReader& r, size_t) {
        std::string name;
        float value = 0.f;
        bool ok = r.String("name", name, Need::Required);
        // Reading before testing `ok` makes sure the value is read even when the name failed; a
        // record counts only if both succeed, and a repeated name takes the later value.
        ok = r.Float("value", value, Need::Required) && ok;
        if (ok) SetFloat(name, value);
    });
}

}  // namespace host
