#include "game/OutGame/UI/HPInidicator.h"

#include "game/OutGame/UI/UIManager.h"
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
    if (!camera) camera = &GetScene().Service<host::Camera>();
    Place(Placed(), *camera, worldPos, updown);
}

host::GameObject& HPInidicator::Placed() const {
    host::UISlider* slider = hpSlider.Get();
    return slider ? slider->Object() : Object();
}

void HPInidicator::Place(host::GameObject& placed, const host::Camera& camera, host::Vec3 worldPos, int updown) {
    host::Vec2 screen = camera.WorldToScreen(worldPos);
    screen.y += static_cast<float>(updown);
    placed.SetPosition({screen.x, screen.y, 0.f});
}

void HPInidicator::SetKeeper(UIManager* owner, uint32_t slot) {
    keeper = owner;
    keeperSlot = slot;
}

void HPInidicator::OnDestroy() {
    if (UIManager* owner = keeper.Get()) owner->BarGone(*this, keeperSlot);
}

void HPInidicator::UpdateValue(int currentHealth, int maxHealth) {
    if (host::UISlider* s = hpSlider.Get())
        s->SetValue(static_cast<float>(currentHealth) / static_cast<float>(maxHealth));
}

void HPInidicator::ChangeColor(host::Colour color) {
    if (host::UIImage* fill = fillImage.Get()) fill->SetColour(color);
}

void HPInidicator::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("hpSlider", hpSlider, Need::Required);
    in.Component("fillImage", fillImage, Need::Required);
}

void HPInidicator::VisitRefs(host::RefVisitor& v) {
    v(hpSlider);
    v(fillImage);
}

}  // namespace Game::OutGame::UI
