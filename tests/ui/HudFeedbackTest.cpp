// What the display tells the player as it happens, in the shipped game and
// in its state report: a lost wave, gems arriving, a purchase made or
// refused, the first-run hint, the seconds left, the counters' icons and the
// boss and clear banners.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/common/StateReport.h"
#include "game/Core/DataManager.h"
#include "game/Data/Enums.h"
#include "game/Ingame/Effect/EffectManager.h"
#include "game/Ingame/Effect/SpawnVFX.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/ShopPurchase.h"
#include "game/OutGame/UI/CannotBuyPanel.h"
#include "game/OutGame/UI/HudFeedback.h"
#include "game/OutGame/UI/HudNotice.h"
#include "game/OutGame/UI/PerkUpgradeElement.h"
#include "game/OutGame/UI/StatUpgradeElement.h"
#include "game/OutGame/UI/TimeIndicator.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/Coin.h"
#include "game/Util/Gem.h"
#include "game/Util/GetReference.h"
#include "host/scene/Scene.h"
#include "host/ui/ScreenRect.h"
#include "host/ui/UIButton.h"
#include "host/ui/UILabel.h"
#include "tests/ui/UiGame.h"

namespace {

using Game::Data::PerkType;
using Game::Data::StatType;
using Game::OutGame::UI::CannotBuyPanel;
using Game::OutGame::UI::HudFeedback;
using Game::OutGame::UI::HudNotice;
using Game::Util::GetReference;
using nlohmann::json;

constexpr float kDt = 1.f / 60.f;

// Most checks go through the state report. Interface builds and parses a new one at each call, so
// a json kept from earlier is a snapshot: after running frames or pressing something, a test has
// to fetch it again.
class HudFeedbackTest : public ui_test::UiGame {
protected:
    HudFeedback& Feedback() { return *Hud().Find("Feedback")->GetComponent<HudFeedback>(); }
    json Interface() { return json::parse(app::StateReportJson())["Interface"]; }
    // The notice shown at `path` in the state report, or null.
    static json NoticeAt(const json& interface, const std::string& path) {
        // The first match wins, so this cannot tell one notice from several at the same path;
        // NoticesUnder counts them.
        for (const json& n : interface["Notices"])
            if (n["Path"] == path) return n;
        return nullptr;
    }
    static int NoticesUnder(const json& interface, const std::string& prefix) {
        // A notice counts when its path begins with the prefix, at whatever depth: "UI/StatPanel"
        // takes in the flash of a row inside the panel. A full path counts the notices that share
        // it.
        int n = 0;
        for (const json& notice : interface["Notices"])
            if (notice["Path"].get<std::string>().rfind(prefix, 0) == 0) ++n;
        return n;
    }
    void Tap(host::UIButton& b) {
        // Takes the button itself, for row buttons that are reached through their row and not by a
        // fixed path.
        b.Press();
        b.Release();
    }
    // The added half rounds to the nearest frame: 0.5 s gives 30 frames. Without it a quotient a
    // hair under a whole number would lose a frame.
    void Seconds(float s) { game.Run(static_cast<int>(s / kDt + 0.5f), kDt); }
    // Where the object at `path` covers `size` (its box, or 1 x 1 for an
    // image's own scale) on the screen.
    host::ScreenRect Rect(const std::string& path, host::Vec2 size) {
        // The object must exist, as the result of Find is used unchecked. The scale is the one
        // with its parents' applied, made positive so that a mirrored object still gives a proper
        // rectangle.
        const host::GameObject& o = *Hud().Find(path);
        const host::Vec3 p = o.Position(), s = o.LossyScale();
        return host::ScreenRect::Around({p.x, p.y}, size.x * std::fabs(s.x), size.y * std::fabs(s.y));
    }
};

TEST_F(HudFeedbackTest, ALostWaveSaysSoWithTheWaveItFallsBackToAndASoundForAboutTwoSeconds) {
    GetReference::EnemyManager()->PlayWave(4);  // shown as WAVE 5
    game.Scene().SetTimeScale(2.f);             // fast mode does not shorten what is read
    GetReference::PlayerManager()->OnDead().Invoke();
    EXPECT_EQ(Lines("Play WaveLost"), 1);
    json shown = Interface();
    EXPECT_EQ(shown["Labels"]["UI/Feedback/LostBanner/Title"], "WAVE LOST");
    EXPECT_EQ(shown["Labels"]["UI/Feedback/LostBanner/Reason"], "50 ENEMIES REACHED THE LINE");
    // PlayWave counts from 0 and the banner from 1: wave 4 is shown as WAVE 5, and losing it falls
    // back one, to WAVE 4.
    EXPECT_EQ(shown["Labels"]["UI/Feedback/LostBanner/Detail"], "Back to WAVE 4");
    ASSERT_FALSE(NoticeAt(shown, "UI/Feedback/LostBanner").is_null());
    // Three lines, one under the other, each within the banner's back.
    const host::ScreenRect back = Rect("Feedback/LostBanner/Back", {1.f, 1.f});
    // Starts as a strip of no height along the back's top edge, so the first line is held against
    // the back and each later one against the line before it. Heights grow upwards, so "below"
    // means a smaller value.
    host::ScreenRect above{back.left, back.top, back.right, back.top};
    for (const char* line : {"Title", "Reason", "Detail"}) {
        const std::string path = std::string("Feedback/LostBanner/") + line;
        const host::ScreenRect r = Rect(path, Hud().Find(path)->GetComponent<host::UILabel>()->Box());
        EXPECT_LE(r.top, above.bottom) << line << " is below the line before it";
        EXPECT_GE(r.bottom, back.bottom) << line;
        above = r;
    }

    // The waits that follow are worked out from the banner's own life, so it may be tuned between
    // 2 and 3 seconds without breaking them.
    const float life = Feedback().LostBanner()->LifeTime();
    EXPECT_GE(life, 2.f);
    EXPECT_LE(life, 3.f);
    // The time scale is still 2 here. If the banner ran on game time, it would have used up its
    // life about halfway through this wait.
    Seconds(life - 0.2f);
    shown = Interface();
    EXPECT_TRUE(shown["Labels"].contains("UI/Feedback/LostBanner/Detail")) << "still up near its end";
    // About 0.2 s should be left; the limit of 0.3 leaves room for rounding to whole frames.
    EXPECT_LT(NoticeAt(shown, "UI/Feedback/LostBanner")["TimeLeft"].get<float>(), 0.3f);
    // This pointer is read again after the banner has gone, which relies on the banner being
    // hidden and not destroyed.
    const host::UILabel* title = Hud().Find("Feedback/LostBanner/Title")->GetComponent<host::UILabel>();
    EXPECT_LT(title->GetColour().a, 0.9f) << "fading out at its end";
    EXPECT_GT(title->GetColour().a, 0.f);
    // From 0.2 s before the end to 0.1 s after it.
    Seconds(0.3f);
    shown = Interface();
    EXPECT_FALSE(shown["Labels"].contains("UI/Feedback/LostBanner/Title"));
    EXPECT_TRUE(NoticeAt(shown, "UI/Feedback/LostBanner").is_null());
    EXPECT_EQ(title->GetColour().a, 1.f) << "ready to be shown again in full";

    // Lost again from the first wave: the banner comes back, and so does the sound.
    GetReference::EnemyManager()->PlayWave(0);
    GetReference::PlayerManager()->OnDead().Invoke();
    // There is no wave before the first, so losing it starts the same wave again instead of naming
    // WAVE 0.
    EXPECT_EQ(Interface()["Labels"]["UI/Feedback/LostBanner/Detail"], "Back to WAVE 1");
    EXPECT_EQ(Lines("Play WaveLost"), 2);
}

TEST_F(HudFeedbackTest, GemsArrivingPopUpWithTheirNumberAndSpendingThemDoesNot) {
    Game::Util::Gem::AddGem(3);
    json shown = Interface();
    EXPECT_EQ(shown["Labels"]["UI/Feedback/GemPopup/Text"], "+3");
    EXPECT_FALSE(NoticeAt(shown, "UI/Feedback/GemPopup").is_null());
    Seconds(Feedback().GemPopup()->LifeTime() + 0.1f);
    EXPECT_TRUE(NoticeAt(Interface(), "UI/Feedback/GemPopup").is_null());

    Game::Util::Gem::RemoveGem(2);
    EXPECT_TRUE(NoticeAt(Interface(), "UI/Feedback/GemPopup").is_null());
    // Cleared tenth wave: the wave director pays through the same counter.
    GetReference::EnemyManager()->PlayWave(9);
    Vars().ClearedWave = 8;
    // Stops just past the wave's limit, so that the wave has been cleared but the popup for its
    // gems is still up to be read.
    Seconds(GetReference::EnemyManager()->MaxTime() + 0.1f);
    EXPECT_EQ(Interface()["Labels"]["UI/Feedback/GemPopup/Text"], "+2");
}

TEST_F(HudFeedbackTest, APurchaseFlashesItsRowAndFloatsThePriceOff) {
    Vars().Coin = 1000;
    Click("StatShopButton");
    auto& row = StatRow(StatType::AttackLevel);
    // Read before the press: once the level is bought the row shows the next level's price, while
    // the floating text must carry the one that was paid.
    const std::string price = row.CostLabel()->Text();
    Tap(BuyButtonOf(row));
    // A new game starts this stat at level 1. If the purchase failed, the feedback checks below
    // would mean nothing.
    ASSERT_EQ(GetReference::GetPlayerLevelOf(StatType::AttackLevel), 2);
    json shown = Interface();
    EXPECT_EQ(NoticesUnder(shown, "UI/StatPanel/Elements/StatElement/RowFlash"), 1) << shown["Notices"].dump();
    const json priceNotice = NoticeAt(shown, "UI/ShopNotices/PriceFloat");
    ASSERT_FALSE(priceNotice.is_null()) << shown["Notices"].dump();
    EXPECT_EQ(priceNotice["Text"], "-" + price);
    // It floats up from the row's price.
    const host::GameObject* floating = Hud().Find("ShopNotices/PriceFloat");
    ASSERT_NE(floating, nullptr);
    // The height is kept as a number because the same object is read again after it has moved. The
    // pointer is not used once the second wait has let the notice run out.
    const float startY = floating->Position().y;
    EXPECT_GE(startY, row.CostLabel()->Object().Position().y);
    Seconds(0.5f);
    EXPECT_GT(floating->Position().y, startY);
    Seconds(1.f);
    shown = Interface();
    // By now 1.5 s have passed since the press, and both the price and the row's flash have to be
    // gone.
    EXPECT_EQ(NoticesUnder(shown, "UI/ShopNotices"), 0) << "gone by itself";
    EXPECT_EQ(NoticesUnder(shown, "UI/StatPanel"), 0);

    // A perk level rebuilds its panel: the flash is on the new row.
    Vars().Gem = 5;
    Click("PerkShopButton");
    // The row is looked up for this press alone and not kept, because the purchase replaces the
    // panel's rows.
    Tap(BuyButtonOf(PerkRow(0)));
    game.Run(1);
    shown = Interface();
    EXPECT_EQ(NoticesUnder(shown, "UI/PerkPanel/Elements/PerkElement/RowFlash"), 1) << shown["Notices"].dump();
    EXPECT_FALSE(NoticeAt(shown, "UI/ShopNotices/PriceFloat").is_null());
}

TEST_F(HudFeedbackTest, ARefusedPressSaysWhyOnOneCannotBuyPanelForLongerThanTheClassDefault) {
    struct Case {
        const char* what;
        std::function<void()> press;
        const char* reason;
    };
    // Both purses stay empty through all the cases, so the last two also show which reason comes
    // first: a locked perk says it is locked and a finished stat says it is at its max level, not
    // that money is short.
    Vars().Coin = 0;
    Vars().Gem = 0;
    const Case cases[] = {
        {"too few coins", [&] { Tap(BuyButtonOf(StatRow(StatType::RangeLevel))); }, "Not enough coins"},
        {"too few gems", [&] { Tap(BuyButtonOf(PerkRow(0))); }, "Not enough gems"},
        {"locked", [&] { Tap(BuyButtonOf(PerkRow(7))); }, "Locked: unlock it first"},
        {"at its last level",
         [&] {
             // Raises the level directly, free of charge, until the data says there is no further
             // one. The loop ends only because this stat has a last level.
             while (!GetReference::DataManager()->CheckStatMaxLevel(StatType::RangeLevel))
                 Vars().StatLevelUp(StatType::RangeLevel);
             // The levels were raised behind the row's back, so it is redrawn before its button is
             // pressed.
             StatRow(StatType::RangeLevel).UpdateDisplay();
             Tap(BuyButtonOf(StatRow(StatType::RangeLevel)));
         },
         "Already at max level"},
    };
    Click("StatShopButton");
    for (const Case& c : cases) {
        // The order of the cases matters: the perk shop opened for the second serves the third as
        // well, and the last goes back to the stat shop.
        if (std::string(c.what) == "too few gems") Click("PerkShopButton");
        if (std::string(c.what) == "at its last level") Click("StatShopButton");
        c.press();
        const json shown = Interface();
        const json notice = NoticeAt(shown, "UI/ShopNotices/CannotBuy");
        ASSERT_FALSE(notice.is_null()) << c.what << ": " << shown["Notices"].dump();
        EXPECT_EQ(notice["Text"], c.reason) << c.what;
        // Earlier refusals are not cleared away between cases, so a count of one shows that a new
        // refusal does not add a second panel.
        EXPECT_EQ(NoticesUnder(shown, "UI/ShopNotices/CannotBuy"), 1) << c.what;
    }
    // One panel however often the press is refused, and it lasts its
    // authored life, longer than the class's own 0.4 s, on game time.
    CannotBuyPanel* panel = Feedback().ShownRefusal();
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->LifeTime(), CannotBuyPanel::kLifeTime);
    EXPECT_LE(panel->LifeTime(), 2.5f);
    // The reference turns false when the object is destroyed, so it can be asked after the panel
    // has gone. The plain pointer is last used for the first wait, while the panel still lives.
    host::ObjectRef o(&panel->Object());
    Seconds(panel->LifeTime() - 0.1f);
    EXPECT_TRUE(o);
    Seconds(0.2f);
    EXPECT_FALSE(o);
    EXPECT_EQ(Feedback().ShownRefusal(), nullptr);
}

