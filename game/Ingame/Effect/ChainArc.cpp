/*
 * Fades a set of line segments out and then destroys the owning object. Init resets the clock and
 * loads the segments, and Update lowers the strength each step until lifeTime is reached.
 */
#include "game/Ingame/Effect/ChainArc.h"

#include <algorithm>

#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"

namespace Game::Ingame::Effect {

void ChainArc::Init(const std::vector<host::LineRenderer::Segment>& segments) {
    currTime = 0.f;
    host::LineRenderer* l = line.Get();
    if (!l) return;
    // SetStrength writes faded colours back to the line, so reading them again on a later Init
    // would start from a dimmed alpha.
    if (!haveColours) {
        colour = l->GetColour();
        core = l->CoreColour();
        haveColours = true;
    }
    l->ClearSegments();
    for (const auto& s : segments) l->AddSegment(s.from, s.to);
    SetStrength(1.f);
}

void ChainArc::Update(float dt) {
    currTime += dt;
    // With lifeTime 0.2, a currTime of 0.05 gives strength 0.75.
    SetStrength(1.f - std::clamp(currTime / lifeTime, 0.f, 1.f));
    if (currTime >= lifeTime) Object().Destroy();
}

void ChainArc::SetStrength(float share) {
    if (host::LineRenderer* l = line.Get()) {
        host::Colour c = colour, k = core;
        c.a *= share;
        k.a *= share;
        l->SetColour(c);
        l->SetCoreColour(k);
    }
}

void ChainArc::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("line", line, Need::Required);
    // The negated test also rejects NaN; the fallback keeps Update's divisor above zero.
    if (in.Float("lifeTime", lifeTime, Need::Required) && !(lifeTime > 0.f)) {
        in.Error("lifeTime", "must be above 0");
        lifeTime = 0.2f;
    }
}

void ChainArc::VisitRefs(host::RefVisitor& v) { v(line); }

}  // namespace Game::Ingame::Effect
