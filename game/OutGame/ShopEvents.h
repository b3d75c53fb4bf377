#pragma once
// A scene service that tells who cares about every purchase the shops were
// asked for, made or refused, as it happens: the display shows it. Made on
// first use; a scene nobody asked for it in raises nothing.
#include "game/Data/Enums.h"
#include "game/OutGame/ShopPurchase.h"
#include "host/scene/Event.h"

namespace host {
class Scene;
}

namespace Game::OutGame {

struct PurchaseReport {
    bool perk = false;  // a perk level (gems), else a stat level (coins)
    Data::StatType stat{};
    Data::PerkType perkType{};
    PurchaseResult result = PurchaseResult::Bought;
    double price = 0.0;  // coins or gems of the level asked for
};

class ShopEvents {
public:
    explicit ShopEvents(host::Scene&) {}
    // Raised after the purchase has run (spent, applied, saved) or was refused.
    host::Event<const PurchaseReport&> Purchased;
};

}  // namespace Game::OutGame