TEST_F(HudFeedbackTest, TwentyMaxPurchasesInASecondFloatTheirPricesClearOfEachOtherAndOfEveryLabel) {
    Click("StatShopButton");
    Click("StatPanel/BuyMode/Max");
    game.Run(1);
    auto rectOf = [](const json& notice) {
        const json& r = notice["Rect"];
        return host::ScreenRect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    };
    // Every label shown but the prices themselves, refusals included.
    std::function<void(const host::GameObject&, std::vector<std::pair<std::string, host::ScreenRect>>&)>
        labels = [&](const host::GameObject& o, auto& out) {
            // Returning here skips the children too, so nothing inside a closed panel is counted.
            // The prices are left out because each would otherwise overlap itself.
            if (!o.ActiveSelf() || o.IsDestroyed() || o.Name() == "PriceFloat") return;
            // A label with no text or wholly transparent shows nothing that a price could cover.
            if (const auto* l = o.GetComponent<host::UILabel>();
                l && !l->Text().empty() && l->GetColour().a > 0.f) {
                const host::Vec3 p = o.Position(), sc = o.LossyScale();
                out.push_back({o.Name() + " '" + l->Text() + "'",
                               host::ScreenRect::Around({p.x, p.y}, l->Box().x * sc.x, l->Box().y * sc.y)});
            }
            for (size_t i = 0; i < o.ChildCount(); ++i)
                if (const host::GameObject* c = o.Child(i)) labels(*c, out);
        };
    // Going round five rows gives each of them four of the twenty presses, so prices start from
    // the top of the list as well as from its end.
    const StatType rows[] = {StatType::AttackLevel, StatType::RangeLevel, StatType::FireDelayLevel,
                             StatType::CriticalChanceLevel, StatType::CriticalDamageLevel};
    double spentOnFirstTwo = 0.0;
    int pricesSeen = 0;
    for (int press = 0; press < 20; ++press) {
        // Enough for a few levels at once.
        Vars().Coin = 3000;
        Tap(BuyButtonOf(StatRow(rows[press % 5])));
        // The purse is set back to 3000 before each press, so the difference is what this press
        // alone cost, however many levels it took.
        const double spent = 3000 - Vars().Coin;
        ASSERT_GT(spent, 0.0) << "press " << press << " bought nothing";
        if (press < 2) spentOnFirstTwo += spent;
        if (press == 1) {
            // The second, a frame after the first, adds to the price already floating.
            const json shown = Interface();
            // One notice has to carry both purchases: after spending 2900 and then 2800 it would
            // read as 5700, not as 2800 and not as two prices.
            EXPECT_EQ(NoticesUnder(shown, "UI/ShopNotices/PriceFloat"), 1) << shown["Notices"].dump();
            EXPECT_EQ(NoticeAt(shown, "UI/ShopNotices/PriceFloat")["Text"],
                      "-" + Game::Util::Coin::CurrencyToString(spentOnFirstTwo));
        }
        // Twenty presses in a second: three frames each.
        for (int frame = 0; frame < 3; ++frame) {
            // Prices move and fade between presses, so overlaps are looked for after every single
            // frame and not only when a price appears.
            game.Run(1, kDt);
            const json shown = Interface();
            std::vector<host::ScreenRect> prices;
            for (const json& n : shown["Notices"])
                if (n["Path"] == "UI/ShopNotices/PriceFloat") prices.push_back(rectOf(n));
            // Counts sightings, not purchases: a price that floats for ten frames adds ten.
            pricesSeen += static_cast<int>(prices.size());
            std::vector<std::pair<std::string, host::ScreenRect>> shownLabels;
            // Gathered again each frame, because purchases change the rows' texts and a refusal
            // may come or go.
            labels(Hud(), shownLabels);
            for (size_t i = 0; i < prices.size(); ++i) {
                EXPECT_GE(prices[i].left, 0.f);
                EXPECT_LE(prices[i].right, 540.f);
                // Starting at i + 1 compares each pair once and never a price with itself.
                for (size_t j = i + 1; j < prices.size(); ++j)
                    EXPECT_FALSE(prices[i].Overlaps(prices[j])) << "two prices at press " << press;
                for (const auto& [name, r] : shownLabels)
                    EXPECT_FALSE(prices[i].Overlaps(r)) << "a price over " << name << " at press " << press;
            }
        }
    }
    // Twenty presses of three frames make 60 looks at the screen, so this asks for one price per
    // frame on average.
    EXPECT_GE(pricesSeen, 60) << "a price floats all along";
}

