#pragma once
// The arc of an electric chain: a jagged line from each shocked enemy to the
// one the shock came from, fading out over its short life, then gone.
#include <vector>

#include "host/draw/LineRenderer.h"
#include "host/scene/Component.h"
#include "host/scene/Ref.h"

namespace Game::Ingame::Effect {

class ChainArc : public host::ComponentOf<ChainArc> {
public:
    static constexpr std::string_view kTypeName = "ChainArc";

    ChainArc() { WantsStep(); }

    // Draws `segments` (world points, from the shock's source to its target)
    // from now on, at full strength.
    void Init(const std::vector<host::LineRenderer::Segment>& segments);
    float LifeTime() const { return lifeTime; }
    float CurrTime() const { return currTime; }
    host::LineRenderer* Line() const { return line.Get(); }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Update(float dt) override;

private:
    void SetStrength(float share);

    host::Ref<host::LineRenderer> line;
    float lifeTime = 0.2f;
    float currTime = 0.f;
    // The line's authored colours, faded from; read at the first Init.
    host::Colour colour, core;
    bool haveColours = false;
};

}  // namespace Game::Ingame::Effect
