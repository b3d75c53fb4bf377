#pragma once
// A text widget. Like TextLabel the text is kept raw, rich-text tags included.
#include <string>
#include <utility>

#include "host/draw/Colour.h"
#include "host/scene/Component.h"

namespace host {

class UILabel : public ComponentOf<UILabel> {
public:
    static constexpr std::string_view kTypeName = "UILabel";

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    Colour GetColour() const { return colour_; }
    void SetColour(Colour c) { colour_ = c; }

    void LoadFields(FieldReader& in) override;

private:
    std::string text_;
    float fontSize_ = 32.f;
    Colour colour_;
};

}  // namespace host
