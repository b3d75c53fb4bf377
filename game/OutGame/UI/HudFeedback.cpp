#include "game/OutGame/UI/HudFeedback.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/Core/SoundManager.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Player/EnemyChecker.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameEvents.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Save/SaveEnvironment.h"
#include "game/OutGame/UI/CannotBuyPanel.h"
#include "game/OutGame/UI/HudNotice.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/SettingPanel.h"
#include "game/OutGame/UI/ShopPanelElement.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/Coin.h"
#include "game/Util/Gem.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"
#include "host/ui/ScreenLayout.h"
#include "host/ui/UIImage.h"

namespace Game::OutGame::UI {

using Data::PerkType;
using Data::StatType;
using Util::GetReference;

namespace {

constexpr StatType kStats[] = {StatType::AttackLevel, StatType::RangeLevel, StatType::FireDelayLevel,
                               StatType::CriticalChanceLevel, StatType::CriticalDamageLevel};
// Stat levels start at 1.
constexpr int kFirstStatLevel = 1;
// A notice put by a counter sits this far below it.
constexpr float kBelowCounter = 48.f;

}  // namespace

HudFeedback::HudFeedback(const HudFeedback& o)
    : ComponentOf(o),
      lostBanner(o.lostBanner),
      lostDetail(o.lostDetail),
      lostDetailText(o.lostDetailText),
      lostReason(o.lostReason),
      lostReasonText(o.lostReasonText),
      audioSource(o.audioSource),
      progressBanner(o.progressBanner),
      progressText(o.progressText),
      gemPopup(o.gemPopup),
      gemPopupText(o.gemPopupText),
      gemPopupFormat(o.gemPopupFormat),
      hint(o.hint),
      noticeHolder(o.noticeHolder),
      priceTemplate(o.priceTemplate),
      priceFormat(o.priceFormat),
      priceOffset(o.priceOffset),
      rowFlashTemplate(o.rowFlashTemplate),
      cannotBuyTemplate(o.cannotBuyTemplate),
      tooFewCoinsText(o.tooFewCoinsText),
      tooFewGemsText(o.tooFewGemsText),
      lockedText(o.lockedText),
      maxLevelText(o.maxLevelText),
      coinCounter(o.coinCounter),
      gemCounter(o.gemCounter) {}

bool HudFeedback::AnythingBought() {
    const auto* vars = GetReference::OutGameVariables();
    if (!vars) return false;
    for (StatType t : kStats)
        if (vars->Stat.LevelOf(t) > kFirstStatLevel) return true;
    return std::any_of(vars->CurrentPerks.begin(), vars->CurrentPerks.end(),
                       [](const auto& p) { return p.first != PerkType::None && p.second > 0; });
}

std::string HudFeedback::Fill(std::string pattern, std::string_view key, const std::string& value) {
    const std::string token = "{" + std::string(key) + "}";
    for (size_t at = pattern.find(token); at != std::string::npos; at = pattern.find(token, at + value.size()))
        pattern.replace(at, token.size(), value);
    return pattern;
}

const std::string& HudFeedback::ReasonText(PurchaseResult result) const {
    switch (result) {
        case PurchaseResult::TooFewCoins: return tooFewCoinsText;
        case PurchaseResult::TooFewGems: return tooFewGemsText;
        case PurchaseResult::Locked: return lockedText;
        case PurchaseResult::MaxLevel:
        case PurchaseResult::Bought: break;
    }
    return maxLevelText;
}

HudNotice* HudFeedback::LostBanner() const { return lostBanner.Get(); }
HudNotice* HudFeedback::ProgressBanner() const { return progressBanner.Get(); }
HudNotice* HudFeedback::GemPopup() const { return gemPopup.Get(); }
CannotBuyPanel* HudFeedback::ShownRefusal() const {
    CannotBuyPanel* p = refusal.Get();
    return p && !p->Object().IsDestroyed() ? p : nullptr;
}

void HudFeedback::Start() {
    // After the out-game root's start: the save is applied and the first
    // wave runs; the wave director heard the player's death event first, so
    // a lost wave is told with the wave it fell back to.
    if (started) return;
    started = true;
    if (auto* player = GetReference::PlayerManager()) player->OnDead().AddListener(*this, [this] { WaveLost(); });
    if (auto* events = GetReference::OutGameEvents()) events->UpdateGem.AddListener(*this, [this] { GemsChanged(); });
    GetScene().Service<ShopEvents>().Purchased.AddListener(
        *this, [this](const PurchaseReport& report) { Purchased(report); });
    if (const auto* vars = GetReference::OutGameVariables()) lastGem = vars->Gem;
    everBought = AnythingBought();
    // This game began from files another replaced: it says so first.
    const std::string& note = GetScene().Service<Save::SaveEnvironment>().RestartNote();
    HudNotice* banner = progressBanner.Get();
    if (!note.empty() && banner) {
        if (host::UILabel* text = progressText.Get()) text->SetText(SettingPanel::Wrap(note, SettingPanel::kMessageLineLength));
        banner->Show();
    }
    Update(0.f);
}

void HudFeedback::Update(float) {
    host::GameObject* h = hint.Get();
    if (!h) return;
    const auto* vars = GetReference::OutGameVariables();
    const auto* ui = GetReference::UIManager();
    // During the first wave, until the first purchase, while no panel is open:
    // one over it would leave the hint's edges peeking out round the panel.
    const bool show = !everBought && vars && vars->WaveNum == 0 && !(ui && ui->IsAnyPanelShown());
    if (h->ActiveSelf() != show) h->SetActive(show);
}

void HudFeedback::WaveLost() {
    const auto* waves = GetReference::EnemyManager();
    if (host::UILabel* detail = lostDetail.Get())
        detail->SetText(Fill(lostDetailText, "wave", std::to_string(waves ? waves->CurrentWave() : 1)));
    // Only the line's count loses a wave.
    if (host::UILabel* reason = lostReason.Get())
        reason->SetText(Fill(lostReasonText, "limit", std::to_string(Ingame::Player::EnemyChecker::kLimit)));
    if (HudNotice* banner = lostBanner.Get()) banner->Show();
    if (auto* sound = GetReference::SoundManager())
        if (host::AudioSource* source = audioSource.Get())
            sound->PlaySoundWith(*source, Data::SoundType::WaveLost, false);
}

void HudFeedback::GemsChanged() {
    const auto* vars = GetReference::OutGameVariables();
    if (!vars) return;
    // Wide: a count at the limits of its range must not wrap here.
    const int64_t gained = static_cast<int64_t>(vars->Gem) - lastGem;
    lastGem = vars->Gem;
    if (gained <= 0) return;
    if (host::UILabel* text = gemPopupText.Get()) text->SetText(Fill(gemPopupFormat, "gems", std::to_string(gained)));
    if (HudNotice* popup = gemPopup.Get()) popup->Show();
}

ShopPanelElement* HudFeedback::RowOf(const PurchaseReport& report) {
    const auto* ui = GetReference::UIManager();
    if (!ui) return nullptr;
    const std::vector<host::Ref<ShopPanelElement>>* rows = nullptr;
    if (report.perk) {
        if (const PerkPanel* p = ui->GetPerkPanel()) rows = &p->Elements();
    } else if (const StatPanel* p = ui->GetStatPanel()) {
        rows = &p->Elements();
    }
    if (!rows) return nullptr;
    // A perk bought has rebuilt its panel already: the row is the new one.
    for (const auto& ref : *rows)
        if (ShopPanelElement* row = ref.Get(); row && !row->Object().IsDestroyed()) {
            if (report.perk ? row->PerkTypeOf() == report.perkType : row->StatTypeOf() == report.stat) return row;
        }
    return nullptr;
}

void HudFeedback::Purchased(const PurchaseReport& report) {
    ShopPanelElement* row = RowOf(report);
    if (row && !row->Object().ActiveInHierarchy()) row = nullptr;
    if (report.result == PurchaseResult::Bought) {
        everBought = true;
        ShowBought(report, row);
    } else {
        ShowRefused(report, row);
    }
}

host::UILabel* HudFeedback::Counter(const PurchaseReport& report) const {
    return report.perk ? gemCounter.Get() : coinCounter.Get();
}

host::Vec3 HudFeedback::CounterPlace(const PurchaseReport& report) const {
    const host::UILabel* counter = Counter(report);
    host::Vec3 at = counter ? counter->Object().Position() : host::Vec3{};
    at.y -= kBelowCounter;
    return at;
}

host::Vec3 HudFeedback::OnScreen(host::Vec3 at, float halfWidth) const {
    // Within what the window shows: a shop beside the battlefield lies left of it.
    const host::ScreenRect stage = GetScene().Service<host::ScreenLayout>().Stage();
    if (2.f * halfWidth < stage.Width()) at.x = std::clamp(at.x, stage.left + halfWidth, stage.right - halfWidth);
    return at;
}

void HudFeedback::ShowBought(const PurchaseReport& report, ShopPanelElement* row) {
    if (row && rowFlashTemplate) {
        if (host::GameObject* flash = GetScene().Instantiate(rowFlashTemplate, &row->Object())) {
            // As big as the row's own back, whatever the row's layout.
            if (const host::GameObject* back = row->Object().Find("Back")) flash->SetLocalScale(back->LocalScale());
            if (auto* notice = flash->GetComponent<HudNotice>()) notice->Show();
        }
    }
    if (!priceTemplate) return;
    host::GameObject* price = GetScene().Instantiate(priceTemplate, noticeHolder.Get());
    if (!price) return;
    const std::string amount =
        report.perk ? Util::Gem::DisplayGem(static_cast<float>(report.price)) : Util::Coin::CurrencyToString(report.price);
    const host::UILabel* cost = row ? row->CostLabel() : nullptr;
    price->SetPosition((cost ? cost->Object().Position() : CounterPlace(report)) + priceOffset);
    if (auto* label = price->GetComponent<host::UILabel>()) {
        label->SetText(Fill(priceFormat, "price", amount));
        if (const host::UILabel* counter = Counter(report)) label->SetColour(counter->GetColour());
    }
    if (auto* notice = price->GetComponent<HudNotice>()) notice->Show();
}

void HudFeedback::ShowRefused(const PurchaseReport& report, ShopPanelElement* row) {
    CannotBuyPanel* panel = ShownRefusal();
    if (!panel) {
        if (!cannotBuyTemplate) return;
        host::GameObject* made = GetScene().Instantiate(cannotBuyTemplate, noticeHolder.Get());
        panel = made ? made->GetComponent<CannotBuyPanel>() : nullptr;
        if (!panel) {
            if (made) made->Destroy();
            return;
        }
        refusal = host::Ref<CannotBuyPanel>(panel);
    }
    // Held on a row it cannot buy, the button repeats: one notice, kept up.
    panel->Init();
    host::GameObject& o = panel->Object();
    if (auto* label = o.GetComponentInChildren<host::UILabel>()) label->SetText(ReasonText(report.result));
    float halfWidth = 0.f;
    if (const auto* back = o.GetComponentInChildren<host::UIImage>())
        halfWidth = std::fabs(back->Object().LossyScale().x) / 2.f;
    o.SetPosition(OnScreen(row ? row->Object().Position() : CounterPlace(report), halfWidth));
}

void HudFeedback::LoadFields(host::FieldReader& in) {
    using host::Need;
    in.Component("lostBanner", lostBanner, Need::Required);
    in.Component("progressBanner", progressBanner);
    in.Component("progressText", progressText);
    in.Component("lostDetail", lostDetail, Need::Required);
    in.String("lostDetailText", lostDetailText, Need::Required);
    in.Component("lostReason", lostReason, Need::Required);
    in.String("lostReasonText", lostReasonText, Need::Required);
    in.Component("audioSource", audioSource, Need::Required);
    in.Component("gemPopup", gemPopup, Need::Required);
    in.Component("gemPopupText", gemPopupText, Need::Required);
    in.String("gemPopupFormat", gemPopupFormat, Need::Required);
    in.Object("hint", hint, Need::Required);
    in.Object("noticeHolder", noticeHolder, Need::Required);
    in.Template("priceTemplate", priceTemplate, Need::Required);
    in.String("priceFormat", priceFormat, Need::Required);
    in.Vector("priceOffset", priceOffset);
    in.Template("rowFlashTemplate", rowFlashTemplate, Need::Required);
    in.Template("cannotBuyTemplate", cannotBuyTemplate, Need::Required);
    in.String("tooFewCoinsText", tooFewCoinsText, Need::Required);
    in.String("tooFewGemsText", tooFewGemsText, Need::Required);
    in.String("lockedText", lockedText, Need::Required);
    in.String("maxLevelText", maxLevelText, Need::Required);
    in.Component("coinCounter", coinCounter, Need::Required);
    in.Component("gemCounter", gemCounter, Need::Required);
}

void HudFeedback::VisitRefs(host::RefVisitor& v) {
    v(lostBanner);
    v(progressBanner);
    v(progressText);
    v(lostDetail);
    v(lostReason);
    v(audioSource);
    v(gemPopup);
    v(gemPopupText);
    v(hint);
    v(noticeHolder);
    v(coinCounter);
    v(gemCounter);
    v(refusal);
}

}  // namespace Game::OutGame::UI
