#pragma once
// The drawing model of lines in the world: a set of segments between world
// points, drawn with a width and a colour, straight or jagged, and sorted
// among the sprites by layer and order. A renderer reads it; nothing here
// draws.
#include <string>
#include <vector>

#include "host/draw/Colour.h"
#include "host/scene/Component.h"
#include "host/scene/Math.h"

namespace host {

class LineRenderer : public ComponentOf<LineRenderer> {
public:
    static constexpr std::string_view kTypeName = "LineRenderer";

    struct Segment {
        Vec3 from, to;
    };

    LineRenderer();

    const std::vector<Segment>& Segments() const { return segments_; }
    void AddSegment(Vec3 from, Vec3 to) { segments_.push_back({from, to}); }
    void ClearSegments() { segments_.clear(); }

    // World units across the line.
    float Width() const { return width_; }
    void SetWidth(float width) { width_ = width; }
    // How far a jagged line strays from the straight one, in world units,
    // with a kink about every `kinkSpacing` units; 0 draws it straight.
    float Jitter() const { return jitter_; }
    float KinkSpacing() const { return kinkSpacing_; }
    void SetJitter(float jitter, float kinkSpacing) {
        jitter_ = jitter;
        kinkSpacing_ = kinkSpacing;
    }
    Colour GetColour() const { return colour_; }
    void SetColour(Colour c) { colour_ = c; }
    // A second, thinner line drawn over the first in this colour (a bright
    // core in a glow); its alpha 0 draws none.
    Colour CoreColour() const { return coreColour_; }
    void SetCoreColour(Colour c) { coreColour_ = c; }
    int SortingLayerIndex() const { return sortingLayerIndex_; }
    int SortingOrder() const { return sortingOrder_; }

    void LoadFields(FieldReader& in) override;

private:
    std::vector<Segment> segments_;
    float width_ = 0.05f;
    float jitter_ = 0.f;
    float kinkSpacing_ = 0.3f;
    Colour colour_;
    Colour coreColour_{1.f, 1.f, 1.f, 0.f};
    int sortingLayerIndex_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace host
