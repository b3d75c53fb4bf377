// The shipped enemies' health bars: each template places its bar just above
// the body its sprite draws and about as wide, bosses get wider bars, and
// a bar's authored place or size out of range stops the load.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "game/Core/DataManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/OutGame/UI/HPInidicator.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/content/WindowContent.h"
#include "host/draw/Camera.h"
#include "host/draw/SpriteRenderer.h"
#include "host/scene/Scene.h"
#include "tests/support/FightHelpers.h"
#include "tests/support/TestGame.h"

namespace {

using Game::Data::EnemyType;
using Game::Ingame::Enemy::EnemyBase;
using Game::Util::GetReference;

// Width and height of a PNG, from its header.
bool PngSize(const std::string& path, int& w, int& h) {
    // The first 24 bytes of a PNG are enough: an 8-byte signature, the first chunk's length and
    // type, then the width at byte 16 and the height at byte 20.
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24];
    // A missing or too short file ends here with false, and w and h keep what the caller put in
    // them.
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    // PNG stores its numbers with the highest byte first, so the bytes 0, 0, 1, 44 make 256 + 44 =
    // 300.
    auto be = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    w = be(16);
    h = be(20);
    return true;
}

// Measures each enemy's picture from its file and compares the authored bar with it, so new art or
// a changed scale fails here until the template's bar fits again.
TEST(ShippedHealthBars, EachSitsJustAboveItsEnemysSpriteAboutAsWideAndBossesGetWiderOnes) {
    testing_support::TestGame game;
    testing_support::QuietWaves(game);
    ASSERT_TRUE(game.Load());
    game.Run(1);
    host::WindowContent window;
    std::vector<std::string> errors;
    // Loaded apart from the game because the window's content names the art folder and says how
    // many art pixels make a unit.
    ASSERT_TRUE(host::WindowContent::Load(game.ContentDir().string(), window, errors));
    const float pixelsPerUnit = game.Scene().Service<host::Camera>().PixelsPerUnit();
    auto* ui = GetReference::UIManager();

    // Start values beyond any real width, so the first enemy and the first boss replace them.
    float widestEnemy = 0.f, narrowestBoss = 1e9f;
    // Counts through the enum, so it relies on the types from Enemy1 to Boss10 having consecutive
    // numbers, with the ordinary enemies before the bosses.
    for (int t = static_cast<int>(EnemyType::Enemy1); t <= static_cast<int>(EnemyType::Boss10); ++t) {
        const auto type = static_cast<EnemyType>(t);
        EnemyBase& enemy = testing_support::SpawnAt(game.Scene(), type, {0.f, 0.f, 0.f});
        const std::string name = enemy.Object().Name();
        auto* sprite = enemy.Object().GetComponent<host::SpriteRenderer>();
        ASSERT_NE(sprite, nullptr) << name;
        int artW = 0, artH = 0;
        ASSERT_TRUE(PngSize((game.ContentDir() / window.artFolder / sprite->Sprite()).string(), artW, artH)) << name;
        // The sprite's size on the portrait screen, in the bar's units.
        const float drawn = pixelsPerUnit * enemy.Object().LossyScale().x / window.artPixelsPerUnit;
        // With 50 screen pixels and 100 art pixels to the unit and an enemy scaled by 2, one art
        // pixel is drawn one pixel wide, so a picture of 128 x 128 gives a width of 128 and a half
        // height of 64.
        const float width = static_cast<float>(artW) * drawn, halfHeight = static_cast<float>(artH) * drawn / 2.f;

        const host::Vec2 size = enemy.HPBarSize;
        ASSERT_GT(size.x, 0.f) << name << " authors its bar's size";
        Game::OutGame::UI::HPInidicator* bar = ui->EnemyHPIndicator(enemy);
        ASSERT_NE(bar, nullptr) << name;
        const host::Vec3 drawnBar = bar->Object().LossyScale();
        // The bar reaches its size by scaling: a bar authored 60 wide needs a scale of 0.5 to be
        // drawn 30 wide.
        EXPECT_NEAR(drawnBar.x * bar->AuthoredSize().x, size.x, 1e-3f) << name;
        EXPECT_NEAR(drawnBar.y * bar->AuthoredSize().y, size.y, 1e-3f) << name;
        // Art keeps a margin around the body: the body's top lies within the
        // upper part of the picture, and the bar just over it, not far above.
        const float barBottom = static_cast<float>(enemy.HPIndicatorUpDown) - size.y / 2.f;
        // The authored place is the bar's centre, so half its height is taken off first. With a
        // half height of 64, a bar 8 high placed at 60 has its bottom at 56, between the limits of
        // 38.4 and 76.8.
        EXPECT_GE(barBottom, 0.6f * halfHeight) << name;
        EXPECT_LE(barBottom, 1.2f * halfHeight) << name;
        EXPECT_GE(size.x, 0.6f * width) << name;
        EXPECT_LE(size.x, 1.1f * width) << name;
        // Whatever follows Enemy5 in the enum counts as a boss.
        if (t <= static_cast<int>(EnemyType::Enemy5)) widestEnemy = std::max(widestEnemy, size.x);
        else narrowestBoss = std::min(narrowestBoss, size.x);
    }
    EXPECT_GT(narrowestBoss, 2.f * widestEnemy) << "a boss's bar tells it from the crowd";
}

TEST(ShippedHealthBars, APlaceOrSizeOutOfRangeStopsTheLoadNamingTheTemplateAndField) {
    struct Case {
        const char* field;
        nlohmann::json value;
    };
    // One bad value to a case: a place too high or too low, a width of zero, a list lacking its
    // second number, a height too great and a width too great.
    const std::vector<Case> cases = {
        {"HPIndicatorUpDown", 1000}, {"HPIndicatorUpDown", -401}, {"HPBarSize", {0, 5}},
        {"HPBarSize", {30}},         {"HPBarSize", {30, 41}},     {"HPBarSize", {401, 5}},
    };
    for (const Case& c : cases) {
        testing_support::TestGame game;
        // Edited before the load, in the template's first component, which is the BasicEnemy the
        // message has to name.
        game.Edit("templates/enemies/Enemy3.json", [&](nlohmann::json& j) { j["components"][0][c.field] = c.value; });
        // A session of its own, so the load can fail and hand its errors to the test.
        app::GameSession session;
        app::SessionOptions options;
        options.contentDir = game.ContentDir().string();
        options.dataDir = game.DataDir().string();
        std::vector<std::string> errors;
        EXPECT_FALSE(session.Load(options, errors)) << c.field << " " << c.value.dump();
        const std::string want = std::string("(BasicEnemy).") + c.field + ": must be";
        // One and the same message must name both the file and the field; a load stopped by some
        // other error does not count.
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find("Enemy3.json") != std::string::npos && e.find(want) != std::string::npos;
        })) << c.field << " " << c.value.dump() << ":\n" << (errors.empty() ? "" : errors[0]);
    }
}

}  // namespace
