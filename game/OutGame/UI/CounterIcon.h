#pragma once
// The icon of a counter (coins, gems), kept just left of its label's text
// as the number grows and shrinks, and never past the screen's left edge.
// The text's width is told from its length: the counters show digits, a
// point and a unit, which the font draws about `charWidth` of a size wide.
#include <string>

#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/ui/UILabel.h"

namespace Game::OutGame::UI {

class CounterIcon : public host::ComponentOf<CounterIcon> {
public:
    static constexpr std::string_view kTypeName = "CounterIcon";

    CounterIcon() { WantsStep(); }

    // Where the icon's centre goes, relative to the label's, for `text`.
    float OffsetFor(const std::string& text, float fontSize, float labelX) const;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Start() override { Place(); }
    void Update(float) override { Place(); }

private:
    void Place();

    host::Ref<host::UILabel> label;
    float gap = 6.f;          // screen units between icon and text
    float charWidth = 0.6f;   // of the font size, per character
    float margin = 4.f;       // screen units kept from the left edge
    std::string placedFor;
    bool placed = false;
};

}  // namespace Game::OutGame::UI
