/*
 * Registers a strip with the scene's ScreenLayout in Awake and asks that layout for a refresh in
 * Start; the edge and sizes come from LoadFields or Set.
 */
#include "host/ui/UIStrip.h"

#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"
#include "host/ui/ScreenLayout.h"

namespace host {

namespace {
constexpr std::pair<std::string_view, UIStrip::Edge> kEdges[] = {{"top", UIStrip::Edge::Top},
                                                                 {"bottom", UIStrip::Edge::Bottom}};
}

// A size of zero or below keeps the current one: Set(Edge::Top, 0, 600) changes the edge and
// contentWidth_ but not height_.
void UIStrip::Set(Edge edge, float height, float contentWidth) {
    edge_ = edge;
    if (height > 0.f) height_ = height;
    if (contentWidth > 0.f) contentWidth_ = contentWidth;
}

void UIStrip::Awake() {
    GetScene().Service<ScreenLayout>().Add(*this);
}

void UIStrip::Start() {
    GetScene().Service<ScreenLayout>().Refresh();
}

void UIStrip::LoadFields(FieldReader& in) {
    in.Enum<Edge>("edge", edge_, kEdges, Need::Required);
    // The negated test also refuses a NaN, which `height_ <= 0` would let through.
    if (in.Float("height", height_, Need::Required) && !(height_ > 0.f))
        in.Error("height", "must be above 0");
    if (in.Float("contentWidth", contentWidth_) && !(contentWidth_ > 0.f))
        in.Error("contentWidth", "must be above 0");
}

}  // namespace host
