#pragma once
// The panel that tells, once at start, how long the player was away and what
// that paid. The coins were credited when the save loaded; closing it only
// hides it.
#include <string>

#include "host/scene/Component.h"
#include "host/content/FieldReader.h"
#include "host/scene/Ref.h"
#include "host/ui/UIButton.h"
#include "host/ui/UILabel.h"

namespace Game::OutGame::UI {

class OfflineRewardPanel : public host::ComponentOf<OfflineRewardPanel> {
public:
    static constexpr std::string_view kTypeName = "OfflineRewardPanel";
    static constexpr std::string_view kTimePrefix = "TOTAL TIME: ";
    static constexpr std::string_view kTimeUnit = "MIN";
    static constexpr std::string_view kPerMinute = "/1MIN";

    void Init(int offlineTime, double reward);
    // Writes the texts again for the amounts of Init, in the notation now in
    // force (a change of it while the panel is open).
    void Refresh();

    host::UILabel* TimeLabel() const { return time.Get(); }
    host::UILabel* TimePerRewardLabel() const { return timePerReward.Get(); }
    host::UILabel* RewardsLabel() const { return rewards.Get(); }
    host::UIButton* ExitButton() const { return exitButton.Get(); }

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override {
        v(time);
        v(timePerReward);
        v(rewards);
        v(exitButton);
    }

private:
    host::Ref<host::UILabel> time;
    host::Ref<host::UILabel> timePerReward;
    host::Ref<host::UILabel> rewards;
    host::Ref<host::UIButton> exitButton;
    int minutes = 0;
    double coins = 0.0;
    bool initDone = false;
};

}  // namespace Game::OutGame::UI
