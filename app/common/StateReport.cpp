/*
 * Turns the running game into text: an indented JSON report, a status line and a closing summary.
 * Each call looks the managers up anew through GetReference and keeps nothing between calls, so
 * the text shows the moment of the call. A manager that is absent yields zero, empty or default
 * values instead of an error. StateReportJson gathers the game values itself and leaves the screen
 * to Interface, which sends several recursive walks down the UI manager's object tree, each
 * filling its own JSON container. WriteStateReport passes the finished text to the file layer.
 */
#include "app/common/StateReport.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/Core/GameManager.h"
#include "game/Data/Enums.h"
#include "game/Data/StatRegistry.h"
#include "game/Ingame/Effect/EffectManager.h"
#include "game/Ingame/Effect/SpawnVFX.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/Ingame/Gun/GunBase.h"
#include "game/Ingame/Perk/PerkManager.h"
#include "game/Ingame/Player/EnemyChecker.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/Ingame/Player/PlayerStat.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/Settings/SettingsStore.h"
#include "game/OutGame/Statistics/StatisticsKeeper.h"
#include "game/OutGame/UI/CannotBuyPanel.h"
#include "game/OutGame/UI/HPInidicator.h"
#include "game/OutGame/UI/HudFeedback.h"
#include "game/OutGame/UI/HudNotice.h"
#include "game/OutGame/UI/PerkPanel.h"
#include "game/OutGame/UI/PerkUpgradeElement.h"
#include "game/OutGame/UI/ShopPanelElement.h"
#include "game/OutGame/UI/StatPanel.h"
#include "game/OutGame/UI/UIManager.h"
#include "host/draw/CameraView.h"
#include "host/draw/ChartRenderer.h"
#include "host/scene/Scene.h"
#include "host/ui/UIAnchor.h"
#include "host/ui/UIImage.h"
#include "host/ui/UILabel.h"
#include "host/ui/UIPanel.h"
#include "host/ui/UISlider.h"
#include "game/Util/GetReference.h"
#include "host/system/Files.h"
#include "host/system/NumberText.h"

