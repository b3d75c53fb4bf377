/*
 * Runs the settings panel. Init joins the toggle event, which shows or hides the whole panel, and
 * gives each button its action; closing goes through the same event as opening. Export, import and
 * a refused reset end in Say, which wraps their text to fit the message line. Init works on the
 * references LoadFields read and leaves out what is absent.
 */
#include "game/OutGame/UI/SettingPanel.h"

#include <vector>

#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/ProgressActions.h"
#include "game/OutGame/UI/ResetConfirmPanel.h"
#include "game/OutGame/UI/SoundButton.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"

namespace Game::OutGame::UI {

void SettingPanel::Init() {
    auto* events = Util::GetReference::OutGameEvents();
    if (events)
        events->ToggleSetting.AddListener(*this, [this](bool on) {
            Object().SetActive(on);
            // The question does not outlive its panel.
            if (!on)
                if (ResetConfirmPanel* confirm = resetConfirm.Get()) confirm->Hide();
        });
    if (SoundButton* sound = soundButton.Get()) sound->Init();
    // Closing raises the event instead of hiding the panel here, so the question is hidden too and
    // other listeners hear of it.
    if (host::UIButton* exit = exitButton.Get())
        exit->OnClick().AddListener(*this, [] {
            if (auto* e = Util::GetReference::OutGameEvents()) e->ToggleSetting.Invoke(false);
        });
    // The outcome's message is shown whether the export worked or not.
    if (host::UIButton* b = exportButton.Get())
        b->OnClick().AddListener(*this, [this] { Say(ProgressActions::Export().message); });
    // A good import starts the game again; only a refusal stays to be read here.
    if (host::UIButton* b = importButton.Get())
        b->OnClick().AddListener(*this, [this] {
            const ProgressActions::Outcome o = ProgressActions::ImportNewest();
            if (!o.ok) Say(o.message);
        });
    // The reset button is joined only when there is a question to show: the press opens the
    // question and resets nothing itself.
    if (ResetConfirmPanel* confirm = resetConfirm.Get()) {
        confirm->Init();
        confirm->SetRefusalListener([this](const std::string& why) { Say(why); });
        if (host::UIButton* b = resetButton.Get()) b->OnClick().AddListener(*this, [confirm] { confirm->Show(); });
    }
}

ResetConfirmPanel* SettingPanel::ResetConfirm() const { return resetConfirm.Get(); }

// Gives the text as Say left it, line breaks included; empty without a label.
std::string SettingPanel::Message() const {
    const host::UILabel* l = messageLabel.Get();
    return l ? l->Text() : std::string();
}

void SettingPanel::Say(const std::string& text) {
    if (host::UILabel* l = messageLabel.Get()) l->SetText(Wrap(text, kMessageLineLength));
}

// Cuts the text into pieces, then fills lines greedily. With width 10, "saved to /home/user/x"
// gives the pieces "saved ", "to ", "/", "home/", "user/" and "x", and the lines "saved to /",
// "home/user/" and "x".
std::string SettingPanel::Wrap(const std::string& text, size_t width) {
    // Pieces that may end a line: words, and within a word the parts ending in '/'.
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == ' ') {
            // The space stays with its word, so joining pieces restores it; a space with no word
            // before it adds no piece.
            if (!piece.empty()) pieces.push_back(piece + ' ');
            piece.clear();
            continue;
        }
        piece += c;
        if (c == '/') {
            pieces.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    std::string out, line;
    // Ends the current line. The break goes before a line, not after it, so the result has no
    // trailing one.
    auto flush = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) return;
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    for (const std::string& p : pieces) {
        std::string trimmed = p;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        // The piece is measured without its trailing space, which flush would drop at a line's
        // end: a word that just fits stays. An empty line takes a piece of any length, so an
        // overlong word gets through whole.
        if (!line.empty() && line.size() + trimmed.size() > width) flush();
        line += p;
    }
    flush();
    return out;
}

// The sound and exit buttons are required; the others may be left out.
void SettingPanel::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("soundButton", soundButton, Need::Required);
    in.Component("exitButton", exitButton, Need::Required);
    in.Component("exportButton", exportButton);
    in.Component("importButton", importButton);
    const bool reset = in.Component("resetButton", resetButton);
    in.Component("message", messageLabel);
    const bool confirm = in.Component("resetConfirm", resetConfirm);
    if (reset && !confirm) in.Error("resetButton", "needs a resetConfirm panel: nothing resets without the question");
}

}  // namespace Game::OutGame::UI
