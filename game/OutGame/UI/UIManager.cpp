/*
 * Starts the out-game widgets, then keeps a health bar on screen for each enemy reported to it and
 * sets the camera for open shops. Init wires everything once; later changes arrive through
 * listeners or direct calls. For bars, UpdateEnemyUI is the way in: it makes, moves, fills or
 * removes the bar. Each bar has an entry in enemyHPIndicators, and the enemy remembers that
 * entry's slot number. Slots are reused, so a remembered slot counts only while the entry's serial
 * is still the enemy's.
 */
#include "game/OutGame/UI/UIManager.h"

#include <cstring>
#include <string>

#include "game/Core/GameManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/UI/CoinIndicator.h"
#include "game/OutGame/UI/ColourBlindPalette.h"
#include "game/OutGame/UI/EnemyBounded.h"
#include "game/OutGame/UI/FpsReadout.h"
#include "game/OutGame/UI/GemIndicator.h"
#include "game/OutGame/UI/HPInidicator.h"
#include "game/OutGame/UI/OfflineRewardPanel.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/PerkUpgradeElement.h"
#include "game/OutGame/UI/SettingButton.h"
#include "game/OutGame/UI/SettingControl.h"
#include "game/OutGame/UI/SettingPanel.h"
#include "game/OutGame/UI/ShopButton.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/StatisticsButton.h"
#include "game/OutGame/UI/StatisticsPanel.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/draw/Camera.h"
#include "host/ui/UISlider.h"
#include "host/scene/Scene.h"
#include "host/ui/ScreenLayout.h"
#include "host/ui/UIAnchor.h"