namespace app {

using Game::Util::GetReference;

namespace {

// Counts by walking the enemy list, because the list can hold empty entries and its size could be
// too high: three entries with one empty give 2. Both the report and the status line use this
// count.
size_t LiveEnemies() {
    auto* enemies = GetReference::EnemyManager();
    size_t alive = 0;
    if (enemies)
        for (auto& e : enemies->EnemyList())
            if (e) ++alive;
    return alive;
}

// The perk panel's two lists, in its order, each perk with its level.
nlohmann::ordered_json PerkList(const std::vector<Game::Data::PerkType>& types) {
    // Without the variables each perk is still listed, at level 0, so the length and order of the
    // list depend on the given types alone.
    auto* vars = GetReference::OutGameVariables();
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto t : types)
        list.push_back({{"Perk", Game::Data::NameOf(t)}, {"Level", vars ? vars->FindLevelOfPerk(t) : 0}});
    return list;
}

// Copies the option fields under their own names, spelling included; readers of the report look
// the keys up by these exact strings, so a renamed key breaks them.
nlohmann::ordered_json Options(const Game::Ingame::Gun::BulletOption& o) {
    return {{"IsRicochet", o.IsRicochet},
            {"AllowPenetrate", o.AllowPenetrate},
            {"AllowRecochet", o.AllowRecochet},
            {"AllowCriticalForFirstBullet", o.AllowCriticalForFirstBullet},
            {"AllowStun", o.AllowStun},
            {"KnockBackDistance", o.KnockBackDistance},
            {"InstantKillChanceForRichochet", o.InstantKillChanceForRichochet},
            {"RicochetCount", o.RicochetCount},
            {"MaxRicochetCount", o.MaxRicochetCount},
            {"PenetrateCount", o.PenetrateCount},
            {"StunChance", o.StunChance},
            {"BleedingDamageRatio", o.BleedingDamageRatio}};
}

// Lets a row lack any of its labels: a null label becomes an empty string, and the key stays in
// the report.
std::string Text(const host::UILabel* label) { return label ? label->Text() : ""; }

// What a player reads on one shop row, shown or not.
nlohmann::ordered_json Row(const Game::OutGame::UI::ShopPanelElement& row, bool perk) {
    // The perk flag must match the panel the row came from, since it decides which of the two type
    // getters is asked and whether the lock keys are added.
    nlohmann::ordered_json r;
    if (perk)
        r["Type"] = Game::Data::NameOf(row.PerkTypeOf());
    else
        r["Type"] = Game::Data::NameOf(row.StatTypeOf());
    r["Name"] = Text(row.NameLabel());
    r["Level"] = Text(row.LevelLabel());
    r["MaxLevel"] = Text(row.MaxLevelLabel());
    r["Cost"] = Text(row.CostLabel());
    // The button is reported by the name of its sprite, which tells the states of the button apart
    // as far as they use different pictures.
    r["Button"] = row.ButtonImage() ? row.ButtonImage()->Sprite() : "";
    if (perk) {
        // The cast gives null for a row that is not a PerkUpgradeElement. The overlay is then null
        // too, so Locked is false and LockedText empty. The later use of p relies on this: a
        // non-null overlay implies a non-null p.
        const auto* p = dynamic_cast<const Game::OutGame::UI::PerkUpgradeElement*>(&row);
        const host::GameObject* overlay = p ? p->LockedOverlay() : nullptr;
        // Lock state is read from the overlay on the screen, not from the perk rules; the perk
        // manager's own view is in UnlockedPerks and LockedPerks.
        r["Locked"] = overlay && overlay->ActiveInHierarchy();
        r["LockedText"] = overlay && overlay->ActiveInHierarchy() ? Text(p->LockedTextLabel()) : "";
    }
    return r;
}

// A template because the stat panel and the perk panel are separate types; all it needs is an
// Elements() list whose entries have Get(). Empty references and rows whose object is destroyed
// are left out, and a null panel gives an empty array.
template <class Panel>
nlohmann::ordered_json Rows(const Panel* panel, bool perk) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    if (panel)
        for (const auto& ref : panel->Elements())
            if (const auto* row = ref.Get(); row && !row->Object().IsDestroyed()) rows.push_back(Row(*row, perk));
    return rows;
}

// The shown panels and labels under the interface's root, by object path;
// the shop rows are told apart, row by row.
void Walk(const host::GameObject& object, const std::string& path, nlohmann::ordered_json& panels,
          nlohmann::ordered_json& labels) {
    // An inactive or destroyed object ends its whole branch, so nothing below it is visited.
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    // Stops at a shop row so that its labels don't appear twice: Rows reports them under StatShop
    // and PerkShop.
    if (object.GetComponent<Game::OutGame::UI::ShopPanelElement>()) return;
    if (object.GetComponent<host::UIPanel>()) panels.push_back(path);
    // Labels are keyed by path, so of two siblings with the same name the later one's text
    // replaces the earlier one's. Panels go into an array, where both paths stay.
    if (const auto* label = object.GetComponent<host::UILabel>()) labels[path] = label->Text();
    // The path grows by one name a level: a child "Shop" of a root "Canvas" is "Canvas/Shop".
    // Children are visited in index order, which fixes the order of the output.
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (const host::GameObject* child = object.Child(i)) Walk(*child, path + "/" + child->Name(), panels, labels);
}

// Every shown panel that scrolls: how far it is moved and how far it can
// go, in logical pixels (both 0 while it fits its place).
void Scrolls(const host::GameObject& object, const std::string& path, nlohmann::ordered_json& out) {
    // Unlike Walk, this goes on into shop rows; only inactive or destroyed objects end a branch.
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    if (const auto* a = object.GetComponent<host::UIAnchor>(); a && a->Scrolling())
        out[path] = {{"Offset", a->ScrollOffset()}, {"Range", a->ScrollRange()}};
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (const host::GameObject* child = object.Child(i)) Scrolls(*child, path + "/" + child->Name(), out);
}

