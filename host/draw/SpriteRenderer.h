#pragma once
// The drawing model of one sprite: what to draw, tinted how, and where it
// sorts. A renderer reads it; nothing here draws.
#include <string>
#include <utility>
#include <vector>

#include "host/draw/Colour.h"
#include "host/scene/Component.h"

namespace host {

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
public:
    static constexpr std::string_view kTypeName = "SpriteRenderer";

    SpriteRenderer();

    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
    Colour GetColour() const { return colour_; }
    void SetColour(Colour c) { colour_ = c; }

    const std::string& SortingLayer() const { return sortingLayer_; }
    // False (and no change) for a name that is not a sorting layer.
    bool SetSortingLayer(std::string_view name);
    int SortingLayerIndex() const { return sortingLayerIndex_; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    // Per-renderer material switches and amounts (an outline, a flash, ...).
    void SetFloat(std::string_view name, float value);
    // `fallback` when the property was never set.
    float GetFloat(std::string_view name, float fallback = 0.f) const;
    bool HasFloat(std::string_view name) const;

    void LoadFields(FieldReader& in) override;

private:
    std::string sprite_;
    Colour colour_;
    std::string sortingLayer_;
    int sortingLayerIndex_ = 0;
    int sortingOrder_ = 0;
    bool flipX_ = false;
    bool visible_ = true;
    // A handful of entries at most: a flat list beats a map here.
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace host