TEST_F(HudFeedbackTest, ARefusalShowsBesideItsRowHidingNoneOfItNorThePanelsTitleOrSwitch) {
    struct Case {
        const char* row;
        std::function<host::GameObject&()> pick;
        const char* panel;
    };
    // The rows are given as functions so that each is looked up only when its case runs, after its
    // panel has been opened.
    const Case cases[] = {
        {"the first stat row", [&]() -> host::GameObject& { return StatRow(StatType::AttackLevel).Object(); },
         "StatPanel"},
        {"a middle stat row",
         [&]() -> host::GameObject& { return StatRow(StatType::FireDelayLevel).Object(); }, "StatPanel"},
        {"the last stat row",
         [&]() -> host::GameObject& { return StatRow(StatType::CriticalDamageLevel).Object(); }, "StatPanel"},
        {"the first perk row", [&]() -> host::GameObject& { return PerkRow(0).Object(); }, "PerkPanel"},
        {"a locked perk row", [&]() -> host::GameObject& { return PerkRow(7).Object(); }, "PerkPanel"},
    };
    // With nothing to spend every press is refused, which is what brings the notice up.
    Vars().Coin = 0;
    Vars().Gem = 0;
    for (const Case& c : cases) {
        // The shop's button also closes an open shop, so it is pressed only when the panel is not
        // showing yet.
        if (!Hud().Find(c.panel)->ActiveSelf())
            Click(std::string(c.panel) == "StatPanel" ? "StatShopButton" : "PerkShopButton");
        game.Run(1);
        host::GameObject& row = c.pick();
        host::UIButton& buy = *row.Find("BuyButton")->GetComponent<host::UIButton>();
        Tap(buy);
        const json notice = NoticeAt(Interface(), "UI/ShopNotices/CannotBuy");
        ASSERT_FALSE(notice.is_null()) << c.row;
        const json& r = notice["Rect"];
        const host::ScreenRect bar{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(),
                                   r[3].get<float>()};
        // The row's extent is taken from its back picture, whose scale is its size on the screen.
        const host::ScreenRect rowRect = [&] {
            const host::GameObject& back = *row.Find("Back");
            const host::Vec3 p = back.Position(), sc = back.LossyScale();
            return host::ScreenRect::Around({p.x, p.y}, sc.x, sc.y);
        }();
        EXPECT_FALSE(bar.Overlaps(rowRect)) << c.row;
        // The bar may sit above or below the row, so the smaller of the two gaps counts: a bar
        // whose bottom is at 304 over a row whose top is at 300 is 4 away. Two overlapping edges
        // could be as close, which the check before this one rules out.
        EXPECT_LT(std::min(std::fabs(bar.bottom - rowRect.top), std::fabs(rowRect.bottom - bar.top)), 8.f)
            << c.row << ": right beside it";
        EXPECT_GE(bar.left, 0.f) << c.row;
        EXPECT_LE(bar.right, 540.f) << c.row;
        for (const char* fixed :
             {"Title", "BuyMode/X1/Caption", "BuyMode/X10/Caption", "BuyMode/Max/Caption"}) {
            const std::string path = std::string(c.panel) + "/" + fixed;
            EXPECT_FALSE(bar.Overlaps(Rect(path, Hud().Find(path)->GetComponent<host::UILabel>()->Box())))
                << c.row << " covers " << fixed;
        }
    }
}