// The display's passing notices (banners, pop-ups, floating prices, row
// flashes, refusals) while they show, rows included: each with the text it
// shows, the seconds it has left and what it covers on the screen.
void Notices(const host::GameObject& object, const std::string& path, nlohmann::ordered_json& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    // A negative value means no notice on this object. The two checks below replace it when they
    // find one, and the later check wins if an object has both components.
    float left = -1.f;
    if (const auto* n = object.GetComponent<Game::OutGame::UI::HudNotice>(); n && n->Showing()) left = n->TimeLeft();
    // The refusal panel has no Showing() test here; its time left decides. With a life time of 2 s
    // and 2.5 s passed, left is -0.5 and the panel is omitted, while exactly 0 is still reported.
    if (const auto* p = object.GetComponent<Game::OutGame::UI::CannotBuyPanel>()) left = p->LifeTime() - p->Time();
    if (left >= 0.f) {
        const auto* label = object.GetComponentInChildren<host::UILabel>();
        const host::ScreenRect r = Game::OutGame::UI::HudFeedback::Covers(object);
        // The four plain numbers of Rect become a JSON array in the order left, bottom, right,
        // top; the outer pairs, each starting with a string, become an object.
        out.push_back({{"Path", path},
                       {"Text", label ? label->Text() : ""},
                       {"TimeLeft", left},
                       {"Rect", {r.left, r.bottom, r.right, r.top}}});
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (const host::GameObject* child = object.Child(i)) Notices(*child, path + "/" + child->Name(), out);
}

// The pictures shown outside the shop rows and the enemies' health bars
// (icons, the timer bar, backs), by object path.
void Images(const host::GameObject& object, const std::string& path, nlohmann::ordered_json& out) {
    // The checks run before anything is recorded, so a shop row or health bar adds neither its own
    // picture nor those of its children.
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    if (object.GetComponent<Game::OutGame::UI::ShopPanelElement>()) return;
    if (object.GetComponent<Game::OutGame::UI::HPInidicator>()) return;
    if (const auto* image = object.GetComponent<host::UIImage>()) out[path] = image->Sprite();
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (const host::GameObject* child = object.Child(i)) Images(*child, path + "/" + child->Name(), out);
}

// The charts and sliders shown (the statistics panel's charts, the settings'
// volumes), by object path: a chart's points as it holds them, with its
// axes; a slider's value from 0 to 1.
void Charts(const host::GameObject& object, const std::string& path, nlohmann::ordered_json& charts,
            nlohmann::ordered_json& sliders) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    if (object.GetComponent<Game::OutGame::UI::ShopPanelElement>()) return;
    if (object.GetComponent<Game::OutGame::UI::HPInidicator>()) return;
    if (const auto* chart = object.GetComponent<host::ChartRenderer>()) {
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        // Two numbers in braces are pushed as one array, so each point is [x, y].
        for (const host::Vec2& p : chart->Points()) points.push_back({p.x, p.y});
        charts[path] = {{"Points", points}, {"XFrom", chart->XFrom()}, {"XTo", chart->XTo()}, {"YTop", chart->YTop()}};
    }
    if (const auto* slider = object.GetComponent<host::UISlider>()) sliders[path] = slider->Value();
    for (size_t i = 0; i < object.ChildCount(); ++i)
        if (const host::GameObject* child = object.Child(i))
            Charts(*child, path + "/" + child->Name(), charts, sliders);
}

// The boss-arrival and wave-end banners of the battlefield while shown.
nlohmann::ordered_json Badges() {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    const auto* effects = GetReference::EffectManager();
    if (!effects) return out;
    // The boss badge comes first, then the finale badge; a null pointer means there is no such
    // badge and adds no entry.
    for (const host::GameObject* badge : {effects->BossBadge(), effects->FinaleBadge()}) {
        if (!badge) continue;
        const auto* vfx = badge->GetComponent<Game::Ingame::Effect::SpawnVFX>();
        // Time left is held at 0 or above: with a life time of 3 s and 3.2 s passed it is 0, not
        // -0.2. A badge without the effect component also reports 0.
        out.push_back({{"Name", badge->Name()},
                       {"TimeLeft", vfx ? std::max(0.f, vfx->MaxLifeTime() - vfx->CurrTime()) : 0.f},
                       {"Scale", badge->LossyScale().x}});
    }
    return out;
}