namespace Game::OutGame::UI {

using Ingame::Enemy::EnemyBase;

// Copies the authored references and values by hand and leaves out the bar entries, the free
// slots, barCount, the cached camera and isInit. A copy therefore owns none of the bars of its
// source and goes through its own Init. A new authored field has to be added to this list, or a
// copy silently loses it.
UIManager::UIManager(const UIManager& o)
    : ComponentOf(o),
      timeSpan(o.timeSpan),
      offlineCoin(o.offlineCoin),
      mainCamera(o.mainCamera),
      offlineReward(o.offlineReward),
      coinIndicator(o.coinIndicator),
      gemIndicator(o.gemIndicator),
      enemyCountUI(o.enemyCountUI),
      shopButton1(o.shopButton1),
      shopButton2(o.shopButton2),
      fastButton(o.fastButton),
      fastText(o.fastText),
      settingButton(o.settingButton),
      settingPanel(o.settingPanel),
      statPanel(o.statPanel),
      perkPanel(o.perkPanel),
      hpIndicatorTemplate(o.hpIndicatorTemplate),
      hpIndicatorHolder(o.hpIndicatorHolder),
      enemyHPColor(o.enemyHPColor),
      waveIndicator(o.waveIndicator),
      statisticsButton(o.statisticsButton),
      statisticsPanel(o.statisticsPanel),
      palette(o.palette),
      fpsReadout(o.fpsReadout) {}

// timeSpan and offlineCoin must be set before this runs, as the offline panel gets them here.
// isInit turns true only after the widgets are started, so UpdatePanels and UpdatePerkDisplay do
// nothing if a widget's own Init leads to them.
void UIManager::Init() {
    // The listeners below join their events once only.
    if (isInit) return;
    GetScene().GetLog().Write("Init UIManager");
    // Texts only: the panel stays hidden until the end of Init.
    if (OfflineRewardPanel* offline = offlineReward.Get()) offline->Init(timeSpan, offlineCoin);
    // This order is also the order in which their listeners join the
    // out-game events.
    if (GemIndicator* gems = gemIndicator.Get()) gems->Init();
    if (CoinIndicator* coins = coinIndicator.Get()) coins->Init();
    if (EnemyBounded* count = enemyCountUI.Get()) count->Init();
    if (ShopButton* b = shopButton1.Get()) b->Init();
    if (ShopButton* b = shopButton2.Get()) b->Init();
    if (SettingButton* b = settingButton.Get()) b->Init();
    if (SettingPanel* p = settingPanel.Get()) p->Init();
    if (StatPanel* p = statPanel.Get()) p->Init();
    if (PerkPanel* p = perkPanel.Get()) p->Init();
    // The statistics widgets and the setting controls go after the shop and
    // settings widgets: their listeners come later.
    if (StatisticsButton* b = statisticsButton.Get()) b->Init();
    if (StatisticsPanel* p = statisticsPanel.Get()) p->Init();
    // Reaches the controls on this object and below it; a control placed elsewhere in the scene is
    // not started by this call.
    SettingControl::InitAll(Object());
    if (SettingsStore* settings = Util::GetReference::Settings())
        settings->OnChanged().AddListener(*this, [this] { SettingsChanged(); });
    if (ColourBlindPalette* p = palette.Get()) p->Init();
    if (FpsReadout* fps = fpsReadout.Get()) fps->Init();
    // The bar list starts empty when the manager is made; bars made before
    // Init keep their entries so that none is left on screen unowned.
    isInit = true;
    if (host::UIButton* fast = fastButton.Get()) fast->OnClick().AddListener(*this, [this] { ToggleFast(); });
    // A window turned from portrait to landscape (or back) may move the open
    // shop from over the battlefield to beside it: the camera follows.
    GetScene().Service<host::ScreenLayout>().OnChanged().AddListener(*this, [this] { SetCamera(); });
    // A player still on the first wave is paid all the same, without the panel.
    auto* waves = Util::GetReference::EnemyManager();
    if (OfflineRewardPanel* offline = offlineReward.Get();
        offline && waves && waves->CurrentWave() >= kFirstWaveShowingOfflineReward)
        offline->Object().SetActive(true);
}

OfflineRewardPanel* UIManager::OfflineReward() const { return offlineReward.Get(); }
StatPanel* UIManager::GetStatPanel() const { return statPanel.Get(); }
PerkPanel* UIManager::GetPerkPanel() const { return perkPanel.Get(); }
ShopButton* UIManager::ShopButton1() const { return shopButton1.Get(); }
ShopButton* UIManager::ShopButton2() const { return shopButton2.Get(); }
SettingPanel* UIManager::GetSettingPanel() const { return settingPanel.Get(); }
StatisticsPanel* UIManager::GetStatisticsPanel() const { return statisticsPanel.Get(); }
EnemyBounded* UIManager::EnemyCount() const { return enemyCountUI.Get(); }
const ColourBlindPalette* UIManager::Palette() const { return palette.Get(); }

// Asks for the active palette, not for the `palette` reference. Without an active one the authored
// enemyHPColor is used.
host::Colour UIManager::BarColour() const {
    const ColourBlindPalette* p = ColourBlindPalette::Active();
    return p ? p->HealthBar() : enemyHPColor;
}

// Recolours the bars already on screen; later ones get their colour when they are made. Free slots
// hold no bar and are passed over.
void UIManager::RecolourEnemyBars() {
    const host::Colour colour = BarColour();
    for (const EnemyBar& entry : enemyHPIndicators)
        if (HPInidicator* bar = entry.bar) bar->ChangeColor(colour);
}

// The texts are redone before the button pictures: a stat row's UpdateDisplay stores the price and
// the bought state, and its UpdateCoins picks the picture from them.
void UIManager::SettingsChanged() {
    if (StatPanel* p = statPanel.Get()) {
        for (const auto& ref : p->Elements())
            if (ShopPanelElement* row = ref.Get()) row->UpdateDisplay();
        p->UpdateCanBuy();
    }
    if (PerkPanel* p = perkPanel.Get()) {
        // A locked row keeps its veil; its price stays hidden under it.
        for (const auto& ref : p->Elements())
            if (auto* row = dynamic_cast<PerkUpgradeElement*>(ref.Get()); row && !row->IsLocked()) row->UpdateDisplay();
        p->UpdateCanBuy();
    }
    if (OfflineRewardPanel* offline = offlineReward.Get()) offline->Refresh();
}

// Counts the two shops alone, because SetCamera depends on the answer. The settings, statistics
// and offline panels leave the camera where it is; IsAnyPanelShown includes them.
bool UIManager::IsPanelOn() const {
    if (const PerkPanel* p = perkPanel.Get(); p && p->Object().ActiveSelf()) return true;
    const StatPanel* s = statPanel.Get();
    return s && s->Object().ActiveSelf();
}

bool UIManager::IsAnyPanelShown() const {
    auto shown = [](const host::Component* panel) { return panel && panel->Object().ActiveSelf(); };
    return IsPanelOn() || shown(settingPanel.Get()) || shown(statisticsPanel.Get()) || shown(offlineReward.Get());
}

// Judges the open shop, the perk panel first if both are active. A panel without a UIAnchor counts
// as lying over the battlefield.
bool UIManager::IsPanelBeside() const {
    auto beside = [](const host::Component* panel) {
        if (!panel || !panel->Object().ActiveSelf()) return false;
        const auto* anchor = panel->Object().GetComponent<host::UIAnchor>();
        return anchor && anchor->Beside();
    };
    if (const PerkPanel* p = perkPanel.Get(); p && p->Object().ActiveSelf()) return beside(p);
    return beside(statPanel.Get());
}

// Reads the panels as they stand at the call, so a shop must be switched on or off before this is
// called. A shop open over the battlefield gives kPanelCameraPosition; a shop beside it, or no
// shop, gives kCameraPosition.
void UIManager::SetCamera() {
    // A shop beside the battlefield (a landscape window) hides none of it.
    if (host::CameraView* camera = mainCamera.Get())
        camera->SetPosition(IsPanelOn() && !IsPanelBeside() ? kPanelCameraPosition : kCameraPosition);
}

bool UIManager::Exists(const EnemyBase& enemy) { return !enemy.IsRemoved() && !enemy.Object().IsDestroyed(); }

// RemoveBar does not clear the slot number kept by the enemy, so that number may be stale. Say
// enemy 7 had slot 2, its bar was removed and enemy 9 took the slot: enemy 7 still points at 2,
// but the serial there is 9, and the answer is kNoSlot.
uint32_t UIManager::SlotOf(const EnemyBase& enemy) const {
    const auto& link = enemy.HPBar();
    if (link.slot >= enemyHPIndicators.size() || enemyHPIndicators[link.slot].enemySerial != enemy.Serial())
        return kNoSlot;
    return link.slot;
}

// Also null when the enemy has a slot whose bar was destroyed from outside, until the next
// UpdateEnemyUI.
HPInidicator* UIManager::EnemyHPIndicator(const EnemyBase& enemy) const {
    uint32_t slot = SlotOf(enemy);
    return slot == kNoSlot ? nullptr : enemyHPIndicators[slot].bar;
}

void UIManager::UpdateEnemyUI(EnemyBase& enemy) {
    if (!Exists(enemy)) return;
    UpdateEnemyUI(enemy, enemy.Object().Position());
}

// A missing bar is made by GenerateEnemyHPIndicator, which calls back here once the slot is
// linked, so the new bar is placed and filled in the same call. An enemy without health that has
// no bar gets one made and removed again on that way.
void UIManager::UpdateEnemyUI(EnemyBase& enemy, host::Vec3 position) {
    if (!Exists(enemy)) return;
    uint32_t slot = SlotOf(enemy);
    // A bar destroyed from outside is made anew rather than left missing.
    if (slot != kNoSlot && !enemyHPIndicators[slot].bar) {
        // Frees the slot first, which keeps barCount right; the new bar then takes the same slot,
        // the last one freed.
        RemoveBar(slot);
        slot = kNoSlot;
    }
    if (slot == kNoSlot) {
        GenerateEnemyHPIndicator(enemy);
        return;
    }
    // Comes before the fill is worked out, so a bar is never given a share of zero or less.
    if (enemy.CurrentHealth <= 0) {
        DestroyEnemyHPIndicator(enemy);
        return;
    }
    UpdateEnemyHPIndicator(enemy, position, enemyHPIndicators[slot]);
}

void UIManager::GenerateEnemyHPIndicator(EnemyBase& enemy) {
    if (!hpIndicatorTemplate) return;
    host::GameObject* holder = hpIndicatorHolder.Get();
    host::GameObject* made = GetScene().Instantiate(hpIndicatorTemplate, holder);
    if (!made) return;
    // Drawn behind the bars made earlier.
    made->SetAsFirstSibling();
    HPInidicator* bar = made->GetComponent<HPInidicator>();
    if (!bar) {
        // A template without the bar component cannot be filled; leave no
        // stray object behind.
        made->Destroy();
        return;
    }
    bar->Init(enemy.Object().Position(), BarColour(), enemy.HPIndicatorUpDown);
    bar->SetSize(enemy.HPBarSize);
    uint32_t slot;
    // The slot freed last is taken first, and the list grows only when none is free. With slots 0,
    // 1 and 2 in use, freeing 1 and then 0 means the next bar takes 0, the one after it 1, and a
    // third is added as slot 3.
    if (!freeBarSlots.empty()) {
        slot = freeBarSlots.back();
        freeBarSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(enemyHPIndicators.size());
        enemyHPIndicators.emplace_back();
    }
    EnemyBar& entry = enemyHPIndicators[slot];
    entry = EnemyBar{};
    entry.enemySerial = enemy.Serial();
    entry.bar = bar;
    entry.barObject = made;
    entry.placed = &bar->Placed();
    entry.slider = bar->Slider();
    // The bar learns its manager and slot, the same slot BarGone expects when the bar goes away
    // before its enemy.
    bar->SetKeeper(this, slot);
    ++barCount;
    enemy.HPBar().owner = this;
    enemy.HPBar().slot = slot;
    // Must stay last: it finds the entry through the serial and the link written above. Without
    // them it would see no bar and make another one, over and over.
    UpdateEnemyUI(enemy);
}

// The placing comes before the early return below, since an enemy that moves without losing health
// still needs its bar moved. The camera is looked up once and kept.
void UIManager::UpdateEnemyHPIndicator(EnemyBase& enemy, host::Vec3 position, EnemyBar& entry) {
    // As HPInidicator::UpdatePos and a slider's value do it, without going
    // through the bar: neither its part nor its slider is reached for a bar
    // that only moves.
    if (!camera) camera = &GetScene().Service<host::Camera>();
    if (host::GameObject* placed = entry.placed.Get())
        HPInidicator::Place(*placed, *camera, position, enemy.HPIndicatorUpDown);
    // The share of health left: 30 of 40 gives 0.75. It is compared bit for bit with the last
    // share, and the slider is touched only when they differ.
    const float value = static_cast<float>(enemy.CurrentHealth) / static_cast<float>(enemy.CurrentMaxHealth);
    // The same value again would leave the slider as it is.
    if (entry.filled && std::memcmp(&value, &entry.fill, sizeof value) == 0) return;
    if (host::UISlider* slider = entry.slider.Get()) slider->SetValue(value);
    // Remembered even if the slider is gone, so the same share is not tried again.
    entry.fill = value;
    entry.filled = true;
}

void UIManager::DestroyEnemyHPIndicator(EnemyBase& enemy) {
    if (!Exists(enemy)) return;
    if (uint32_t slot = SlotOf(enemy); slot != kNoSlot) RemoveBar(slot);
}

// Unlike DestroyEnemyHPIndicator it does not ask whether the enemy still exists, so an enemy
// already removed or destroyed can still give up its bar.
void UIManager::EnemyGone(const EnemyBase& enemy) {
    if (uint32_t slot = SlotOf(enemy); slot != kNoSlot) RemoveBar(slot);
}

// Clears only the pointer. The slot stays with its enemy and in barCount, so the next
// UpdateEnemyUI finds a slot without a bar and makes a new one.
void UIManager::BarGone(const HPInidicator& bar, uint32_t slot) {
    // A slot freed and taken again since holds another bar by now.
    if (slot < enemyHPIndicators.size() && enemyHPIndicators[slot].bar == &bar) enemyHPIndicators[slot].bar = nullptr;
}

// The slot must be in use: freeing it twice would list it twice in freeBarSlots and later give two
// enemies the same entry. The entry is blanked rather than erased, because enemies and bars hold
// slot numbers that must not shift.
void UIManager::RemoveBar(uint32_t slot) {
    EnemyBar& entry = enemyHPIndicators[slot];
    // Done before the bar is destroyed, so the bar has no manager left to report to for a slot
    // that is being freed.
    if (entry.bar) entry.bar->SetKeeper(nullptr, 0);
    if (host::GameObject* bar = entry.barObject.Get()) bar->Destroy();
    entry = EnemyBar{};
    freeBarSlots.push_back(slot);
    --barCount;
}

void UIManager::UpdateWaveUI() {
    auto* waves = Util::GetReference::EnemyManager();
    host::UILabel* label = waveIndicator.Get();
    if (waves && label) label->SetText("WAVE " + std::to_string(waves->CurrentWave()));
}

void UIManager::UpdatePanels(bool isStat) {
    // The panels' rows exist from Init on; before it there is nothing to refresh.
    if (!isInit) return;
    if (isStat) {
        if (StatPanel* p = statPanel.Get()) p->UpdateCanBuy();
    } else if (PerkPanel* p = perkPanel.Get()) {
        p->UpdateCanBuy();
    }
}

void UIManager::UpdatePerkDisplay() {
    if (!isInit) return;
    if (PerkPanel* p = perkPanel.Get()) p->UpdatePanels();
}

// The caption serves as the record of the speed shown, so it and the game are switched together.
// Calling GameManager's ToggleFast from elsewhere would leave the caption behind.
void UIManager::ToggleFast() {
    if (host::UILabel* caption = fastText.Get())
        caption->SetText(std::string(caption->Text() == kNormalCaption ? kFastCaption : kNormalCaption));
    if (GameManager* game = GameManager::Instance()) game->ToggleFast();
}

// Compares the wish with the caption and toggles only on a difference: asking for fast while
// kFastCaption is shown does nothing, while asking for normal toggles once.
void UIManager::SetFast(bool fast) {
    const host::UILabel* caption = fastText.Get();
    const bool shownFast = caption && caption->Text() == kFastCaption;
    if (shownFast != fast) ToggleFast();
}

// References read without Need::Required may stay empty, so code using them has to check for null.
void UIManager::LoadFields(host::FieldReader& in) {
    using host::Need;
    // The widgets a test scene may leave out; the shipped scene has them all.
    in.Component("mainCamera", mainCamera);
    in.Component("offlineReward", offlineReward);
    in.Component("coinIndicator", coinIndicator);
    in.Component("gemIndicator", gemIndicator);
    in.Component("enemyCountUI", enemyCountUI, Need::Required);
    in.Component("shopButton1", shopButton1);
    in.Component("shopButton2", shopButton2);
    in.Component("fastButton", fastButton, Need::Required);
    in.Component("fastText", fastText, Need::Required);
    in.Component("settingButton", settingButton);
    in.Component("settingPanel", settingPanel);
    in.Component("statPanel", statPanel);
    in.Component("perkPanel", perkPanel);
    in.Template("hpIndicatorTemplate", hpIndicatorTemplate, Need::Required);
    in.Object("hpIndicatorHolder", hpIndicatorHolder, Need::Required);
    in.Colour("enemyHPColor", enemyHPColor);
    in.Component("waveIndicator", waveIndicator, Need::Required);
    in.Component("statisticsButton", statisticsButton);
    in.Component("statisticsPanel", statisticsPanel);
    in.Component("palette", palette);
    in.Component("fpsReadout", fpsReadout);
}

// Lists the component and object references read in LoadFields; the bar template and the colour
// are not among them. A new reference needs a line here, in LoadFields and in the copy
// constructor.
void UIManager::VisitRefs(host::RefVisitor& v) {
    v(mainCamera);
    v(offlineReward);
    v(coinIndicator);
    v(gemIndicator);
    v(enemyCountUI);
    v(shopButton1);
    v(shopButton2);
    v(fastButton);
    v(fastText);
    v(settingButton);
    v(settingPanel);
    v(statPanel);
    v(perkPanel);
    v(hpIndicatorHolder);
    v(waveIndicator);
    v(statisticsButton);
    v(statisticsPanel);
    v(palette);
    v(fpsReadout);
}

}  // namespace Game::OutGame::UI
