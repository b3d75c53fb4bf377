/*
 * Turns game events into passing notices on the HUD: a lost wave, gems gained, a purchase made or
 * refused, and a hint for players who have bought nothing yet. Start joins the events and takes
 * the gem count and purchases so far as its baseline, so it has to run before any notice can be
 * right. A purchase report is matched to its shop row, then shown as a floating price with a flash
 * on the row, or as a refusal beside it. Places are chosen by measuring how much text each
 * candidate would cover. The last price and refusal are remembered, so quick repeats reuse them
 * instead of piling up.
 */
#include "game/OutGame/UI/HudFeedback.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

#include "game/Core/SoundManager.h"
#include "game/Data/StatRegistry.h"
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

// A notice put by a counter sits this far below it.
constexpr float kBelowCounter = 48.f;
// Room left between a notice and what it is put beside.
constexpr float kBesideGap = 2.f;

// The shared area of two rectangles, with y growing upwards. Rectangles that only touch, or lie
// apart, give 0: without the test on both sides, two negative extents would multiply into a false
// positive area. Spans 0 to 10 and 8 to 20 across, both 0 to 5 high, share 2 * 5 = 10.
float Overlap(const host::ScreenRect& a, const host::ScreenRect& b) {
    const float w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const float h = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
    return w > 0.f && h > 0.f ? w * h : 0.f;
}

// An object's world scale serves as its size here, so this suits images, not labels, whose size is
// their box (see BoxOf). The absolute value keeps a mirrored object, with a negative scale, from
// giving an inside-out rectangle.
host::ScreenRect RectOf(const host::GameObject& o) {
    const host::Vec3 p = o.Position(), s = o.LossyScale();
    return host::ScreenRect::Around({p.x, p.y}, std::fabs(s.x), std::fabs(s.y));
}

// What a notice of `size` at `at` covers the whole way it rises `rise`.
host::ScreenRect PathOf(host::Vec3 at, host::Vec2 size, float rise) {
    // Only the side it moves towards is stretched: centred at y 100, 20 high and rising 30, the
    // path spans 90 to 140; a negative rise lowers the bottom instead.
    host::ScreenRect path = host::ScreenRect::Around({at.x, at.y}, size.x, size.y);
    path.top += std::max(rise, 0.f);
    path.bottom += std::min(rise, 0.f);
    return path;
}

// A shop row as drawn: its back.
host::ScreenRect RowRect(const ShopPanelElement& row) {
    // A row without a back gives an empty rectangle at its position: it overlaps nothing, yet
    // still has edges to put a notice beside.
    const host::GameObject* back = row.Object().Find("Back");
    return back ? RectOf(*back)
                : host::ScreenRect::Around({row.Object().Position().x, row.Object().Position().y}, 0.f, 0.f);
}

}  // namespace

// Copies what is authored: references, templates and texts. The running state (started,
// everBought, lastGem, the shown price and refusal) is deliberately not taken over, so a copy does
// not hold the original's notices. A new authored field must be added here too, or copies lose it.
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
    // Every stat begins at kFirstLevel, so only a level above it counts as bought.
    for (const Data::StatKind& kind : Data::StatRegistry::All())
        if (vars->Stat.LevelOf(kind.type) > Ingame::Player::PlayerStatLevel::kFirstLevel) return true;
    // An entry for PerkType::None, or one with a count of 0, is no purchase.
    return std::any_of(vars->CurrentPerks.begin(), vars->CurrentPerks.end(),
                       [](const auto& p) { return p.first != PerkType::None && p.second > 0; });
}

// Replaces every "{key}" in the pattern: "Wave {wave}" with key "wave" and value "7" becomes "Wave
// 7". The search goes on after the inserted value, so a value that itself contains the token is
// not expanded again and cannot loop forever.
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
        // MaxLevel takes the text after the switch. Bought shares it only so that each case has an
        // answer; Purchased never sends a Bought report to ShowRefused.
        case PurchaseResult::MaxLevel:
        case PurchaseResult::Bought: break;
    }
    return maxLevelText;
}