// Without a UI manager the result is an empty object, so a reader must not count on Panels or any
// other key being there.
nlohmann::ordered_json Interface() {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    auto* ui = GetReference::UIManager();
    if (!ui) return j;
    nlohmann::ordered_json panels = nlohmann::ordered_json::array();
    nlohmann::ordered_json labels = nlohmann::ordered_json::object();
    const host::GameObject& root = ui->Object();
    // Each walk starts with the root's own name as its path, so the same object has the same path
    // in Panels, Labels, Scroll, Notices, Images, Charts and Sliders.
    Walk(root, root.Name(), panels, labels);
    j["Panels"] = panels;
    nlohmann::ordered_json scroll = nlohmann::ordered_json::object();
    Scrolls(root, root.Name(), scroll);
    j["Scroll"] = scroll;
    // The Camera key exists only while the UI manager has a main camera; it is not filled with
    // zeros otherwise.
    if (const host::CameraView* camera = ui->MainCamera()) {
        const host::Vec3 p = camera->Position();
        j["Camera"] = {p.x, p.y, p.z};
    }
    j["Labels"] = labels;
    j["StatShop"] = Rows(ui->GetStatPanel(), false);
    j["PerkShop"] = Rows(ui->GetPerkPanel(), true);
    nlohmann::ordered_json notices = nlohmann::ordered_json::array();
    Notices(root, root.Name(), notices);
    j["Notices"] = notices;
    nlohmann::ordered_json images = nlohmann::ordered_json::object();
    Images(root, root.Name(), images);
    j["Images"] = images;
    j["Badges"] = Badges();
    nlohmann::ordered_json charts = nlohmann::ordered_json::object();
    nlohmann::ordered_json sliders = nlohmann::ordered_json::object();
    Charts(root, root.Name(), charts, sliders);
    j["Charts"] = charts;
    j["Sliders"] = sliders;
    return j;
}

}  // namespace

std::string StateReportJson() {
    // The ordered type keeps keys in the order they are first assigned, so moving an assignment
    // below moves its key in the output.
    nlohmann::ordered_json j;
    auto* vars = GetReference::OutGameVariables();
    auto* enemies = GetReference::EnemyManager();
    auto* player = GetReference::PlayerManager();
    j["Coin"] = vars ? vars->Coin : 0.0;
    j["Gem"] = vars ? vars->Gem : 0;
    j["WaveNum"] = vars ? vars->WaveNum : 0;
    j["ClearedWave"] = vars ? vars->ClearedWave : 0;
    // Comes from the enemy manager, whereas WaveNum and ClearedWave come from the variables, so
    // either source may be absent and read 0 without the other.
    j["CurrentWave"] = enemies ? enemies->CurrentWave() : 0;
    j["WaveTime"] = enemies ? enemies->CurrTime() : 0.f;
    nlohmann::ordered_json stats = nlohmann::ordered_json::object();
    // Goes through the registry, so every registered stat is listed whatever its level; PerkLevels
    // below holds only the perks found in CurrentPerks, without None.
    for (const auto& kind : Game::Data::StatRegistry::All())
        stats[std::string(kind.name)] = GetReference::GetPlayerLevelOf(kind.type);
    j["StatLevels"] = stats;
    nlohmann::ordered_json perks = nlohmann::ordered_json::object();
    if (vars)
        for (auto& [type, level] : vars->CurrentPerks)
            if (type != Game::Data::PerkType::None) perks[Game::Data::NameOf(type)] = level;
    j["PerkLevels"] = perks;
    auto* perkManager = GetReference::PerkManager();
    j["UnlockedPerks"] = perkManager ? PerkList(perkManager->DisplayPerkList()) : nlohmann::ordered_json::array();
    j["LockedPerks"] = perkManager ? PerkList(perkManager->LockedPerkList()) : nlohmann::ordered_json::array();
    // The values the fight reads, after every level and perk is applied.
    nlohmann::ordered_json live = nlohmann::ordered_json::object();
    // Without player stats the object stays empty rather than holding zeros, which could be taken
    // for real values.
    if (const auto* s = GetReference::PStat()) {
        live["AttackDamage"] = s->AttackDamage;
        live["AttackRange"] = s->AttackRange;
        live["FireDelay"] = s->FireDelay;
        live["CriticalChance"] = s->CriticalChance;
        live["CriticalDamageMultiplier"] = s->CriticalDamageMultiplier;
    }
    j["Stats"] = live;
    auto* gun = GetReference::Gun();
    j["Gun"] = gun ? Game::Data::NameOf(gun->Type()) : "";
    j["BulletOptions"] = gun ? Options(gun->Option()) : nlohmann::ordered_json::object();
    j["Kills"] = enemies ? enemies->Kills() : 0;
    j["KilledAtWaveClear"] = enemies ? enemies->ClearedOnWaveEnd() : 0;
    j["LiveEnemies"] = LiveEnemies();
    // The checker hangs on the player manager, so either can be missing; both cases give a count
    // of 0.
    auto* checker = player ? player->Checker() : nullptr;
    j["DefenceLineCount"] = checker ? checker->EnemyCount() : 0;
    auto* settings = GetReference::Settings();
    // The text from ToJson is parsed again so that it nests as an object instead of one quoted
    // string. Without a store, default-built settings supply the value. parse throws on malformed
    // text, and nothing here catches it.
    j["Settings"] = nlohmann::ordered_json::parse(settings ? settings->Current().ToJson() : Game::OutGame::GameSettings{}.ToJson());
    auto* statistics = GetReference::Statistics();
    j["Statistics"] =
        nlohmann::ordered_json::parse(statistics ? statistics->Current().ToJson() : Game::OutGame::GameStatistics{}.ToJson());
    j["Interface"] = Interface();
    // Two spaces of indent and a closing newline. dump writes a non-finite number as null and
    // throws on strings that are not valid UTF-8, so label texts and names must be UTF-8.
    return j.dump(2) + "\n";
}

