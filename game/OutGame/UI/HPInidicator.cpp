/*
 * Keeps a slider over a point in the world, with its fill showing health as a share of the
 * maximum. Init places, colours and fills the bar; after that the owner calls UpdatePos as the
 * point or the view moves and UpdateValue as health changes.
 */
#include "game/OutGame/UI/HPInidicator.h"

#include <vector>

#include "host/draw/Camera.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace Game::OutGame::UI {

void HPInidicator::Init(host::Vec3 worldPos, host::Colour color, int updown) {
    UpdatePos(worldPos, updown);
    ChangeColor(color);
    if (host::UISlider* s = hpSlider.Get()) s->SetValue(1.f);
}

void HPInidicator::UpdatePos(host::Vec3 worldPos, int updown) {
    // Looked up on first use and kept; Init already needs it through this call.
    if (!camera) camera = &GetScene().Service<host::Camera>();
    host::Vec2 screen = camera->WorldToScreen(worldPos);
    screen.y += static_cast<float>(updown);
    // Without a slider the component's own object is moved instead.
    host::GameObject& bar = hpSlider ? hpSlider->Object() : Object();
    bar.SetPosition({screen.x, screen.y, 0.f});
}

void HPInidicator::UpdateValue(int currentHealth, int maxHealth) {
    if (host::UISlider* s = hpSlider.Get())
        s->SetValue(static_cast<float>(currentHealth) / static_cast<float>(maxHealth));
}

void HPInidicator::SetSize(host::Vec2 size) {
    // Zero, negative or NaN sizes leave the scale as it is.
    if (!(size.x > 0.f && size.y > 0.f)) return;
    // Scale passes to the children, so the back and the fill keep their
    // proportions to each other.
    host::GameObject& bar = hpSlider ? hpSlider->Object() : Object();
    // With 60 by 8 authored, a size of 90 by 12 gives a scale of 1.5 both ways.
    bar.SetLocalScale({size.x / authoredSize.x, size.y / authoredSize.y, 1.f});
}

void HPInidicator::ChangeColor(host::Colour color) {
    if (host::UIImage* fill = fillImage.Get()) fill->SetColour(color);
}

void HPInidicator::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("hpSlider", hpSlider, Need::Required);
    in.Component("fillImage", fillImage, Need::Required);
    std::vector<float> size;
    if (in.FloatList("size", size)) {
        // A refused size leaves authoredSize as it was, so SetSize does not divide by zero.
        if (size.size() != 2 || !(size[0] > 0.f) || !(size[1] > 0.f))
            in.Error("size", "must be [width, height] in screen units, both above 0");
        else
            authoredSize = {size[0], size[1]};
    }
}

void HPInidicator::VisitRefs(host::RefVisitor& v) {
    v(hpSlider);
    v(fillImage);
}

}  // namespace Game::OutGame::UI
