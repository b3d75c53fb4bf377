#include "app/common/AutoBuyer.h"

#include "app/common/ActionPlayer.h"

#include <limits>
#include <optional>

#include "game/Core/DataManager.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/Util/GetReference.h"

namespace app {

using Game::OutGame::PurchaseResult;
using Game::OutGame::ShopPurchase;
using Game::Util::GetReference;

bool AutoBuyer::Step() {
    auto* vars = GetReference::OutGameVariables();
    const auto* data = GetReference::DataManager();
    if (!vars || !data || vars->Coin < cheapest_) return false;
    std::optional<Game::Data::StatType> pick;
    double pickPrice = 0.0;
    double cheapestAny = std::numeric_limits<double>::infinity();
    for (const auto& table : data->GetStatTableOf()) {
        if (data->CheckStatMaxLevel(table.type)) continue;
        // The whole price: the int one stops at its range, where every late
        // level would look equally dear.
        const double price = ShopPurchase::StatPrice(table.type);
        if (price < cheapestAny) cheapestAny = price;
        if (price <= vars->Coin && (!pick || price < pickPrice)) {
            pick = table.type;
            pickPrice = price;
        }
    }
    cheapest_ = cheapestAny;
    if (!pick) return false;
    // As the stat element's button would: the element's own source plays
    // the upgrade sound; the out-game root's stands in for it.
    auto* root = GetReference::OutGameManager();
    const bool bought = ShopPurchase::BuyStat(*pick, root ? root->OGMAudioSource() : nullptr) == PurchaseResult::Bought;
    if (bought) ActionPlayer::ShowStatBought(*pick);
    // The next price of the stat bought may be the new cheapest: look again next time.
    cheapest_ = 0.0;
    return bought;
}

bool AutoBuyer::StepPerks() {
    auto* vars = GetReference::OutGameVariables();
    const auto* data = GetReference::DataManager();
    auto* perks = GetReference::PerkManager();
    if (!vars || !data || !perks) return false;
    std::optional<Game::Data::PerkType> pick;
    int pickPrice = 0;
    for (Game::Data::PerkType type : perks->DisplayPerkList()) {
        if (data->IsPerkLevelMax(type)) continue;
        const int price = ShopPurchase::PerkCost(type);
        // The strict comparison with pickPrice leaves the earlier perk chosen when two cost the
        // same.
        if (price <= vars->Gem && (!pick || price < pickPrice)) {
            pick = type;
            pickPrice = price;
        }
    }
    if (!pick) return false;
    auto* root = GetReference::OutGameManager();
    return ShopPurchase::BuyPerk(*pick, root ? root->OGMAudioSource() : nullptr) == PurchaseResult::Bought;
}

}  // namespace app
