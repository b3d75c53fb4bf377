#pragma once
#include "host/draw/Animator.h"
#include "host/scene/Component.h"
#include "host/content/FieldReader.h"

namespace Game::Ingame::Player {

// The gunner's visual object: its world position is the player position and
// its rotation shows which way the gunner faces.
class PlayerObject : public host::ComponentOf<PlayerObject> {
public:
    static constexpr std::string_view kTypeName = "PlayerObject";
    host::Animator* Animator() const { return animator.Get(); }
    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override { v(animator); }

private:
    host::Ref<host::Animator> animator;
};

}  // namespace Game::Ingame::Player