HudNotice* HudFeedback::LostBanner() const { return lostBanner.Get(); }
HudNotice* HudFeedback::ProgressBanner() const { return progressBanner.Get(); }
HudNotice* HudFeedback::GemPopup() const { return gemPopup.Get(); }
// Null once the last price has been destroyed or has stopped showing, which tells ShowBought to
// make a new one rather than add to it.
HudNotice* HudFeedback::ShownPrice() const {
    HudNotice* n = shownPrice.Get();
    return n && !n->Object().IsDestroyed() && n->Showing() ? n : nullptr;
}

host::ScreenRect HudFeedback::BoxOf(const host::UILabel& label) {
    const host::Vec3 p = label.Object().Position(), s = label.Object().LossyScale();
    return host::ScreenRect::Around({p.x, p.y}, label.Box().x * std::fabs(s.x),
                                    label.Box().y * std::fabs(s.y));
}

// Tries the parts of a notice from the most telling to the least: the image of its back, its own
// image, then the box of its first label. With none of them the rectangle is empty and overlaps
// nothing.
host::ScreenRect HudFeedback::Covers(const host::GameObject& notice) {
    if (const host::GameObject* back = notice.Find("Back"); back && back->GetComponent<host::UIImage>())
        return RectOf(*back);
    if (notice.GetComponent<host::UIImage>()) return RectOf(notice);  // a flash: itself
    const auto* label = notice.GetComponentInChildren<host::UILabel>();
    const host::Vec3 p = notice.Position();
    return label ? BoxOf(*label) : host::ScreenRect::Around({p.x, p.y}, 0.f, 0.f);
}

CannotBuyPanel* HudFeedback::ShownRefusal() const {
    CannotBuyPanel* p = refusal.Get();
    return p && !p->Object().IsDestroyed() ? p : nullptr;
}

void HudFeedback::Start() {
    // After the out-game root's start: the save is applied and the first
    // wave runs; the wave director heard the player's death event first, so
    // a lost wave is told with the wave it fell back to.
    if (started) return;
    // Set before joining the events, so that a second call cannot add the listeners twice, which
    // would show every notice double.
    started = true;
    if (auto* player = GetReference::PlayerManager()) player->OnDead().AddListener(*this, [this] { WaveLost(); });
    if (auto* events = GetReference::OutGameEvents()) events->UpdateGem.AddListener(*this, [this] { GemsChanged(); });
    GetScene().Service<ShopEvents>().Purchased.AddListener(
        *this, [this](const PurchaseReport& report) { Purchased(report); });
    // The baseline for GemsChanged: without it the gems already owned would be announced as a gain
    // at the first change.
    if (const auto* vars = GetReference::OutGameVariables()) lastGem = vars->Gem;
    everBought = AnythingBought();
    // This game began from files another replaced: it says so first.
    const std::string& note = GetScene().Service<Save::SaveEnvironment>().RestartNote();
    HudNotice* banner = progressBanner.Get();
    // The progress banner is optional in the loaded fields, so a note without a banner is passed
    // over.
    if (!note.empty() && banner) {
        if (host::UILabel* text = progressText.Get()) text->SetText(SettingPanel::Wrap(note, SettingPanel::kMessageLineLength));
        banner->Show();
    }
    // Settles the hint at once instead of leaving it as authored until the next step.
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
    // The object is touched only when the answer changes, not in every step.
    if (h->ActiveSelf() != show) h->SetActive(show);
}

void HudFeedback::WaveLost() {
    const auto* waves = GetReference::EnemyManager();
    if (host::UILabel* detail = lostDetail.Get())
        detail->SetText(Fill(lostDetailText, "wave", std::to_string(waves ? waves->CurrentWave() : 1)));
    // Only the line's count loses a wave.
    if (host::UILabel* reason = lostReason.Get())
        reason->SetText(Fill(lostReasonText, "limit", std::to_string(Ingame::Player::EnemyChecker::kLimit)));
    // Shown after both texts are filled in, so the banner does not come up with the words of an
    // earlier loss.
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
    // Moved on before the early return, so that spending lowers the baseline too: from 50 to 20
    // shows nothing, and then from 20 to 25 shows a gain of 5.
    lastGem = vars->Gem;
    if (gained <= 0) return;
    if (host::UILabel* text = gemPopupText.Get()) text->SetText(Fill(gemPopupFormat, "gems", std::to_string(gained)));
    if (HudNotice* popup = gemPopup.Get()) popup->Show();
}

