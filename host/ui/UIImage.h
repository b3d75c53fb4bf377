#pragma once
// An image widget; the fill amount drives bars and cool-down wipes.
#include <string>
#include <utility>

#include "host/draw/Colour.h"
#include "host/scene/Component.h"

namespace host {

class UIImage : public ComponentOf<UIImage> {
public:
    static constexpr std::string_view kTypeName = "UIImage";

    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
    Colour GetColour() const { return colour_; }
    void SetColour(Colour c) { colour_ = c; }
    float FillAmount() const { return fill_; }
    // Clamped to 0..1 (NaN counts as 0).
    void SetFillAmount(float amount);

    void LoadFields(FieldReader& in) override;

private:
    std::string sprite_;
    Colour colour_;
    float fill_ = 1.f;
};

}  // namespace host
