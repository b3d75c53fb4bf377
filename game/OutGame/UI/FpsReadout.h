#pragma once
// The frames a second in the HUD, shown while the ShowFps setting is on: as
// the window measures them, or, with no window (a headless run), the rate of
// the fixed step, one frame a step.
#include <string>

#include "host/content/FieldReader.h"
#include "host/scene/Component.h"
#include "host/scene/Fresh.h"
#include "host/scene/Ref.h"
#include "host/ui/UILabel.h"

namespace Game::OutGame::UI {

class FpsReadout : public host::ComponentOf<FpsReadout> {
public:
    static constexpr std::string_view kTypeName = "FpsReadout";
    // Seconds of real time between two readings.
    static constexpr float kRefreshSeconds = 0.5f;

    FpsReadout() { WantsStep(); }
    FpsReadout(const FpsReadout&) = default;

    // Joins the settings' changes and shows or hides the readout to match.
    void Init();
    // The rate the readout shows now, in frames a second.
    float Rate() const;
    void Refresh();

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override { v(label); }

protected:
    void Update(float dt) override;

private:
    void ShowIfOn();

    host::Ref<host::UILabel> label;
    std::string format = "{fps} FPS";
    host::Fresh<float> sinceRefresh;
    host::Fresh<bool> initDone;
};

}  // namespace Game::OutGame::UI
