#pragma once
// The heads-up display: counters, the wave caption and timer, the enemy
// count, the enemy health bars and the fast button.
#include <cstdint>
#include <map>

#include "host/Colour.h"
#include "host/Component.h"
#include "host/Ref.h"
#include "host/Template.h"
#include "host/ui/UIButton.h"
#include "host/ui/UILabel.h"

namespace Game::Ingame::Enemy {
class EnemyBase;
}

namespace Game::OutGame::UI {

class CoinIndicator;
class GemIndicator;
class EnemyBounded;
class HPInidicator;

class UIManager : public host::ComponentOf<UIManager> {
public:
    static constexpr std::string_view kTypeName = "UIManager";
    static constexpr std::string_view kNormalCaption = "X1";
    static constexpr std::string_view kFastCaption = "X2";

    void Init();
    // Creates, moves or (at zero health) removes the enemy's health bar.
    void UpdateEnemyUI(Ingame::Enemy::EnemyBase& enemy);
    void DestroyEnemyHPIndicator(Ingame::Enemy::EnemyBase& enemy);
    // "WAVE " and the shown wave number.
    void UpdateWaveUI();
    void UpdatePanels(bool isStat);
    void UpdatePerkDisplay();
    void ToggleFast();

    bool IsInit() const { return isInit; }
    // The enemy's bar, or null when it has none.
    HPInidicator* EnemyHPIndicator(const Ingame::Enemy::EnemyBase& enemy) const;
    size_t EnemyHPIndicatorCount() const { return enemyHPIndicators.size(); }

    // Written by the offline-reward computation before Init.
    int timeSpan = 0;
    double offlineCoin = 0.0;

    UIManager() = default;
    // Bars belong to the enemies of the scene they were made in, not to a copy.
    UIManager(const UIManager& o);

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

private:
    struct EnemyBar {
        host::Ref<Ingame::Enemy::EnemyBase> enemy;
        host::Ref<HPInidicator> bar;
    };

    void GenerateEnemyHPIndicator(Ingame::Enemy::EnemyBase& enemy);
    void UpdateEnemyHPIndicator(Ingame::Enemy::EnemyBase& enemy, HPInidicator& bar);
    // Drops the bars of enemies that went away without asking for it.
    void RemoveOrphanedBars();
    static bool Exists(const Ingame::Enemy::EnemyBase& enemy);

    host::Ref<CoinIndicator> coinIndicator;
    host::Ref<GemIndicator> gemIndicator;
    host::Ref<EnemyBounded> enemyCountUI;
    host::Ref<host::UIButton> fastButton;
    host::Ref<host::UILabel> fastText;
    host::TemplateRef hpIndicatorTemplate;
    host::ObjectRef hpIndicatorHolder;
    host::Colour enemyHPColor{1.f, 0.f, 0.f, 1.f};
    host::Ref<host::UILabel> waveIndicator;
    bool isInit = false;
    // Keyed by the enemy component's serial, which no later component
    // reuses, unlike its address.
    std::map<uint64_t, EnemyBar> enemyHPIndicators;
};

}  // namespace Game::OutGame::UI