TEST_F(HudFeedbackTest, TheHintPointsAtStatsInTheFirstWaveUntilTheFirstPurchaseAndNeverComesBack) {
    ASSERT_EQ(Vars().WaveNum, 0);
    const std::string hint = "UI/StatShopButton/Hint/Text";
    EXPECT_TRUE(Interface()["Labels"].contains(hint));
    EXPECT_EQ(Interface()["Images"]["UI/StatShopButton/Hint/Arrow"], "ui/hint_arrow");
    // Above the button it names, pointing down at it.
    const host::GameObject* arrow = Hud().Find("StatShopButton/Hint/Arrow");
    const host::GameObject* button = Hud().Find("StatShopButton");
    // Only the arrow's place is checked: centred on the button to within one unit, and higher than
    // it.
    EXPECT_NEAR(arrow->Position().x, button->Position().x, 1.f);
    EXPECT_GT(arrow->Position().y, button->Position().y);

    Click("StatShopButton");
    game.Run(1);
    EXPECT_FALSE(Interface()["Labels"].contains(hint)) << "not over an open shop";
    // The second press closes the shop, and the hint has to return, as nothing has been bought.
    Click("StatShopButton");
    game.Run(1);
    EXPECT_TRUE(Interface()["Labels"].contains(hint));
    // Nor under any other panel, whose edges it would peek out of.
    for (const auto& [open, close] : {std::pair{"StatisticsButton", "Statistics/Close"},
                                      std::pair{"SettingButton", "Settings/Close"}}) {
        Click(open);
        game.Run(1);
        EXPECT_FALSE(Interface()["Labels"].contains(hint)) << "under the panel " << open << " opens";
        Click(close);
        game.Run(1);
        EXPECT_TRUE(Interface()["Labels"].contains(hint)) << "after " << close;
    }

    // Not in a later wave either, even with nothing bought yet.
    GetReference::EnemyManager()->PlayWave(1);
    game.Run(1);
    EXPECT_FALSE(Interface()["Labels"].contains(hint));
    // Going back to the first wave must bring the hint back. Otherwise its absence after the
    // purchase below could be put down to the change of wave.
    GetReference::EnemyManager()->PlayWave(0);
    game.Run(1);
    ASSERT_TRUE(Interface()["Labels"].contains(hint));

    Vars().Coin = 1000;
    // Bought by a direct call with every panel shut, so an open shop cannot be what hides the hint
    // afterwards.
    ASSERT_EQ(Game::OutGame::ShopPurchase::BuyStat(StatType::FireDelayLevel, nullptr),
              Game::OutGame::PurchaseResult::Bought);
    game.Run(1);
    EXPECT_FALSE(Interface()["Labels"].contains(hint));

    // The next start reads the bought level from the save: no hint, first wave or not.
    Start();
    // The game is in its first wave again, so the level read from the save is the only thing left
    // here that can keep the hint away.
    ASSERT_EQ(Vars().WaveNum, 0);
    game.Run(1);
    EXPECT_FALSE(Interface()["Labels"].contains(hint));
}

