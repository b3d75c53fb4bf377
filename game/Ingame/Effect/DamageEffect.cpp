/*
 * Shows the damage number of one hit and moves, clamps and fades it frame by frame until it
 * destroys its own object. Init comes first: it sets text and style, notes which icons are
 * showing, then pulls the number into the field. Update repeats that clamping after each drift
 * step, because the drift can carry the number out again. The colour lives in fadeTextColor, which
 * Init, Style, SetTextColour and Update share. Bounds are worked out in screen units and turned
 * back into world units only for the final move.
 */
#include "game/Ingame/Effect/DamageEffect.h"

#include <algorithm>
#include <string>

#include "host/content/FieldReader.h"
#include "host/draw/Camera.h"
#include "host/scene/Scene.h"
#include "host/ui/ScreenLayout.h"

namespace Game::Ingame::Effect {

void DamageEffect::Init(int damage, Data::DamageType type) {
    currTime = 0.f;
    host::TextLabel* label = damageText.Get();
    if (label) {
        label->SetText(std::to_string(damage));
        // The template's colour is the starting point of the fade; Style replaces it for critical
        // and dot hits.
        fadeTextColor = label->GetColour();
    }
    switch (type) {
        case Data::DamageType::Critical: Style(kCriticalFontSize, kCriticalColour, cirtical.Get()); break;
        case Data::DamageType::Dot: Style(kDotFontSize, kDotColour, dotdamage.Get()); break;
        // Ordinary and electric hits keep the template's own style.
        default: break;
    }
    host::SpriteRenderer* critical = cirtical.Get();
    host::SpriteRenderer* dot = dotdamage.Get();
    // Read after Style, which may just have switched an icon on, and before KeepInView, whose
    // bounds leave out an icon with a false flag.
    criticalShown = critical && critical->Object().ActiveSelf();
    dotShown = dot && dot->Object().ActiveSelf();
    KeepInView(damageText.Get(), critical, dot);
}

void DamageEffect::SetTextColour(host::Colour colour) {
    // Keeps the fade reached so far, so a recolour halfway through does not jump back to full
    // opacity.
    colour.a = fadeTextColor.a;
    fadeTextColor = colour;
    if (host::TextLabel* label = damageText.Get()) label->SetColour(colour);
}

void DamageEffect::Style(float fontSize, std::string_view colour, host::SpriteRenderer* icon) {
    if (host::TextLabel* label = damageText.Get()) {
        label->SetFontSize(fontSize);
        // A colour that does not parse leaves the label and the fade colour as they were, though
        // the font size has already changed.
        if (auto c = host::ParseHtmlColour(colour)) {
            label->SetColour(*c);
            fadeTextColor = *c;
        }
    }
    if (icon) icon->Object().SetActive(true);
}

const host::Camera& DamageEffect::SceneCamera() const {
    if (!camera) camera = &GetScene().Service<host::Camera>();
    return *camera;
}

const host::ScreenLayout* DamageEffect::SceneLayout() const {
    // Asked again until there is one: a scene may lay its screen out later.
    if (!layout) layout = GetScene().TryService<host::ScreenLayout>();
    return layout;
}

host::ScreenRect DamageEffect::ScreenBounds() const {
    return ScreenBounds(damageText.Get(), cirtical.Get(), dotdamage.Get());
}

host::ScreenRect DamageEffect::ScreenBounds(const host::TextLabel* label, const host::SpriteRenderer* critical,
                                            const host::SpriteRenderer* dot) const {
    const host::Camera& camera = SceneCamera();
    const float ppu = camera.PixelsPerUnit();
    const host::Vec2 centre = camera.WorldToScreen(Object().Position());
    const float points = label ? label->FontSize() : 0.f;
    const size_t digits = label ? label->Text().size() : 0;
    // Three digits of width 0.1 at 5 points and 100 pixels per unit give 3 * 0.1 * 5 * 100 / 2 =
    // 75 pixels each side of the centre.
    const float halfW = static_cast<float>(digits) * digitSize.x * points * ppu / 2.f;
    const float halfH = digitSize.y * points * ppu / 2.f;
    host::ScreenRect r{centre.x - halfW, centre.y - halfH, centre.x + halfW, centre.y + halfH};
    // An icon beside the number (the critical mark sits left of it) counts
    // with its centre, padded by half a line.
    for (const host::SpriteRenderer* icon : {criticalShown ? critical : nullptr, dotShown ? dot : nullptr}) {
        if (!icon || !icon->Object().ActiveSelf()) continue;
        const host::Vec2 at = camera.WorldToScreen(icon->Object().Position());
        r.left = std::min(r.left, at.x - halfH);
        r.right = std::max(r.right, at.x + halfH);
        r.bottom = std::min(r.bottom, at.y - halfH);
        r.top = std::max(r.top, at.y + halfH);
    }
    return r;
}

host::ScreenRect DamageEffect::FieldRect() const {
    const host::Camera& camera = SceneCamera();
    host::ScreenRect field{0.f, 0.f, static_cast<float>(camera.ScreenWidth()),
                           static_cast<float>(camera.ScreenHeight())};
    // The strips' opaque backs would hide a number as surely as the edge cuts it.
    if (const host::ScreenLayout* shown = SceneLayout()) {
        const host::ScreenRect middle = shown->RegionRect(host::ScreenLayout::Region::Middle);
        // A middle region without height is ignored, which leaves the whole camera screen as the
        // field.
        if (middle.Height() > 0.f) {
            field.bottom = std::max(field.bottom, middle.bottom);
            field.top = std::min(field.top, middle.top);
        }
    }
    return field;
}

void DamageEffect::KeepInView(const host::TextLabel* label, const host::SpriteRenderer* critical,
                              const host::SpriteRenderer* dot) {
    const host::Camera& camera = SceneCamera();
    const host::ScreenRect r = ScreenBounds(label, critical, dot);
    const host::ScreenRect field = FieldRect();
    // Bigger than the field (a number of many digits): its centre stays in the middle.
    auto shift = [](float low, float high, float from, float to) {
        // With a field from 0 to 100, a span of -10 to 30 shifts by 10, and a span of 10 to 130 is
        // too wide, so it shifts by 50 - 70 = -20 and overhangs both sides equally.
        if (high - low >= to - from) return (from + to) / 2.f - (low + high) / 2.f;
        if (low < from) return from - low;
        if (high > to) return to - high;
        return 0.f;
    };
    const float dx = shift(r.left, r.right, field.left, field.right);
    const float dy = shift(r.bottom, r.top, field.bottom, field.top);
    if (dx == 0.f && dy == 0.f) return;
    const float ppu = camera.PixelsPerUnit();
    // The shift is in pixels, so dividing by pixels per unit gives the world distance; z is
    // untouched.
    Object().SetPosition(Object().Position() + host::Vec3{dx / ppu, dy / ppu, 0.f});
}

host::Vec3 DamageEffect::FindRandomDirection() {
    host::Random& r = GetScene().Rand();
    int x = r.Range(-1, 1);
    int y = r.Range(-1, 1);
    // Normalising makes a diagonal step as long as a straight one: (-1, -1) becomes about (-0.71,
    // -0.71).
    return host::Vec3{static_cast<float>(x), static_cast<float>(y), 0.f}.Normalized();
}

void DamageEffect::Update(float dt) {
    currTime += dt;
    host::Vec3 dir = FindRandomDirection();
    Object().SetPosition(Object().Position() + dir * (kDriftSpeed * dt));
    // Each looked up once a frame: nothing in this step removes them.
    host::TextLabel* label = damageText.Get();
    host::SpriteRenderer* critical = cirtical.Get();
    host::SpriteRenderer* dot = dotdamage.Get();
    KeepInView(label, critical, dot);
    // At 0.25 seconds alpha is 0.75. The subtraction ends at exactly 0 only because kFadeTime is
    // 1; another fade time would need a division here.
    float alpha = 1.f - std::min(currTime, kFadeTime);
    fadeTextColor.a = alpha;
    if (label) label->SetColour(fadeTextColor);
    const host::Colour faded{1.f, 1.f, 1.f, alpha};
    if (critical) critical->SetColour(faded);
    if (dot) dot->SetColour(faded);
    if (currTime > kFadeTime) Object().Destroy();
}

void DamageEffect::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("damageText", damageText, Need::Required);
    in.Component("cirtical", cirtical, Need::Required);
    in.Component("dotdamage", dotdamage, Need::Required);
    if (in.Vector("digitSize", digitSize) && (digitSize.x < 0.f || digitSize.y < 0.f)) {
        // A negative size would swap the edges of the bounds, so it is reported and replaced by
        // zero.
        in.Error("digitSize", "must not be below 0");
        digitSize = {};
    }
}

// The cached camera and layout are plain pointers and are not visited; they rely on outliving the
// number.
void DamageEffect::VisitRefs(host::RefVisitor& v) {
    v(damageText);
    v(cirtical);
    v(dotdamage);
}

}  // namespace Game::Ingame::Effect
