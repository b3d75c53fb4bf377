#include "game/OutGame/UI/UIManager.h"

#include <string>

#include "game/Core/GameManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/OutGame/UI/CoinIndicator.h"
#include "game/OutGame/UI/EnemyBounded.h"
#include "game/OutGame/UI/GemIndicator.h"
#include "game/OutGame/UI/HPInidicator.h"
#include "game/Util/GetReference.h"
#include "host/FieldReader.h"
#include "host/Scene.h"

namespace Game::OutGame::UI {

using Ingame::Enemy::EnemyBase;

UIManager::UIManager(const UIManager& o)
    : ComponentOf(o),
      timeSpan(o.timeSpan),
      offlineCoin(o.offlineCoin),
      coinIndicator(o.coinIndicator),
      gemIndicator(o.gemIndicator),
      enemyCountUI(o.enemyCountUI),
      fastButton(o.fastButton),
      fastText(o.fastText),
      hpIndicatorTemplate(o.hpIndicatorTemplate),
      hpIndicatorHolder(o.hpIndicatorHolder),
      enemyHPColor(o.enemyHPColor),
      waveIndicator(o.waveIndicator) {}

void UIManager::Init() {
    // The listeners below join their events once only.
    if (isInit) return;
    GetScene().GetLog().Write("Init UIManager");
    // The offline-reward panel, the shop buttons and panels and the settings
    // are not part of the display yet; they take their places in this order
    // when they come: offline reward before the counters, the shop buttons,
    // settings button, settings panel, stat panel and perk panel after the
    // enemy count.
    if (GemIndicator* gems = gemIndicator.Get()) gems->Init();
    if (CoinIndicator* coins = coinIndicator.Get()) coins->Init();
    if (EnemyBounded* count = enemyCountUI.Get()) count->Init();
    // The bar list starts empty when the manager is made; bars made before
    // Init keep their entries so that none is left on screen unowned.
    isInit = true;
    statButtons = ShopPurchase::StatButtons();
    perkButtons = ShopPurchase::PerkButtons();
    if (host::UIButton* fast = fastButton.Get()) fast->OnClick().AddListener(*this, [this] { ToggleFast(); });
}

bool UIManager::Exists(const EnemyBase& enemy) { return !enemy.IsRemoved() && !enemy.Object().IsDestroyed(); }

uint32_t UIManager::SlotOf(const EnemyBase& enemy) const {
    const auto& link = enemy.HPBar();
    if (link.slot >= enemyHPIndicators.size() || enemyHPIndicators[link.slot].enemySerial != enemy.Serial())
        return kNoSlot;
    return link.slot;
}

HPInidicator* UIManager::EnemyHPIndicator(const EnemyBase& enemy) const {
    uint32_t slot = SlotOf(enemy);
    return slot == kNoSlot ? nullptr : enemyHPIndicators[slot].bar.Get();
}

void UIManager::UpdateEnemyUI(EnemyBase& enemy) {
    if (!Exists(enemy)) return;
    UpdateEnemyUI(enemy, enemy.Object().Position());
}

void UIManager::UpdateEnemyUI(EnemyBase& enemy, host::Vec3 position) {
    if (!Exists(enemy)) return;
    uint32_t slot = SlotOf(enemy);
    HPInidicator* bar = slot == kNoSlot ? nullptr : enemyHPIndicators[slot].bar.Get();
    // A bar destroyed from outside is made anew rather than left missing.
    if (slot != kNoSlot && !bar) {
        RemoveBar(slot);
        slot = kNoSlot;
    }
    if (slot == kNoSlot) {
        GenerateEnemyHPIndicator(enemy);
        return;
    }
    if (enemy.CurrentHealth <= 0) {
        DestroyEnemyHPIndicator(enemy);
        return;
    }
    UpdateEnemyHPIndicator(enemy, position, *bar);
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
    bar->Init(enemy.Object().Position(), enemyHPColor, enemy.HPIndicatorUpDown);
    uint32_t slot;
    if (!freeBarSlots.empty()) {
        slot = freeBarSlots.back();
        freeBarSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(enemyHPIndicators.size());
        enemyHPIndicators.emplace_back();
    }
    enemyHPIndicators[slot] = EnemyBar{enemy.Serial(), host::Ref<HPInidicator>(bar)};
    ++barCount;
    enemy.HPBar().owner = this;
    enemy.HPBar().slot = slot;
    UpdateEnemyUI(enemy);
}

void UIManager::UpdateEnemyHPIndicator(EnemyBase& enemy, host::Vec3 position, HPInidicator& bar) {
    bar.UpdatePos(position, enemy.HPIndicatorUpDown);
    if (host::UISlider* slider = bar.Slider())
        slider->SetValue(static_cast<float>(enemy.CurrentHealth) / static_cast<float>(enemy.CurrentMaxHealth));
}

void UIManager::DestroyEnemyHPIndicator(EnemyBase& enemy) {
    if (!Exists(enemy)) return;
    if (uint32_t slot = SlotOf(enemy); slot != kNoSlot) RemoveBar(slot);
}

void UIManager::EnemyGone(const EnemyBase& enemy) {
    if (uint32_t slot = SlotOf(enemy); slot != kNoSlot) RemoveBar(slot);
}

void UIManager::RemoveBar(uint32_t slot) {
    EnemyBar& entry = enemyHPIndicators[slot];
    if (HPInidicator* bar = entry.bar.Get()) bar->Object().Destroy();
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
    // The panels' elements exist from Init on; before it there is nothing to refresh.
    if (!isInit) return;
    if (isStat) {
        statButtons = ShopPurchase::StatButtons();
        return;
    }
    // A gem change refreshes the buttons in the order the panel was built in;
    // only a perk level applied rebuilds it in a new order.
    const std::vector<PerkBuyButton> fresh = ShopPurchase::PerkButtons();
    for (PerkBuyButton& shown : perkButtons)
        for (const PerkBuyButton& now : fresh)
            if (now.type == shown.type) shown = now;
}

void UIManager::UpdatePerkDisplay() {
    if (!isInit) return;
    perkButtons = ShopPurchase::PerkButtons();
    ++perkPanelBuilds;
}

void UIManager::ToggleFast() {
    if (host::UILabel* caption = fastText.Get())
        caption->SetText(std::string(caption->Text() == kNormalCaption ? kFastCaption : kNormalCaption));
    if (GameManager* game = GameManager::Instance()) game->ToggleFast();
}

void UIManager::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("coinIndicator", coinIndicator);
    in.Component("gemIndicator", gemIndicator);
    in.Component("enemyCountUI", enemyCountUI, Need::Required);
    in.Component("fastButton", fastButton, Need::Required);
    in.Component("fastText", fastText, Need::Required);
    in.Template("hpIndicatorTemplate", hpIndicatorTemplate, Need::Required);
    in.Object("hpIndicatorHolder", hpIndicatorHolder, Need::Required);
    in.Colour("enemyHPColor", enemyHPColor);
    in.Component("waveIndicator", waveIndicator, Need::Required);
}

void UIManager::VisitRefs(host::RefVisitor& v) {
    v(coinIndicator);
    v(gemIndicator);
    v(enemyCountUI);
    v(fastButton);
    v(fastText);
    v(hpIndicatorHolder);
    v(waveIndicator);
}

}  // namespace Game::OutGame::UI
