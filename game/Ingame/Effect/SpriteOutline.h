#pragma once
// Switches the outline of its object's sprite on or off. The sprite's
// material draws the outline from three per-renderer properties; the colour
// goes in as four floats, "_OutlineColor.r" to "_OutlineColor.a", since the
// renderer model holds floats only.
#include "host/draw/Colour.h"
#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/draw/SpriteRenderer.h"

namespace Game::Ingame::Effect {

class SpriteOutline : public host::ComponentOf<SpriteOutline> {
public:
    static constexpr std::string_view kTypeName = "SpriteOutline";
    static constexpr std::string_view kOutline = "_Outline";
    static constexpr std::string_view kOutlineColorR = "_OutlineColor.r";
    static constexpr std::string_view kOutlineColorG = "_OutlineColor.g";
    static constexpr std::string_view kOutlineColorB = "_OutlineColor.b";
    static constexpr std::string_view kOutlineColorA = "_OutlineColor.a";
    static constexpr std::string_view kOutlineSize = "_OutlineSize";

    void UpdateOutline(bool outline);

    host::Colour color{1.f, 1.f, 1.f, 1.f};
    int outlineSize = 1;

    SpriteOutline() { WantsActivityNotices(); }
    SpriteOutline(const SpriteOutline&) = default;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    // Becoming active finds the renderer and leaves the outline as it is;
    // becoming inactive switches it off, and so does being freed, which an
    // object may be without ever being switched off first.
    void OnBecameActive() override;
    void OnBecameInactive() override;
    void OnDestroy() override;

private:
    host::Ref<host::SpriteRenderer> spriteRenderer;
};

}  // namespace Game::Ingame::Effect