std::string StatusLine() {
    auto* vars = GetReference::OutGameVariables();
    auto* enemies = GetReference::EnemyManager();
    auto* player = GetReference::PlayerManager();
    auto* checker = player ? player->Checker() : nullptr;
    size_t alive = LiveEnemies();
    char buf[200];
    // snprintf cuts a line that outgrows the buffer and still ends it with a zero. The clock is
    // padded to five characters, 7.5 giving "  7.5", so the columns hold still; coins are rounded
    // to whole numbers. The 50 is fixed text in the format, not read from the game.
    std::snprintf(buf, sizeof buf, "wave %d  clock %5.1f/%.0f s  coins %.0f  gems %d  enemies %zu  at line %d/50",
                  enemies ? enemies->CurrentWave() : 0, enemies ? enemies->CurrTime() : 0.f,
                  enemies ? enemies->MaxTime() : 0.f, vars ? vars->Coin : 0.0, vars ? vars->Gem : 0, alive,
                  checker ? checker->EnemyCount() : 0);
    return buf;
}

std::string SummaryLine(double gameSeconds) {
    auto* vars = GetReference::OutGameVariables();
    auto* enemies = GetReference::EnemyManager();
    // Coins in full, the shortest text that reads back as the same amount.
    const std::string coins = vars ? host::NumberText::Shortest(vars->Coin) : "0";
    char buf[240];
    // The coins string is a named local, so the pointer from c_str() stays valid during the call.
    // Kills are cast because %llu takes exactly an unsigned long long.
    std::snprintf(buf, sizeof buf, "game time %.1f s  wave %d  coins %s  gems %d  kills %llu", gameSeconds,
                  enemies ? enemies->CurrentWave() : 0, coins.c_str(), vars ? vars->Gem : 0,
                  static_cast<unsigned long long>(enemies ? enemies->Kills() : 0));
    return buf;
}

// The whole report is built before the write begins; the result and the error text are those of
// WriteAtomic.
bool WriteStateReport(const std::string& path, std::string& error) {
    return host::Files::WriteAtomic(path, StateReportJson(), error);
}

}  // namespace app
