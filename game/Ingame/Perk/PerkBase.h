#pragma once
// The behaviour of one perk type. There is one perk object per type in the
// scene; the perk manager runs it, and it is also the listener that the perk
// adds to the in-game events.
#include <string>

#include "game/Data/Enums.h"
#include "host/scene/Component.h"

namespace Game::Ingame::Gun {
class GunBase;
}

namespace Game::Ingame::Perk {

class PerkBase : public host::Component {
public:
    static constexpr std::string_view kTypeName = "PerkBase";
    // Marks a number in a level text: {0} the current value, {1} the next.
    static constexpr std::string_view kCurrentMark = "{0}";
    static constexpr std::string_view kNextMark = "{1}";

    // Puts the perk into force at the level the progression state holds now.
    virtual void PerkEffect() = 0;
    // The perk panel's text for `level`: the current and the next value, or
    // the current one and MAX at the last level.
    virtual std::string PerkDescription(int level) const = 0;
    virtual Data::PerkType Type() const = 0;
    // The gun was just replaced by a fresh one with cleared options. A perk
    // that writes its options only when it is applied writes them again here,
    // so a held level is not lost until the next start.
    virtual void OnGunReplaced(Gun::GunBase&) {}

    // The authored level texts, checked for their value marks.
    void LoadFields(host::FieldReader& in) override;

protected:
    // The variable of the level held now, read afresh at every call.
    int CurrentVariable() const;
    // True while the perk has a level above 0.
    bool IsHeld() const;
    // The level text with the values already written as text.
    std::string DescribeLevel(int level, std::string (*show)(int variable)) const;
    static std::string ShowPlain(int variable);

    // The first call for a given event hub answers true and later ones false,
    // so a perk bought again does not listen twice. A new hub (a new game on
    // the same perk object) is listened to afresh.
    bool FirstListenOn(const void* eventHub);

private:
    std::string upgradeText;
    std::string maxText;
    const void* listenedHub = nullptr;
};

}  // namespace Game::Ingame::Perk
