#pragma once
// A setting from 0 to 100 on a slider (a volume): dragging shows and applies
// each whole step at once (the sound follows the finger) and sets the value
// it is let go at, which is logged and saved once; a label says the value.
// A change from elsewhere (an action) moves the slider.
#include <string>

#include "game/OutGame/UI/SettingControl.h"
#include "host/scene/Fresh.h"
#include "host/scene/Ref.h"
#include "host/ui/UILabel.h"
#include "host/ui/UISliderDrag.h"

namespace Game::OutGame::UI {

class SettingSlider : public host::ComponentOf<SettingSlider, SettingControl> {
public:
    static constexpr std::string_view kTypeName = "SettingSlider";

    SettingSlider() = default;
    SettingSlider(const SettingSlider&) = default;

    host::UISliderDrag* Drag() const { return drag.Get(); }
    // The whole value a slider position stands for.
    int ValueOf(float share) const;
    void Refresh() override;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Awake() override;

private:
    void ShowValue(int value);

    host::Ref<host::UISliderDrag> drag;
    host::Ref<host::UILabel> valueLabel;
    std::string format = "{value}";
    int least = 0;
    int most = 100;
    // Set while the slider is moved to the setting's value, so that the move
    // is not taken for the player's.
    host::Fresh<bool> following;
};

}  // namespace Game::OutGame::UI