// Finds the row a report is about by its perk or stat type, in the panel of that kind. Null when
// there is no UI manager, no such panel or no matching row; callers then place their notice by the
// counter.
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
    // A row in a closed panel is treated as no row: a notice put beside it would point at
    // something the player cannot see.
    if (row && !row->Object().ActiveInHierarchy()) row = nullptr;
    if (report.result == PurchaseResult::Bought) {
        // Ends the first-purchase hint for good: Update does not show it again while this is set.
        everBought = true;
        ShowBought(report, row);
    } else {
        ShowRefused(report, row);
    }
}

// Perks are paid in gems and stats in coins, so the kind of purchase decides the counter.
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
    // Only x is limited. With a stage from 0 to 400 and a half width of 50, x 20 becomes 50. A
    // notice wider than the stage keeps its x: the lower limit would exceed the upper one, for
    // which std::clamp is undefined.
    if (2.f * halfWidth < stage.Width()) at.x = std::clamp(at.x, stage.left + halfWidth, stage.right - halfWidth);
    return at;
}

// Flashes the row, then floats the price. The place is worked out before any price object is made,
// because it decides whether the last price is still in the way and takes this amount too, or a
// new one starts.
void HudFeedback::ShowBought(const PurchaseReport& report, ShopPanelElement* row) {
    if (row && rowFlashTemplate) {
        // Made as a child of the row, so that it moves and hides with the row.
        if (host::GameObject* flash = GetScene().Instantiate(rowFlashTemplate, &row->Object())) {
            // As big as the row's own back, whatever the row's layout.
            if (const host::GameObject* back = row->Object().Find("Back")) flash->SetLocalScale(back->LocalScale());
            if (auto* notice = flash->GetComponent<HudNotice>()) notice->Show();
        }
    }
    if (!priceTemplate) return;
    // Several purchases at once (MAX, a held button) would stack their prices
    // into one smear: while the last one would still be under the next, it
    // takes the next's amount and starts again.
    HudNotice* notice = ShownPrice();
    // Coins and gems are never added into one sum.
    if (notice && shownPricePerk != report.perk) notice = nullptr;
    double amount = report.price;
    host::GameObject* price = nullptr;
    if (notice) {
        price = &notice->Object();
        // Tentative: two purchases of 30 in quick succession read 60, but the sum is dropped below
        // if the last price has already risen clear.
        amount += shownPriceAmount;
    }
    // With no live price to measure, the size and rise come from the template's prototype, so
    // nothing is instantiated just to be measured.
    const host::UILabel* priceLabel =
        price ? price->GetComponent<host::UILabel>() : priceTemplate.Prototype<host::UILabel>();
    const host::Vec2 box = priceLabel ? priceLabel->Box() : host::Vec2{};
    const HudNotice* style = notice ? notice : priceTemplate.Prototype<HudNotice>();
    // Speed times life gives the whole way: 40 a second over 1.5 seconds is 60.
    const float rise = style ? style->Rise() * style->LifeTime() : 0.f;
    const host::Vec3 at = PricePlace(report, row, box, rise);
    if (notice) {
        // Compares where the old price is now with everything the new one would pass through, not
        // just its starting place.
        if (Overlap(Covers(*price), PathOf(at, box, rise)) <= 0.f) {
            notice = nullptr;  // risen clear: the new price floats on its own
            price = nullptr;
            amount = report.price;
        }
    }
    if (!price) price = GetScene().Instantiate(priceTemplate, noticeHolder.Get());
    if (!price) return;
    if (auto* label = price->GetComponent<host::UILabel>()) {
        label->SetText(Fill(priceFormat, "price",
                            report.perk ? Util::Gem::DisplayGem(static_cast<float>(amount))
                                        : Util::Coin::CurrencyToString(amount)));
        if (const host::UILabel* counter = Counter(report)) label->SetColour(counter->GetColour());
    }
    if (!notice) notice = price->GetComponent<HudNotice>();
    // A price without a HudNotice is placed once and not remembered, so later purchases do not add
    // to it.
    if (!notice) {
        price->SetPosition(at);
        return;
    }
    const host::GameObject* holder = price->Parent();
    // ShowAt is given the place relative to the holder: x 300 under a holder at x 100 is passed as
    // 200.
    notice->ShowAt(holder ? at - holder->Position() : at);
    shownPrice = host::Ref<HudNotice>(notice);
    // Keeps the running sum, not this purchase's price alone, so a third purchase adds to the
    // first two.
    shownPriceAmount = amount;
    shownPricePerk = report.perk;
}

