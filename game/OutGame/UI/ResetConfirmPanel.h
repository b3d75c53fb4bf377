#pragma once
// The question before all progress is reset: a modal panel over the
// settings with the reset's consequences, a button that resets and one that
// keeps everything. Nothing is reset until its own button is pressed.
#include <functional>
#include <string>

#include "host/content/FieldReader.h"
#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/ui/UIButton.h"

namespace Game::OutGame::UI {

class ResetConfirmPanel : public host::ComponentOf<ResetConfirmPanel> {
public:
    static constexpr std::string_view kTypeName = "ResetConfirmPanel";

    void Init();
    void Show();
    void Hide();
    bool Shown() const;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override {
        v(confirmButton);
        v(cancelButton);
    }

    // Told what a refused reset said, for the settings panel to show.
    void SetRefusalListener(std::function<void(const std::string&)> listener) { onRefused = std::move(listener); }

private:
    void Confirm();

    host::Ref<host::UIButton> confirmButton;
    host::Ref<host::UIButton> cancelButton;
    std::function<void(const std::string&)> onRefused;
    bool initDone = false;
};

}  // namespace Game::OutGame::UI
