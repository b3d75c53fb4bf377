#pragma once
// The colours used while the ColourBlindPalette setting is on, in place of
// the reds and greens a player with red-green colour blindness cannot tell
// apart (or from the battlefield's green): the enemies' health bars, the
// damage numbers by kind, the count at the defence line, and the images it
// lists (the boss's bar). A bar takes its colour as it is made, and the bars
// on screen are recoloured once when the setting changes; nothing is redone
// frame by frame.
#include <deque>
#include <string>

#include "game/Data/Enums.h"
#include "host/draw/Colour.h"
#include "host/scene/Component.h"
#include "host/scene/Ref.h"
#include "host/ui/UIImage.h"

namespace Game::OutGame::UI {

class ColourBlindPalette : public host::ComponentOf<ColourBlindPalette> {
public:
    static constexpr std::string_view kTypeName = "ColourBlindPalette";

    // The interface's palette while the setting is on; null otherwise.
    static const ColourBlindPalette* Active();

    host::Colour HealthBar() const { return healthBar; }
    // The count's colour as rich text takes it ("#e69f00").
    const std::string& CountColour() const { return countColour; }
    host::Colour Damage(Data::DamageType type) const;

    // Joins the settings' changes and recolours what is on screen to match.
    void Init();
    // Recolours the listed images, the bars on screen and the count for the
    // setting as it stands.
    void Apply();

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

private:
    struct Recolour {
        host::Ref<host::UIImage> image;
        host::Colour colour;
        host::Colour authored;  // read at Init, given back when the setting goes off
    };

    host::Colour healthBar;
    std::string countColour;
    host::Colour damage, criticalDamage, dotDamage, electricDamage;
    // A deque: the loader fills each entry's reference where it stands.
    std::deque<Recolour> images;
    bool initDone = false;
    bool applied = false;  // whether the palette's colours are on screen now
};

}  // namespace Game::OutGame::UI
