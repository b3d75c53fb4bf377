/*
 * Shows the minutes away, the coins they paid and the rate per minute. Init stores the amounts and
 * Refresh turns them into text, so the texts can be rewritten later without the caller passing the
 * amounts again.
 */
#include "game/OutGame/UI/OfflineRewardPanel.h"

#include "game/Util/Coin.h"
#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"

namespace Game::OutGame::UI {

void OfflineRewardPanel::Init(int offlineTime, double reward) {
    minutes = offlineTime;
    coins = reward;
    Refresh();
    // Init may run again with new amounts, but the exit listener is added only once.
    if (initDone) return;
    initDone = true;
    if (host::UIButton* exit = exitButton.Get())
        exit->OnClick().AddListener(*this, [this] { Object().SetActive(false); });
}

void OfflineRewardPanel::Refresh() {
    using Util::Coin;
    if (host::UILabel* l = time.Get())
        l->SetText(std::string(kTimePrefix) + std::to_string(minutes) + std::string(kTimeUnit));
    // 300 coins over 60 minutes read as 5 a minute; zero minutes show "0" instead of dividing by
    // zero.
    if (host::UILabel* l = timePerReward.Get())
        l->SetText(minutes != 0 ? Coin::CurrencyToString(coins / minutes) + "\n" + std::string(kPerMinute)
                                : std::string("0"));
    if (host::UILabel* l = rewards.Get()) l->SetText(Coin::CurrencyToString(coins));
}

void OfflineRewardPanel::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("time", time, Need::Required);
    in.Component("timePerReward", timePerReward, Need::Required);
    in.Component("rewards", rewards, Need::Required);
    in.Component("exitButton", exitButton, Need::Required);
}

}  // namespace Game::OutGame::UI
