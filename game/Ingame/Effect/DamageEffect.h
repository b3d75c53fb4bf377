#pragma once
// A floating damage number: styled by the kind of hit, it jitters towards
// the lower left, fades out over one second and removes itself. It is kept
// wholly within what the camera shows, so a hit at the field's edge shows
// its whole number, and out from under the display's strips.
#include "game/Data/Enums.h"
#include "host/draw/Colour.h"
#include "host/scene/Component.h"
#include "host/scene/Math.h"
#include "host/scene/Ref.h"
#include "host/draw/SpriteRenderer.h"
#include "host/draw/TextLabel.h"
#include "host/ui/ScreenRect.h"

namespace host {
class Camera;
class ScreenLayout;
}  // namespace host

namespace Game::Ingame::Effect {

class DamageEffect : public host::ComponentOf<DamageEffect> {
public:
    static constexpr std::string_view kTypeName = "DamageEffect";
    static constexpr float kFadeTime = 1.f;
    static constexpr float kDriftSpeed = 0.5f;
    static constexpr float kCriticalFontSize = 7.5f;
    static constexpr float kDotFontSize = 2.5f;
    static constexpr std::string_view kCriticalColour = "#fff000";
    static constexpr std::string_view kDotColour = "#ff2d4b";

    DamageEffect() { WantsStep(); }

    void Init(int damage, Data::DamageType type);

    // The number's colour from now on, fading as ever (a palette's colour).
    void SetTextColour(host::Colour colour);

    float CurrTime() const { return currTime; }
    host::Colour FadeTextColor() const { return fadeTextColor; }
    host::TextLabel* DamageText() const { return damageText.Get(); }
    host::SpriteRenderer* CriticalIcon() const { return cirtical.Get(); }
    host::SpriteRenderer* DotIcon() const { return dotdamage.Get(); }
    // What the number and its shown icon cover on the camera's screen, as
    // far as the authored digit size tells.
    host::ScreenRect ScreenBounds() const;
    // The battlefield as shown: the camera's screen between the display's
    // top and bottom strips, on the camera's screen coordinates.
    host::ScreenRect FieldRect() const;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Update(float dt) override;

private:
    // -1 or 0 on each of x and y, normalised: a quarter of the frames the
    // number stays put.
    host::Vec3 FindRandomDirection();
    void Style(float fontSize, std::string_view colour, host::SpriteRenderer* icon);
    // Moves the number in by as little as puts all of it within the view.
    void KeepInView(const host::TextLabel* label, const host::SpriteRenderer* critical,
                    const host::SpriteRenderer* dot);
    host::ScreenRect ScreenBounds(const host::TextLabel* label, const host::SpriteRenderer* critical,
                                  const host::SpriteRenderer* dot) const;
    // The scene's camera and layout, looked up once: thousands of numbers
    // each ask for them every frame at a wall, and both live as long as the
    // scene, longer than any number.
    const host::Camera& SceneCamera() const;
    const host::ScreenLayout* SceneLayout() const;

    host::Ref<host::TextLabel> damageText;
    host::Ref<host::SpriteRenderer> cirtical;
    host::Ref<host::SpriteRenderer> dotdamage;
    float currTime = 0.f;
    host::Colour fadeTextColor;
    // World units one digit covers per point of font size (width, height):
    // the drawn font's digit advance and line height at the window's world
    // text size. Zero keeps only the number's centre in view.
    host::Vec3 digitSize{};
    // Which icons were showing once the number was styled; the number shows
    // or hides them only then, and a hidden one's object need not be read
    // every frame.
    bool criticalShown = false;
    bool dotShown = false;
    mutable const host::Camera* camera = nullptr;
    mutable const host::ScreenLayout* layout = nullptr;
};

}  // namespace Game::Ingame::Effect