TEST_F(HudFeedbackTest, TheTimerTellsTheWholeSecondsLeft) {
    // The arguments are the limit and the time gone by, and what is left is rounded up: 60 - 0.5 =
    // 59.5 reads "60s", and 59 is reached only after a full second. Past the limit it stays at
    // "0s", and a limit of 0 gives no text.
    EXPECT_EQ(Game::OutGame::UI::TimeIndicator::SecondsLeftText(60.f, 0.f), "60s");
    EXPECT_EQ(Game::OutGame::UI::TimeIndicator::SecondsLeftText(60.f, 0.5f), "60s");
    EXPECT_EQ(Game::OutGame::UI::TimeIndicator::SecondsLeftText(60.f, 1.f), "59s");
    EXPECT_EQ(Game::OutGame::UI::TimeIndicator::SecondsLeftText(60.f, 61.f), "0s");
    EXPECT_EQ(Game::OutGame::UI::TimeIndicator::SecondsLeftText(0.f, 1.f), "");
    GetReference::EnemyManager()->PlayWave(2);
    const float limit = GetReference::EnemyManager()->MaxTime();
    // The extra 0.2 s keeps the reading off the edge between two seconds. With a limit of 60, 49.8
    // are left and shown as "50s", which is the limit less 10.
    Seconds(10.2f);
    EXPECT_EQ(Text("WaveTimer/SecondsLeft"), std::to_string(static_cast<int>(limit) - 10) + "s");
}

