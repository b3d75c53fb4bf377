#pragma once
// A strip of the heads-up display along the stage's top or bottom edge (see
// ScreenLayout): as wide as the stage, as tall as authored times its scale.
// The object's own image is its back, sized by the object's scale, so what
// passes under the strip never shows through what it holds.
#include "host/scene/Component.h"

namespace host {

class UIStrip : public ComponentOf<UIStrip> {
public:
    static constexpr std::string_view kTypeName = "UIStrip";

    enum class Edge { Top, Bottom };

    Edge GetEdge() const { return edge_; }
    float Height() const { return height_; }
    // How wide what the strip holds is at scale 1: the strip's scale never
    // makes it wider than the stage.
    float ContentWidth() const { return contentWidth_; }
    void Set(Edge edge, float height, float contentWidth);

    void LoadFields(FieldReader& in) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Edge edge_ = Edge::Top;
    float height_ = 100.f;
    float contentWidth_ = 540.f;
};

}  // namespace host
