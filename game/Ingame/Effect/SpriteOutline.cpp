/*
 * Turns a sprite's outline on and off by writing six float properties to its renderer.
 * UpdateOutline does all the writing; the deactivation and destruction hooks call it with false.
 */
#include "game/Ingame/Effect/SpriteOutline.h"

#include "host/draw/ColourField.h"
#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"

namespace Game::Ingame::Effect {

void SpriteOutline::OnBecameActive() { spriteRenderer = Object().GetComponent<host::SpriteRenderer>(); }

void SpriteOutline::OnBecameInactive() { UpdateOutline(false); }

void SpriteOutline::OnDestroy() { UpdateOutline(false); }

// The colour and size fields are read here alone, so changing either while the outline shows needs
// another UpdateOutline(true).
void SpriteOutline::UpdateOutline(bool outline) {
    // A component added by code rather than content never saw Awake.
    if (!spriteRenderer) spriteRenderer = Object().GetComponent<host::SpriteRenderer>();
    host::SpriteRenderer* sprite = spriteRenderer.Get();
    if (!sprite) return;
    // Switching off zeroes the colour and size too, so no property keeps an old outline value.
    host::Colour c = outline ? color : host::Colour{0.f, 0.f, 0.f, 0.f};
    sprite->SetFloat(kOutline, outline ? 1.f : 0.f);
    sprite->SetFloat(kOutlineColorR, c.r);
    sprite->SetFloat(kOutlineColorG, c.g);
    sprite->SetFloat(kOutlineColorB, c.b);
    sprite->SetFloat(kOutlineColorA, c.a);
    sprite->SetFloat(kOutlineSize, outline ? static_cast<float>(outlineSize) : 0.f);
}

void SpriteOutline::LoadFields(host::FieldReader& in) {
    host::ReadColourFields(in, color);
    if (in.Int("outlineSize", outlineSize) && outlineSize < 0) {
        in.Error("outlineSize", "must not be negative");
        outlineSize = 0;
    }
}

void SpriteOutline::VisitRefs(host::RefVisitor& v) { v(spriteRenderer); }

}  // namespace Game::Ingame::Effect
