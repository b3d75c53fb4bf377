/*
 * Shows the damage number of one hit and animates it until it is gone. Init has to come first: it
 * writes the text, takes the template's colour into fadeTextColor and styles special hits.
 * SetTextColour may then replace the hue. Update writes fadeTextColor back to the label with a
 * falling alpha, so a colour set on the label alone would last only until the next frame.
 */
#include "game/Ingame/Effect/DamageEffect.h"

#include <algorithm>
#include <string>

#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace Game::Ingame::Effect {

void DamageEffect::Init(int damage, Data::DamageType type) {
    currTime = 0.f;
    host::TextLabel* label = damageText.Get();
    if (label) {
        label->SetText(std::to_string(damage));
        // Taken before the switch, so a hit without a style of its own fades from the template's
        // colour; Style overwrites it for the others.
        fadeTextColor = label->GetColour();
    }
    switch (type) {
        case Data::DamageType::Critical: Style(kCriticalFontSize, kCriticalColour, cirtical.Get()); break;
        case Data::DamageType::Dot: Style(kDotFontSize, kDotColour, dotdamage.Get()); break;
        // Ordinary and electric hits keep the template's own style.
        default: break;
    }
}

void DamageEffect::SetTextColour(host::Colour colour) {
    // The fade's current alpha is kept, so a change of hue halfway does not make the number opaque
    // again.
    colour.a = fadeTextColor.a;
    fadeTextColor = colour;
    if (host::TextLabel* label = damageText.Get()) label->SetColour(colour);
}

// If the colour text does not parse, the label and fadeTextColor both keep the template's colour.
void DamageEffect::Style(float fontSize, std::string_view colour, host::SpriteRenderer* icon) {
    if (host::TextLabel* label = damageText.Get()) {
        label->SetFontSize(fontSize);
        if (auto c = host::ParseHtmlColour(colour)) {
            label->SetColour(*c);
            fadeTextColor = *c;
        }
    }
    if (icon) icon->Object().SetActive(true);
}

host::Vec3 DamageEffect::FindRandomDirection() {
    host::Random& r = GetScene().Rand();
    int x = r.Range(-1, 1);
    int y = r.Range(-1, 1);
    // Normalising keeps a diagonal step as long as a straight one: (-1, -1) becomes about (-0.71,
    // -0.71).
    return host::Vec3{static_cast<float>(x), static_cast<float>(y), 0.f}.Normalized();
}

void DamageEffect::Update(float dt) {
    currTime += dt;
    host::Vec3 dir = FindRandomDirection();
    Object().SetPosition(Object().Position() + dir * (kDriftSpeed * dt));
    // Seconds are used directly as lost opacity, 0.25 s giving an alpha of 0.75. This reaches
    // exactly 0 only while kFadeTime is 1.
    float alpha = 1.f - std::min(currTime, kFadeTime);
    fadeTextColor.a = alpha;
    if (host::TextLabel* label = damageText.Get()) label->SetColour(fadeTextColor);
    const host::Colour faded{1.f, 1.f, 1.f, alpha};
    if (host::SpriteRenderer* icon = cirtical.Get()) icon->SetColour(faded);
    if (host::SpriteRenderer* icon = dotdamage.Get()) icon->SetColour(faded);
    if (currTime > kFadeTime) Object().Destroy();
}

void DamageEffect::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("damageText", damageText, Need::Required);
    in.Component("cirtical", cirtical, Need::Required);
    in.Component("dotdamage", dotdamage, Need::Required);
}

void DamageEffect::VisitRefs(host::RefVisitor& v) {
    v(damageText);
    v(cirtical);
    v(dotdamage);
}

}  // namespace Game::Ingame::Effect
