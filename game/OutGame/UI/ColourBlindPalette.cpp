/*
 * Holds the alternative colours and switches the screen between them and the authored ones as the
 * setting changes. Init must run before the first recolouring, since it records the authored
 * colours that Apply later gives back. Other displays ask Active for the palette when they draw,
 * and a null answer means they use their own colours.
 */
#include "game/OutGame/UI/ColourBlindPalette.h"

#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/UI/EnemyBounded.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include <cstdio>

#include "host/content/FieldReader.h"

namespace Game::OutGame::UI {

using Util::GetReference;

const ColourBlindPalette* ColourBlindPalette::Active() {
    const SettingsStore* settings = GetReference::Settings();
    if (!settings || !settings->Current().colourBlindPalette) return nullptr;
    const UIManager* ui = GetReference::UIManager();
    return ui ? ui->Palette() : nullptr;
}

host::Colour ColourBlindPalette::Damage(Data::DamageType type) const {
    switch (type) {
        case Data::DamageType::Critical: return criticalDamage;
        case Data::DamageType::Dot: return dotDamage;
        case Data::DamageType::Electric: return electricDamage;
        default: return damage;
    }
}

void ColourBlindPalette::Init() {
    if (initDone) return;
    initDone = true;
    // Read before the first Apply, which may overwrite these colours at once if the setting is
    // already on.
    for (Recolour& r : images)
        if (const host::UIImage* i = r.image.Get()) r.authored = i->GetColour();
    if (SettingsStore* settings = GetReference::Settings())
        settings->OnChanged().AddListener(*this, [this] { Apply(); });
    Apply();
}

void ColourBlindPalette::Apply() {
    const SettingsStore* settings = GetReference::Settings();
    const bool on = settings && settings->Current().colourBlindPalette;
    // OnChanged tells of other settings too, so nothing is redone unless this one differs from
    // what is on screen.
    if (on == applied) return;
    applied = on;
    for (const Recolour& r : images)
        if (host::UIImage* i = r.image.Get()) i->SetColour(on ? r.colour : r.authored);
    if (UIManager* ui = GetReference::UIManager()) {
        ui->RecolourEnemyBars();
        // The count's colour is part of its text, so the text has to be built again.
        if (EnemyBounded* count = ui->EnemyCount()) count->UpdateText();
    }
}

void ColourBlindPalette::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Colour("healthBar", healthBar, Need::Required);
    host::Colour count;
    if (in.Colour("count", count, Need::Required)) {
        // Rich text takes the colour as six hex digits.
        char hex[8];
        // Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, written 80.
        // The clamp keeps each part to two digits, so the seven characters and the closing zero
        // just fill hex.
        auto byte = [](float v) { return static_cast<int>(v < 0.f ? 0.f : v > 1.f ? 255.f : v * 255.f + 0.5f); };
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", byte(count.r), byte(count.g), byte(count.b));
        countColour = hex;
    }
    in.Colour("damage", damage, Need::Required);
    in.Colour("criticalDamage", criticalDamage, Need::Required);
    in.Colour("dotDamage", dotDamage, Need::Required);
    in.Colour("electricDamage", electricDamage, Need::Required);
    in.Records("images", [this](host::FieldReader& r, size_t) {
        Recolour& c = images.emplace_back();
        r.Component("image", c.image, Need::Required);
        r.Colour("colour", c.colour, Need::Required);
    });
}

void ColourBlindPalette::VisitRefs(host::RefVisitor& v) {
    for (Recolour& r : images) v(r.image);
}

}  // namespace Game::OutGame::UI
