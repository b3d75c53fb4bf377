#pragma once
// The heads-up display: counters, the wave caption and timer, the enemy
// count, the enemy health bars, the fast button, the offline-reward panel,
// and the shop and settings panels with their buttons. It sets every widget
// up at start and moves the camera while a shop panel is open.
#include <cstdint>
#include <vector>

#include "host/draw/CameraView.h"
#include "host/draw/Colour.h"
#include "host/scene/Component.h"
#include "host/scene/Math.h"
#include "host/scene/Ref.h"
#include "host/scene/Template.h"
#include "host/ui/UIButton.h"
#include "host/ui/UILabel.h"

namespace Game::Ingame::Enemy {
class EnemyBase;
}
namespace host {
class Camera;
class UISlider;
}

namespace Game::OutGame::UI {

class CoinIndicator;
class GemIndicator;
class EnemyBounded;
class HPInidicator;
class OfflineRewardPanel;
class ShopButton;
class SettingButton;
class SettingPanel;
class StatPanel;
class PerkPanel;
class StatisticsButton;
class StatisticsPanel;
class ColourBlindPalette;
class FpsReadout;

class UIManager : public host::ComponentOf<UIManager> {
public:
    static constexpr std::string_view kTypeName = "UIManager";
    static constexpr std::string_view kNormalCaption = "X1";
    static constexpr std::string_view kFastCaption = "X2";
    // The fast button's caption, for the check of the authored scene.
    const host::UILabel* FastText() const { return fastText.Get(); }
    // Where the camera looks while a shop panel is open, and otherwise: the
    // battlefield shows 6 units higher, above the panel.
    static constexpr host::Vec3 kPanelCameraPosition{0.f, -6.f, -10.f};
    static constexpr host::Vec3 kCameraPosition{0.f, 0.f, -10.f};
    // The offline-reward panel is shown from this wave on (counted from 1).
    static constexpr int kFirstWaveShowingOfflineReward = 2;

    void Init();
    // Creates, moves or (at zero health) removes the enemy's health bar.
    void UpdateEnemyUI(Ingame::Enemy::EnemyBase& enemy);
    // The same for a caller that has just read the enemy's world position.
    void UpdateEnemyUI(Ingame::Enemy::EnemyBase& enemy, host::Vec3 position);
    void DestroyEnemyHPIndicator(Ingame::Enemy::EnemyBase& enemy);
    // Drops the bar of an enemy that is being freed, whichever way it ended
    // (death, wave clear, going back, or destroyed without a word).
    void EnemyGone(const Ingame::Enemy::EnemyBase& enemy);
    // A bar kept in `slot` is being freed, however it went: the slot lets go
    // of it (its enemy gets a new one at its next update).
    void BarGone(const HPInidicator& bar, uint32_t slot);
    // "WAVE " and the shown wave number.
    void UpdateWaveUI();
    // Refreshes the buy buttons of the stat shop (true) or the perk shop (false).
    void UpdatePanels(bool isStat);
    // Rebuilds the perk shop in its current order; nothing before Init.
    void UpdatePerkDisplay();
    // The fast button's click: caption and time scale switch together.
    void ToggleFast();
    // Fast mode (or normal speed) as the fast button would set it, for a run
    // that starts fast: nothing happens when the caption already says so.
    void SetFast(bool fast);
    // Whether a shop panel is open: the perk panel's object, else the stat panel's.
    bool IsPanelOn() const;
    // Whether any panel is open: a shop, the statistics, the settings or the
    // offline reward.
    bool IsAnyPanelShown() const;
    // Whether the open shop panel was laid out beside the battlefield.
    bool IsPanelBeside() const;
    // The camera sits 6 units lower while a shop panel is open over the
    // battlefield, so the battlefield shows above it.
    void SetCamera();

    bool IsInit() const { return isInit; }
    // The enemy's bar, or null when it has none.
    HPInidicator* EnemyHPIndicator(const Ingame::Enemy::EnemyBase& enemy) const;
    size_t EnemyHPIndicatorCount() const { return barCount; }

