/*
 * Shows a frame rate in a label, refreshed on real time and hidden while its setting is off. Init
 * joins the settings' changes, and ShowIfOn then switches the object and refreshes the text at
 * once, so an old reading is not shown first.
 */
#include "game/OutGame/UI/FpsReadout.h"

#include <cmath>

#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/UI/HudFeedback.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/draw/FrameRate.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"

namespace Game::OutGame::UI {

void FpsReadout::Init() {
    if (initDone) return;
    // A second Init would add a second listener.
    initDone = true;
    if (SettingsStore* settings = Util::GetReference::Settings())
        settings->OnChanged().AddListener(*this, [this] { ShowIfOn(); });
    ShowIfOn();
}

void FpsReadout::ShowIfOn() {
    const SettingsStore* settings = Util::GetReference::Settings();
    const bool on = settings && settings->Current().showFps;
    if (Object().ActiveSelf() != on) Object().SetActive(on);
    if (on) Refresh();
}

float FpsReadout::Rate() const {
    host::Scene& scene = GetScene();
    // A measured rate wins; otherwise the step is inverted, so 0.02 seconds gives 50, and a zero
    // step gives 0 rather than a division by zero.
    if (const auto measured = scene.Service<host::FrameRate>().Measured()) return *measured;
    const float step = scene.UnscaledDeltaTime();
    return step > 0.f ? 1.f / step : 0.f;
}

void FpsReadout::Refresh() {
    sinceRefresh = 0.f;
    if (host::UILabel* l = label.Get())
        l->SetText(HudFeedback::Fill(format, "fps", std::to_string(std::lround(Rate()))));
}

void FpsReadout::Update(float) {
    // Unscaled, so slowed or hastened game time does not change how often the text is renewed.
    sinceRefresh += GetScene().UnscaledDeltaTime();
    if (sinceRefresh >= kRefreshSeconds) Refresh();
}

void FpsReadout::LoadFields(host::FieldReader& in) {
    in.Component("label", label, host::Need::Required);
    in.String("format", format);
}

}  // namespace Game::OutGame::UI
