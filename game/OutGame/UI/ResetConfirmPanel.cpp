#include "game/OutGame/UI/ResetConfirmPanel.h"

#include "game/OutGame/ProgressActions.h"
#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"

namespace Game::OutGame::UI {

void ResetConfirmPanel::Init() {
    if (initDone) return;
    initDone = true;
    if (host::UIButton* b = confirmButton.Get()) b->OnClick().AddListener(*this, [this] { Confirm(); });
    if (host::UIButton* b = cancelButton.Get()) b->OnClick().AddListener(*this, [this] { Hide(); });
}

void ResetConfirmPanel::Show() {
    Object().SetActive(true);
    GetScene().GetLog().Write("Reset all progress? Asking first");
}

void ResetConfirmPanel::Hide() { Object().SetActive(false); }

bool ResetConfirmPanel::Shown() const { return Object().ActiveSelf(); }

void ResetConfirmPanel::Confirm() {
    // On success the game starts again from a new save at the end of this
    // frame; the panel goes with the old game.
    const ProgressActions::Outcome o = ProgressActions::ResetAll();
    if (o.ok) return;
    Hide();
    if (onRefused) onRefused(o.message);
}

void ResetConfirmPanel::LoadFields(host::FieldReader& in) {
    in.Component("confirmButton", confirmButton, host::Need::Required);
    in.Component("cancelButton", cancelButton, host::Need::Required);
}

}  // namespace Game::OutGame::UI
