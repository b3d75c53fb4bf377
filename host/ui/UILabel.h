#pragma once
// A text widget. Like TextLabel the text is kept raw, rich-text tags included.
// With a box, the text is drawn smaller when it would not fit it (never
// below the smallest size the renderer draws), so a long name or a big
// number never runs into its neighbours; it is aligned within the box.
#include <string>
#include <utility>

#include "host/draw/Colour.h"
#include "host/draw/TextLabel.h"
#include "host/scene/Component.h"
#include "host/scene/Math.h"

namespace host {

class UILabel : public ComponentOf<UILabel> {
public:
    static constexpr std::string_view kTypeName = "UILabel";
    using Alignment = TextLabel::Alignment;

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    Colour GetColour() const { return colour_; }
    void SetColour(Colour c) { colour_ = c; }
    // Logical pixels before the object's scale applies, centred on the
    // object; (0, 0): no box, the text is drawn at its size.
    Vec2 Box() const { return box_; }
    void SetBox(Vec2 box) { box_ = box; }
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a) { alignment_ = a; }

    void LoadFields(FieldReader& in) override;

private:
    std::string text_;
    float fontSize_ = 32.f;
    Colour colour_;
    Vec2 box_{};
    Alignment alignment_ = Alignment::Centre;
};

}  // namespace host
