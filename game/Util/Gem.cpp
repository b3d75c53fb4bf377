#include "game/Util/Gem.h"

#include <array>
#include <cstdint>
#include <limits>

#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/OutGameManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/SaveManager.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/system/NumberText.h"

namespace Game::Util {

namespace {

// Saturates instead of overflowing: an edited save near the limit must not wrap a fortune into a debt.
int Added(int gem, int64_t amount) {
    const int64_t sum = static_cast<int64_t>(gem) + amount;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

void FollowUps() {
    if (auto* events = GetReference::OutGameEvents()) events->UpdateGem.Invoke();
    // false: the perk panel's buy buttons, before the save is written.
    if (auto* ui = GetReference::UIManager()) ui->UpdatePanels(false);
    auto* root = GetReference::OutGameManager();
    if (root && root->SaveManager()) root->SaveManager()->Save();
}

}  // namespace

void Gem::AddGem(int amount) {
    auto* vars = GetReference::OutGameVariables();
    if (!vars) return;
    vars->Gem = Added(vars->Gem, amount);
    FollowUps();
}

void Gem::RemoveGem(int amount) {
    auto* vars = GetReference::OutGameVariables();
    if (!vars) return;
    vars->Gem = Added(vars->Gem, -static_cast<int64_t>(amount));
    FollowUps();
}

bool Gem::CompareGem(int amount) {
    auto* vars = GetReference::OutGameVariables();
    return vars && vars->Gem >= amount;
}

void Gem::ResetGem() {
    auto* vars = GetReference::OutGameVariables();
    if (!vars) return;
    vars->Gem = 0;
    if (auto* events = GetReference::OutGameEvents()) events->UpdateGem.Invoke();
}

std::string Gem::DisplayGem(float gem) {
    // The shortest text that reads back as the same float: 5 gives "5", 1.5 gives "1.5".
    return host::NumberText::Shortest(gem);
}

}  // namespace Game::Util
