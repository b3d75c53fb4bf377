#pragma once
// What the display tells the player as it happens: a lost wave (a banner
// with why it was lost and the wave it falls back to, and a sound), gems
// arriving, a purchase (its row flashes and the price floats off, clear of
// every label, one price adding up the purchases that would pile up) or a
// refused press (why, on a CannotBuyPanel beside its row, hiding none of
// it), and, until the first purchase, a hint at the stat shop during the
// first wave. It listens to the game's own events and changes nothing of
// the game.
#include <string>
#include <vector>

#include "game/OutGame/ShopEvents.h"
#include "host/audio/AudioSource.h"
#include "host/scene/Component.h"
#include "host/scene/Math.h"
#include "host/scene/Ref.h"
#include "host/scene/Template.h"
#include "host/ui/ScreenRect.h"
#include "host/ui/UILabel.h"

namespace Game::OutGame::UI {

class HudNotice;
class CannotBuyPanel;
class ShopPanelElement;

class HudFeedback : public host::ComponentOf<HudFeedback> {
public:
    static constexpr std::string_view kTypeName = "HudFeedback";

    HudFeedback() { WantsStep(); }
    HudFeedback(const HudFeedback& o);

    // Whether any stat or perk level was ever bought: the saved levels say
    // so, which keeps the hint away after a restart once something was bought.
    static bool AnythingBought();
    // `pattern` with every "{key}" replaced by `value`.
    static std::string Fill(std::string pattern, std::string_view key, const std::string& value);
    // Why a press bought nothing, as the player reads it.
    const std::string& ReasonText(PurchaseResult result) const;

    HudNotice* LostBanner() const;
    // The banner that says, after an import or a reset, what the game
    // started again from and where the old progress is kept.
    HudNotice* ProgressBanner() const;
    HudNotice* GemPopup() const;
    CannotBuyPanel* ShownRefusal() const;
    // The floating price made last, while it shows.
    HudNotice* ShownPrice() const;
    // What a passing notice covers on the screen: its back (a child named
    // Back with an image), its own image, else its label's box.
    static host::ScreenRect Covers(const host::GameObject& notice);
    // What a label may draw in: its box, centred on it, times its scale.
    static host::ScreenRect BoxOf(const host::UILabel& label);

    void LoadFields(host::FieldReader& in) override;
    void VisitRefs(host::RefVisitor& v) override;

protected:
    void Start() override;
    void Update(float dt) override;

private:
    void WaveLost();
    void GemsChanged();
    void Purchased(const PurchaseReport& report);
    void ShowBought(const PurchaseReport& report, ShopPanelElement* row);
    void ShowRefused(const PurchaseReport& report, ShopPanelElement* row);
    // Where a notice about `report` goes when its row is not on screen: by
    // the counter of what it costs.
    host::Vec3 CounterPlace(const PurchaseReport& report) const;
    host::UILabel* Counter(const PurchaseReport& report) const;
    static ShopPanelElement* RowOf(const PurchaseReport& report);
    // Keeps a notice of `halfWidth` inside the screen's width.
    host::Vec3 OnScreen(host::Vec3 at, float halfWidth) const;
    // The boxes of the shown labels a notice keeps clear of: the display's,
    // but not the notices' own, nor, without `rows`, the shop rows'.
    std::vector<host::ScreenRect> LabelsShown(bool rows) const;
    // Of the centres `candidates`, the first where a notice of `size` that
    // rises `rise` covers nothing of `keepClear` and stays on the stage,
    // else the one that covers least.
    host::Vec3 ClearestOf(const std::vector<host::Vec3>& candidates, host::Vec2 size, float rise,
                          const std::vector<host::ScreenRect>& keepClear) const;
    // Where the price of `report` starts floating, for a notice of `size` rising `rise`.
    host::Vec3 PricePlace(const PurchaseReport& report, const ShopPanelElement* row, host::Vec2 size,
                          float rise) const;

    host::Ref<HudNotice> lostBanner;
    host::Ref<host::UILabel> lostDetail;
    std::string lostDetailText = "{wave}";
    host::Ref<host::UILabel> lostReason;
    std::string lostReasonText = "{limit}";
    host::Ref<host::AudioSource> audioSource;
    host::Ref<HudNotice> progressBanner;
    host::Ref<host::UILabel> progressText;
    host::Ref<HudNotice> gemPopup;
    host::Ref<host::UILabel> gemPopupText;
    std::string gemPopupFormat = "+{gems}";
    host::ObjectRef hint;
    host::ObjectRef noticeHolder;
    host::TemplateRef priceTemplate;
    std::string priceFormat = "-{price}";
    // Where a price starts floating from, off the price it was.
    host::Vec3 priceOffset{};
    host::TemplateRef rowFlashTemplate;
    host::TemplateRef cannotBuyTemplate;
    std::string tooFewCoinsText, tooFewGemsText, lockedText, maxLevelText;
    host::Ref<host::UILabel> coinCounter;
    host::Ref<host::UILabel> gemCounter;

    bool started = false;
    bool everBought = false;
    int lastGem = 0;
    host::Ref<CannotBuyPanel> refusal;
    // The price floating now, what it adds up and in which currency.
    host::Ref<HudNotice> shownPrice;
    double shownPriceAmount = 0.0;
    bool shownPricePerk = false;
};

}  // namespace Game::OutGame::UI