TEST_F(HudFeedbackTest, EachCounterHasItsIconBesideItsNumberWhateverItsLength) {
    const json shown = Interface();
    EXPECT_EQ(shown["Images"]["UI/Coin/Icon"], "ui/icon_coin");
    EXPECT_EQ(shown["Images"]["UI/Gem/Icon"], "ui/icon_gem");
    // The number is drawn within its label's box: the icon lies outside it,
    // at the counter's outer side, and on the screen.
    auto rect = [](const host::GameObject& o, host::Vec2 size) {
        const host::Vec3 p = o.Position(), s = o.LossyScale();
        return host::ScreenRect::Around({p.x, p.y}, size.x * s.x, size.y * s.y);
    };
    // One, five and nine digits; the largest still fits the int that holds the gems.
    for (double amount : {5.0, 12345.0, 123456789.0}) {
        Vars().Coin = amount;
        Vars().Gem = static_cast<int>(amount);
        // The amounts were written directly, so adding nothing sends them through the counters'
        // own calls without changing them.
        Game::Util::Coin::AddCoin(0);
        Game::Util::Gem::AddGem(0);
        game.Run(1);
        for (const char* counter : {"Coin", "Gem"}) {
            const host::GameObject& label = *Hud().Find(counter);
            const host::GameObject& icon = *Hud().Find(std::string(counter) + "/Icon");
            const host::ScreenRect number = rect(label, label.GetComponent<host::UILabel>()->Box());
            const host::ScreenRect picture = rect(icon, {1.f, 1.f});
            // The label's whole box is tested and not the drawn digits, so the result does not
            // depend on how wide a number turns out.
            EXPECT_FALSE(picture.Overlaps(number)) << counter << " " << amount;
            EXPECT_GE(picture.left, 0.f) << counter;
            EXPECT_LE(picture.right, 540.f) << counter;
            EXPECT_NEAR(picture.Centre().y, number.Centre().y, 4.f) << counter;
        }
    }
    // Both counters are checked for having their icon on the side away from the number, which is
    // the left for one and the right for the other.
    EXPECT_LT(Hud().Find("Coin/Icon")->Position().x, Hud().Find("Coin")->Position().x) << "left of the coins";
    EXPECT_GT(Hud().Find("Gem/Icon")->Position().x, Hud().Find("Gem")->Position().x) << "right of the gems";
}