// Collects the boxes of the visible labels below the UI manager's object, for ClearestOf to avoid.
// With `rows` false the shop rows are left out with all they contain, so a notice may then cover
// them.
std::vector<host::ScreenRect> HudFeedback::LabelsShown(bool rows) const {
    std::vector<host::ScreenRect> out;
    const auto* ui = GetReference::UIManager();
    if (!ui) return out;
    const host::GameObject* notices = noticeHolder.Get();
    // A std::function rather than a plain lambda, because the walk calls itself by name.
    std::function<void(const host::GameObject&)> walk = [&](const host::GameObject& o) {
        // Returning here cuts off the whole branch, so labels under a hidden panel or in the
        // notice holder do not count either.
        if (!o.ActiveSelf() || o.IsDestroyed() || &o == notices) return;
        if (!rows && o.GetComponent<ShopPanelElement>()) return;
        // Passing notices come and go; they are not what a notice keeps clear of.
        if (o.GetComponent<HudNotice>()) return;
        // A label with no text, a fully transparent colour or a box without width draws nothing
        // worth avoiding.
        if (const auto* label = o.GetComponent<host::UILabel>();
            label && !label->Text().empty() && label->GetColour().a > 0.f && label->Box().x > 0.f)
            out.push_back(BoxOf(*label));
        for (size_t i = 0; i < o.ChildCount(); ++i)
            if (const host::GameObject* child = o.Child(i)) walk(*child);
    };
    walk(ui->Object());
    return out;
}

// Picks the candidate whose path hides least: the area outside the stage plus its overlap with
// each rectangle to keep clear. A path of 2000 with 1500 on the stage and 200 over a label scores
// 500 + 200 = 700. Where rectangles overlap each other, the shared part counts for each.
host::Vec3 HudFeedback::ClearestOf(const std::vector<host::Vec3>& candidates, host::Vec2 size, float rise,
                                   const std::vector<host::ScreenRect>& keepClear) const {
    const host::ScreenRect stage = GetScene().Service<host::ScreenLayout>().Stage();
    host::Vec3 best = candidates.empty() ? host::Vec3{} : candidates.front();
    // Below zero means nothing has been measured yet; real scores start at 0.
    float least = -1.f;
    for (const host::Vec3& at : candidates) {
        const host::ScreenRect path = PathOf(at, size, rise);
        float covered = path.Width() * path.Height() - Overlap(path, stage);
        for (const host::ScreenRect& r : keepClear) covered += Overlap(path, r);
        // Strictly less, so on a tie the earlier candidate wins: callers list places in order of
        // preference.
        if (least < 0.f || covered < least) {
            least = covered;
            best = at;
        }
        if (covered <= 0.f) break;
    }
    return best;
}