    OfflineRewardPanel* OfflineReward() const;
    StatPanel* GetStatPanel() const;
    PerkPanel* GetPerkPanel() const;
    ShopButton* ShopButton1() const;
    ShopButton* ShopButton2() const;
    SettingPanel* GetSettingPanel() const;
    StatisticsPanel* GetStatisticsPanel() const;
    EnemyBounded* EnemyCount() const;
    // The colour-blind palette of the interface, whether in use or not; null without one.
    const ColourBlindPalette* Palette() const;
    // The colour an enemy's health bar takes: the palette's while it is in
    // use, else the authored one.
    host::Colour BarColour() const;
    // Gives every bar on screen the colour bars take now (the palette was
    // switched); once, not frame by frame.
    void RecolourEnemyBars();
    host::CameraView* MainCamera() const { return mainCamera.Get(); }

    // Written by the offline-reward computation before Init.
    int timeSpan = 0;
    double offlineCoin = 0.0;

    UIManager() = default;
    // Bars belong to the enemies of the scene they were made in, not to a copy.
    UIManager(const UIManager& o);

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

private:
    // One enemy's bar. The enemy holds the slot's index, so finding its bar
    // takes no search; the serial tells a slot's owner from a copy of it (a
    // copy carries its original's index) and from a later enemy in the slot.
    // What a walking enemy's bar needs every frame is here, in one array: the
    // bar tells its slot when it goes (HPInidicator::OnDestroy), so that the
    // pointers are never stale, and the slider is only reached when the
    // value it shows changes.
    struct EnemyBar {
        uint64_t enemySerial = 0;  // 0: a free slot (serials start at 1)
        HPInidicator* bar = nullptr;  // null once the bar has gone
        host::ObjectRef barObject;    // the bar's object, to take it off the screen
        host::ObjectRef placed;       // the object the bar's update moves
        host::Ref<host::UISlider> slider;
        float fill = 0.f;  // the value last given to the slider, once `filled`
        bool filled = false;
    };
    void GenerateEnemyHPIndicator(Ingame::Enemy::EnemyBase& enemy);
    void UpdateEnemyHPIndicator(Ingame::Enemy::EnemyBase& enemy, host::Vec3 position, EnemyBar& bar);
    // What shows a setting follows a change of it: the rows' prices (the
    // buy mode, the notation), the offline reward's amounts.
    void SettingsChanged();
    static bool Exists(const Ingame::Enemy::EnemyBase& enemy);
    // The slot of the enemy's bar, or kNoSlot.
    uint32_t SlotOf(const Ingame::Enemy::EnemyBase& enemy) const;
    // Destroys the slot's bar object, if it is still there, and frees the slot.
    void RemoveBar(uint32_t slot);
    static constexpr uint32_t kNoSlot = UINT32_MAX;

    host::Ref<host::CameraView> mainCamera;
    host::Ref<OfflineRewardPanel> offlineReward;
    host::Ref<CoinIndicator> coinIndicator;
    host::Ref<GemIndicator> gemIndicator;
    host::Ref<EnemyBounded> enemyCountUI;
    host::Ref<ShopButton> shopButton1;
    host::Ref<ShopButton> shopButton2;
    host::Ref<host::UIButton> fastButton;
    host::Ref<host::UILabel> fastText;
    host::Ref<SettingButton> settingButton;
    host::Ref<SettingPanel> settingPanel;
    host::Ref<StatPanel> statPanel;
    host::Ref<PerkPanel> perkPanel;
    host::TemplateRef hpIndicatorTemplate;
    host::ObjectRef hpIndicatorHolder;
    host::Colour enemyHPColor{1.f, 0.f, 0.f, 1.f};
    host::Ref<host::UILabel> waveIndicator;
    host::Ref<StatisticsButton> statisticsButton;
    host::Ref<StatisticsPanel> statisticsPanel;
    host::Ref<ColourBlindPalette> palette;
    host::Ref<FpsReadout> fpsReadout;
    bool isInit = false;
    // The bars by slot; freed slots are reused, so the array stays as large
    // as the most bars alive at once.
    std::vector<EnemyBar> enemyHPIndicators;
    std::vector<uint32_t> freeBarSlots;
    size_t barCount = 0;
    // The scene's camera service, which lives as long as the scene.
    host::Camera* camera = nullptr;
};

}  // namespace Game::OutGame::UI