TEST_F(HudFeedbackTest, TheCountAtTheLineSaysWhatItCountsRightUnderTheCount) {
    EXPECT_EQ(Interface()["Labels"]["UI/EnemyCount/Caption"], "AT THE LINE");
    const host::ScreenRect count =
        Rect("EnemyCount", Hud().Find("EnemyCount")->GetComponent<host::UILabel>()->Box());
    const host::ScreenRect caption =
        Rect("EnemyCount/Caption", Hud().Find("EnemyCount/Caption")->GetComponent<host::UILabel>()->Box());
    // With the next check this allows a gap from 0 to just under 10: if the count ends at 900, the
    // caption's top lies above 890 and no higher than 900.
    EXPECT_LE(caption.top, count.bottom);
    EXPECT_GT(caption.top, count.bottom - 10.f) << "close under it";
    EXPECT_NEAR(caption.Centre().x, count.Centre().x, 1.f);
    // Still on the top strip's back, not over the battlefield.
    const host::ScreenRect strip = Rect("TopBar", {1.f, 1.f});
    EXPECT_GE(caption.bottom, strip.bottom);
}

TEST_F(HudFeedbackTest, TheBossAndClearBannersAreShownBigForAboutTwoSeconds) {
    GetReference::EnemyManager()->PlayWave(9);  // a boss wave
    json badges = Interface()["Badges"];
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0]["Name"], "BossAppear");
    EXPECT_GE(badges[0]["Scale"].get<float>(), 1.5f);
    // The banner has to be there at 1.8 s and gone at 2.2 s, which pins "about two seconds"
    // without naming an exact life.
    Seconds(1.8f);
    EXPECT_EQ(Interface()["Badges"].size(), 1u) << "still up after more than a second";
    Seconds(0.4f);
    EXPECT_TRUE(Interface()["Badges"].empty());

    // The 2.2 s already run since PlayWave are taken off, so the wave's clock ends 0.1 s past its
    // limit: for a limit of 60 this runs 57.9 s.
    Seconds(GetReference::EnemyManager()->MaxTime() - 2.2f + 0.1f);  // past the limit: cleared
    badges = Interface()["Badges"];
    ASSERT_EQ(badges.size(), 1u);
    EXPECT_EQ(badges[0]["Name"], "WaveFinale");
    // The clear came up to 0.1 s before the badges were read, so this banner is seen at slightly
    // over 1.8 s and must be gone by about 2.3 s.
    Seconds(1.8f);
    EXPECT_EQ(Interface()["Badges"].size(), 1u);
    Seconds(0.4f);
    EXPECT_TRUE(Interface()["Badges"].empty());
}

}  // namespace
