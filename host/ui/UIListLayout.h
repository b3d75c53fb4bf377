#pragma once
// Arranges the children of its object in child order: the first at `start`,
// each next one `step` further (local positions). Children that are hidden or
// destroyed this frame take no place, so a list rebuilt in the middle of a
// frame is laid out without the rows on their way out.
#include "host/scene/Component.h"
#include "host/scene/Math.h"

namespace host {

class UIListLayout : public ComponentOf<UIListLayout> {
public:
    static constexpr std::string_view kTypeName = "UIListLayout";

    // Whoever adds, removes or reorders children calls this; authored
    // children are arranged when the object starts.
    void Arrange();

    Vec3 First() const { return start_; }
    Vec3 Step() const { return step_; }

    void LoadFields(FieldReader& in) override;

protected:
    void Start() override { Arrange(); }

private:
    Vec3 start_{};
    Vec3 step_{0.f, -100.f, 0.f};
};

}  // namespace host
