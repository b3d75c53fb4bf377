#pragma once
// The wave-timer bar: how much of the running wave's time limit has passed,
// and, on a label beside it, the whole seconds left.
#include <string>

#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/ui/UILabel.h"
#include "host/ui/UISlider.h"

namespace Game::OutGame::UI {

class TimeIndicator : public host::ComponentOf<TimeIndicator> {
public:
    static constexpr std::string_view kTypeName = "TimeIndicator";

    TimeIndicator() { WantsStep(); }

    void UpdateValue(int currentHealth, int maxHealth);
    host::UISlider* Slider() const { return hpSlider.Get(); }
    // The seconds left, rounded up, followed by "s" ("42s").
    static std::string SecondsLeftText(float limit, float elapsed);

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Start() override;
    void Update(float dt) override;

private:
    host::Ref<host::UISlider> hpSlider;
    host::Ref<host::UILabel> secondsText;
};

}  // namespace Game::OutGame::UI
