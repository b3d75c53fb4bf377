#pragma once
// The drawing model of a piece of text, in the world (damage numbers over an
// enemy) or on the screen. The text is kept raw, rich-text tags included
// (<color=#ff0000>..</color>, <b>, <size=N>); the renderer interprets them.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "host/draw/Colour.h"
#include "host/scene/Component.h"

namespace host {

class TextLabel : public ComponentOf<TextLabel> {
public:
    static constexpr std::string_view kTypeName = "TextLabel";

    enum class Alignment { Left, Centre, Right };
    // Both spellings of centre: designers write either.
    static constexpr std::array<std::pair<std::string_view, Alignment>, 4> kAlignmentNames = {{
        {"left", Alignment::Left},
        {"centre", Alignment::Centre},
        {"center", Alignment::Centre},
        {"right", Alignment::Right},
    }};

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    Colour GetColour() const { return colour_; }
    void SetColour(Colour c) { colour_ = c; }
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment a) { alignment_ = a; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Screen text is placed in pixels from the bottom-left corner; world text
    // follows its object through the camera.
    bool ScreenSpace() const { return screenSpace_; }
    void SetScreenSpace(bool on) { screenSpace_ = on; }
    // A rim drawn around every glyph, so the text reads on any ground; none
    // while its alpha is 0. Its width is in logical pixels.
    Colour Outline() const { return outline_; }
    float OutlineWidth() const { return outlineWidth_; }
    void SetOutline(Colour colour, float width) {
        outline_ = colour;
        outlineWidth_ = width;
    }

    void LoadFields(FieldReader& in) override;

private:
    std::string text_;
    float fontSize_ = 32.f;
    Colour colour_;
    Alignment alignment_ = Alignment::Centre;
    int sortingOrder_ = 0;
    bool screenSpace_ = false;
    Colour outline_{0.f, 0.f, 0.f, 0.f};
    float outlineWidth_ = 1.f;
};

}  // namespace host
