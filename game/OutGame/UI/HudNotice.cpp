/*
 * Plays a notice from a clock that restarts at each showing. Show notes the resting place, scale
 * and colours, then switches the object on; each Update works out height, size and opacity afresh
 * from the time elapsed. At the end of its life the object is destroyed or put back as it was,
 * ready for the next showing.
 */
#include "game/OutGame/UI/HudNotice.h"

#include <algorithm>
#include <functional>

#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"

namespace Game::OutGame::UI {

// Copies only the authored settings, so a copy starts hidden and gathers its own widgets and
// colours.
HudNotice::HudNotice(const HudNotice& o)
    : ComponentOf(o),
      lifeTime(o.lifeTime),
      fadeTime(o.fadeTime),
      rise(o.rise),
      pop(o.pop),
      destroyAtEnd(o.destroyAtEnd) {}

void HudNotice::TakeColours() {
    // Taken once only: a restart in mid-fade would otherwise record faded colours as the full
    // ones.
    if (haveColours) return;
    haveColours = true;
    std::function<void(host::GameObject&)> take = [&](host::GameObject& o) {
        if (auto* image = o.GetComponent<host::UIImage>()) images.emplace_back(image, image->GetColour());
        if (auto* label = o.GetComponent<host::UILabel>()) labels.emplace_back(label, label->GetColour());
        for (size_t i = 0; i < o.ChildCount(); ++i)
            if (host::GameObject* child = o.Child(i)) take(*child);
    };
    take(Object());
}

void HudNotice::Show() {
    // While shown, the object may have risen or be scaled by the pop, so reading it again would
    // shift its resting state.
    if (!showing) {
        placed = Object().LocalPosition();
        ownScale = Object().LocalScale();
    }
    TakeColours();
    showing = true;
    time = 0.f;
    Object().SetLocalPosition(placed);
    Object().SetActive(true);
    SetStrength(1.f);
    if (pop != 1.f) Object().SetLocalScale(ownScale * pop);
}

void HudNotice::ShowAt(host::Vec3 localPosition) {
    // Show reads the object's position only when hidden; a running notice needs its base moved
    // directly.
    if (showing)
        placed = localPosition;
    else
        Object().SetLocalPosition(localPosition);
    Show();
}

void HudNotice::Update(float) {
    if (!showing) return;
    // Real time: what the player reads does not hurry in fast mode.
    time += GetScene().UnscaledDeltaTime();
    host::Vec3 at = placed;
    at.y += rise * time;
    Object().SetLocalPosition(at);
    // With pop 1.5, halfway through kPopSeconds the scale is 1.25 times its own.
    if (pop != 1.f) {
        const float t = std::clamp(time / kPopSeconds, 0.f, 1.f);
        Object().SetLocalScale(ownScale * (pop + (1.f - pop) * t));
    }
    // With lifeTime 2 and fadeTime 0.5, strength is 1 until 1.5 s and 0.5 at 1.75 s.
    const float left = lifeTime - time;
    SetStrength(fadeTime > 0.f ? std::clamp(left / fadeTime, 0.f, 1.f) : 1.f);
    if (time >= lifeTime) End();
}

void HudNotice::SetStrength(float share) {
    for (auto& [image, colour] : images)
        if (host::UIImage* i = image.Get()) {
            host::Colour c = colour;
            c.a *= share;
            i->SetColour(c);
        }
    for (auto& [label, colour] : labels)
        if (host::UILabel* l = label.Get()) {
            host::Colour c = colour;
            c.a *= share;
            l->SetColour(c);
        }
}

void HudNotice::End() {
    showing = false;
    if (destroyAtEnd) {
        Object().Destroy();
        return;
    }
    Object().SetActive(false);
    Object().SetLocalPosition(placed);
    Object().SetLocalScale(ownScale);
    SetStrength(1.f);
}

void HudNotice::LoadFields(host::FieldReader& in) {
    if (in.Float("lifeTime", lifeTime, host::Need::Required) && !(lifeTime > 0.f)) {
        in.Error("lifeTime", "must be above 0");
        lifeTime = 1.f;
    }
    // Checked against lifeTime, which must therefore be read first; the negated test also rejects
    // NaN.
    if (in.Float("fadeTime", fadeTime) && !(fadeTime >= 0.f && fadeTime <= lifeTime)) {
        in.Error("fadeTime", "must be from 0 to the lifeTime");
        fadeTime = 0.f;
    }
    in.Float("rise", rise);
    if (in.Float("pop", pop) && !(pop > 0.f && pop <= 4.f)) {
        in.Error("pop", "must be above 0, at most 4");
        pop = 1.f;
    }
    in.Bool("destroyAtEnd", destroyAtEnd);
}

}  // namespace Game::OutGame::UI
