/*
 * Places an icon left of a label by estimating the text's width from its length. Start and Update
 * both go through Place, which does the work only for a text it has not placed yet.
 */
#include "game/OutGame/UI/CounterIcon.h"

#include <algorithm>
#include <cmath>

#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"

namespace Game::OutGame::UI {

// Half the text, the gap and half the icon, leftwards: 4 characters at size 20 with charWidth 0.6,
// gap 6 and an icon 30 wide give -(24 + 6 + 15) = -45. With labelX 40 and margin 4 the limit is 4
// + 15 - 40 = -21, which wins.
float CounterIcon::OffsetFor(const std::string& text, float fontSize, float labelX) const {
    const float halfIcon = std::fabs(Object().LossyScale().x) / 2.f;
    const float halfText = static_cast<float>(text.size()) * fontSize * charWidth / 2.f;
    const float offset = -(halfText + gap + halfIcon);
    // Not past the edge: a long number may then come close to the icon.
    return std::max(offset, margin + halfIcon - labelX);
}

void CounterIcon::Place() {
    const host::UILabel* l = label.Get();
    // The placed flag lets an empty first text through, which would otherwise match the empty
    // placedFor.
    if (!l || (placed && l->Text() == placedFor)) return;
    placed = true;
    placedFor = l->Text();
    host::Vec3 at = Object().LocalPosition();
    at.x = OffsetFor(placedFor, l->FontSize(), l->Object().Position().x);
    Object().SetLocalPosition(at);
}

void CounterIcon::LoadFields(host::FieldReader& in) {
    in.Component("label", label, host::Need::Required);
    in.Float("gap", gap);
    if (in.Float("charWidth", charWidth) && !(charWidth > 0.f && charWidth <= 2.f)) {
        in.Error("charWidth", "must be above 0, at most 2");
        charWidth = 0.6f;
    }
    in.Float("margin", margin);
}

void CounterIcon::VisitRefs(host::RefVisitor& v) { v(label); }

}  // namespace Game::OutGame::UI
