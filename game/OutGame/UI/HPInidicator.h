#pragma once
// One enemy's health bar on the screen-space canvas.
#include "host/draw/Colour.h"
#include "host/scene/Component.h"
#include "host/scene/Math.h"
#include "host/scene/Ref.h"
#include "host/ui/UIImage.h"
#include "host/ui/UISlider.h"

namespace host {
class Camera;
}

namespace Game::OutGame::UI {

class HPInidicator : public host::ComponentOf<HPInidicator> {
public:
    static constexpr std::string_view kTypeName = "HPInidicator";

    HPInidicator() = default;
    // A copy finds its own scene's camera.
    HPInidicator(const HPInidicator& o)
        : ComponentOf(o), hpSlider(o.hpSlider), fillImage(o.fillImage), authoredSize(o.authoredSize) {}

    void Init(host::Vec3 worldPos, host::Colour color, int updown);
    // Places the bar over `worldPos` as the main camera sees it, `updown`
    // screen pixels higher (negative: lower).
    void UpdatePos(host::Vec3 worldPos, int updown);
    void UpdateValue(int currentHealth, int maxHealth);
    // Draws the bar `size` big (screen units) by scaling the template, which
    // is `size` big as authored. Set once, when the bar is made.
    void SetSize(host::Vec2 size);
    host::Vec2 AuthoredSize() const { return authoredSize; }
    void ChangeColor(host::Colour color);

    host::UISlider* Slider() const { return hpSlider.Get(); }
    host::UIImage* FillImage() const { return fillImage.Get(); }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

private:
    host::Ref<host::UISlider> hpSlider;
    host::Ref<host::UIImage> fillImage;
    // How big the template draws the bar, its back's scale.
    host::Vec2 authoredSize{60.f, 8.f};
    // The scene's camera service, which lives as long as the scene: looked up
    // once rather than for every bar in every frame.
    host::Camera* camera = nullptr;
};

}  // namespace Game::OutGame::UI