// Lists the places for a price in order of preference: by the row's cost, above the panel, below
// the counter. With no row, or a row without a cost label, the counter's place is used without
// comparing.
host::Vec3 HudFeedback::PricePlace(const PurchaseReport& report, const ShopPanelElement* row, host::Vec2 size,
                                   float rise) const {
    const host::UILabel* cost = row ? row->CostLabel() : nullptr;
    if (!cost) return OnScreen(CounterPlace(report) + priceOffset, size.x / 2.f);
    const host::Vec3 from = cost->Object().Position();
    std::vector<host::Vec3> candidates{OnScreen(from + priceOffset, size.x / 2.f)};
    // The rows lie close together: above the panel, over the battlefield,
    // the price rises past nothing.
    const auto* ui = GetReference::UIManager();
    const host::GameObject* panel = nullptr;
    if (ui) {
        if (report.perk) {
            if (const PerkPanel* p = ui->GetPerkPanel()) panel = &p->Object();
        } else if (const StatPanel* p = ui->GetStatPanel()) {
            panel = &p->Object();
        }
    }
    if (const host::GameObject* back = panel ? panel->Find("Back") : nullptr) {
        const host::ScreenRect r = RectOf(*back);
        // Puts the price's lower edge 2 above the panel: with the panel's top at 300 and a price
        // 20 high, the centre is at 312.
        candidates.push_back(OnScreen({from.x, r.top + kBesideGap + size.y / 2.f, from.z}, size.x / 2.f));
    }
    candidates.push_back(OnScreen(CounterPlace(report) + priceOffset, size.x / 2.f));
    // The rows' labels count here, unlike for a refusal: a price rising over the list would hide
    // the figures of other rows.
    return ClearestOf(candidates, size, rise, LabelsShown(true));
}

void HudFeedback::ShowRefused(const PurchaseReport& report, ShopPanelElement* row) {
    CannotBuyPanel* panel = ShownRefusal();
    if (!panel) {
        if (!cannotBuyTemplate) return;
        host::GameObject* made = GetScene().Instantiate(cannotBuyTemplate, noticeHolder.Get());
        panel = made ? made->GetComponent<CannotBuyPanel>() : nullptr;
        if (!panel) {
            // Without a CannotBuyPanel nothing would time the notice out, so it is destroyed
            // rather than left on screen.
            if (made) made->Destroy();
            return;
        }
        refusal = host::Ref<CannotBuyPanel>(panel);
    }
    // Held on a row it cannot buy, the button repeats: one notice, kept up.
    panel->Init();
    host::GameObject& o = panel->Object();
    // Set on a reused notice too, since the reason may differ from the last one.
    if (auto* label = o.GetComponentInChildren<host::UILabel>()) label->SetText(ReasonText(report.result));
    // Stays zero without an image; the notice is then placed as a point.
    host::Vec2 size{};
    if (const auto* back = o.GetComponentInChildren<host::UIImage>()) {
        const host::Vec3 scale = back->Object().LossyScale();
        size = {std::fabs(scale.x), std::fabs(scale.y)};
    }
    if (!row) {
        o.SetPosition(OnScreen(CounterPlace(report), size.x / 2.f));
        return;
    }
    // Beside its row, never over it: the row's name, level and values are
    // what the refusal is about. Over a neighbouring row, not over the
    // panel's title or its buttons' captions.
    const host::ScreenRect r = RowRect(*row);
    const host::Vec3 centre = row->Object().Position();
    // From the row's edge to the notice's centre: a notice 30 high sits 15 + 2 = 17 away. Above
    // the row is listed first, so it wins a tie.
    const float half = size.y / 2.f + kBesideGap;
    const std::vector<host::Vec3> candidates{OnScreen({centre.x, r.top + half, centre.z}, size.x / 2.f),
                                             OnScreen({centre.x, r.bottom - half, centre.z}, size.x / 2.f)};
    std::vector<host::ScreenRect> keepClear = LabelsShown(false);
    // The row itself is put back, since LabelsShown(false) left out all rows: neighbours may be
    // covered, this one should not be.
    keepClear.push_back(r);
    // A rise of 0, as a refusal stays where it is put.
    o.SetPosition(ClearestOf(candidates, size, 0.f, keepClear));
}

// The progress banner, its text and the price offset are the optional fields; the rest are marked
// required. The names are the keys of the authored data, so renaming one here means changing the
// data as well.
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
    // These last two are set while the game runs and are not loaded, but they are references like
    // the others and are visited with them.
    v(refusal);
    v(shownPrice);
}

}  // namespace Game::OutGame::UI
