#pragma once
// A whole-number setting set in steps (the interface's scale): a minus and a
// plus button, and a label with the value. At either end of its range the
// button that would go past it is dimmed and does nothing.
#include <string>

#include "game/OutGame/UI/SettingControl.h"
#include "host/scene/Ref.h"
#include "host/ui/UIButton.h"
#include "host/ui/UILabel.h"

namespace Game::OutGame::UI {

class SettingStepper : public host::ComponentOf<SettingStepper, SettingControl> {
public:
    static constexpr std::string_view kTypeName = "SettingStepper";
    // A dimmed button's pictures and caption keep this share of their alpha.
    static constexpr float kDimmed = 0.35f;

    SettingStepper() = default;
    SettingStepper(const SettingStepper&) = default;

    int Current() const;
    host::UIButton* Minus() const { return minus.Get(); }
    host::UIButton* Plus() const { return plus.Get(); }
    void Refresh() override;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Awake() override;

private:
    void StepBy(int sign);
    static void Dim(host::UIButton* button, bool dimmed);

    host::Ref<host::UIButton> minus;
    host::Ref<host::UIButton> plus;
    host::Ref<host::UILabel> valueLabel;
    std::string format = "{value}";
    int step = 1;
    int least = 0;
    int most = 100;
};

}  // namespace Game::OutGame::UI
