#pragma once
// The settings panel: shown and hidden by the settings toggle, holding the
// sound switch and a close button, and beside them the controls of the
// settings (each a SettingControl, started with the interface), the export
// and import of the progress, and the reset of all progress behind a
// question of its own. A line on the panel says what an export or import
// did, or why not.
#include <string>

#include "host/content/FieldReader.h"
#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/ui/UIButton.h"
#include "host/ui/UILabel.h"

namespace Game::OutGame::UI {

class SoundButton;
class ResetConfirmPanel;

class SettingPanel : public host::ComponentOf<SettingPanel> {
public:
    static constexpr std::string_view kTypeName = "SettingPanel";
    // The message line is broken into lines of at most this many characters.
    static constexpr size_t kMessageLineLength = 40;

    void Init();

    // What the message line says now.
    std::string Message() const;
    // `text` broken into lines of at most `width` characters, at spaces, or
    // after a '/' inside a long path; a word longer than that stays whole.
    static std::string Wrap(const std::string& text, size_t width);

    ResetConfirmPanel* ResetConfirm() const;

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override {
        v(soundButton);
        v(exitButton);
        v(exportButton);
        v(importButton);
        v(resetButton);
        v(messageLabel);
        v(resetConfirm);
    }

private:
    void Say(const std::string& text);

    host::Ref<SoundButton> soundButton;
    host::Ref<host::UIButton> exitButton;
    host::Ref<host::UIButton> exportButton;
    host::Ref<host::UIButton> importButton;
    host::Ref<host::UIButton> resetButton;
    host::Ref<host::UILabel> messageLabel;
    host::Ref<ResetConfirmPanel> resetConfirm;
};

}  // namespace Game::OutGame::UI
