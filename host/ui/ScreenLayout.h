#pragma once
// Where the interface sits on a screen of any shape (a scene service).
//
// The game is authored for its portrait screen, the camera's 540 x 960: the
// column, where the battlefield is drawn. A window of another shape shows
// more than the column, in the same logical pixels: the stage. Strips along
// the stage's top and bottom edge hold the heads-up display (UIStrip); what
// lies between them is the middle, where panels open over the battlefield.
// When the stage is wider than tall, the room left and right of the column
// takes the panels that fit there instead (UIAnchor's "beside"). The
// battlefield's view is the field: the column widened to the stage's width,
// so a wide window shows more of the ground left and right of the gunner
// (the camera's mapping is the column's; only what is drawn grows).
//
// The interface scale (75 to 150 %, the player's choice) sizes the strips
// and what is anchored to them, and the panels; each is held to what its
// region has room for, so a strip never grows wider than the stage.
#include <string_view>
#include <vector>

#include "host/scene/Event.h"
#include "host/scene/Ref.h"
#include "host/ui/ScreenRect.h"

namespace host {

class Camera;
class Scene;
class UIAnchor;
class UIStrip;

class ScreenLayout {
public:
    static constexpr float kMinUiScale = 0.75f;
    static constexpr float kMaxUiScale = 1.5f;
    // A panel goes beside the column only when it keeps this much of its
    // size at 100 % there (or of the smaller size the UI scale asks for);
    // smaller, it opens over the battlefield.
    static constexpr float kMinBesideScale = 0.75f;

    enum class Region { Stage, Column, Top, Bottom, Middle, Left, Right, Field };

    explicit ScreenLayout(Scene& scene) : scene_(scene) {}

    // The logical rectangle the window shows; the column until a window says otherwise.
    void SetStage(ScreenRect stage);
    ScreenRect Stage() const;
    // The camera's screen, from the origin.
    ScreenRect Column() const;
    // Where the battlefield is drawn: the column's height, the stage's width.
    ScreenRect Field() const;
    bool Landscape() const;

    static bool ValidUiScale(float scale) { return scale >= kMinUiScale && scale <= kMaxUiScale; }
    // False, and nothing changes, outside 0.75 to 1.5.
    bool SetUiScale(float scale);
    float UiScale() const { return uiScale_; }

    // As last laid out. Left and Right are empty (no width) without room
    // beside the column.
    ScreenRect RegionRect(Region region) const;
    // The scale the region gives what it holds: a strip's own, else the UI scale.
    float RegionScale(Region region) const;
    static bool ParseRegion(std::string_view name, Region& out);

    // Strips and anchored widgets join when they wake, and are placed at
    // once and whenever the stage or the scale changes.
    void Add(UIStrip& strip);
    void Add(UIAnchor& anchor);
    // Places every strip, then every anchored widget, when something changed.
    void Refresh();
    // Heard after every placement that followed a change.
    Event<>& OnChanged() { return onChanged_; }

private:
    void Apply();

    Scene& scene_;
    // Looked up once: every damage number asks for the field each frame, and
    // the camera lives as long as the scene.
    mutable const Camera* camera_ = nullptr;
    bool stageSet_ = false;
    ScreenRect stage_{};
    float uiScale_ = 1.f;
    bool dirty_ = true;
    ScreenRect top_{}, bottom_{};
    float topScale_ = 1.f, bottomScale_ = 1.f;
    std::vector<Ref<UIStrip>> strips_;
    std::vector<Ref<UIAnchor>> anchors_;
    Event<> onChanged_;
};

}  // namespace host
