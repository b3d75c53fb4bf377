// Content that would load and then misbehave is refused at load, each case
// with its file and field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/TestGame.h"

namespace {

using nlohmann::json;
using testing_support::TestGame;

// Returns the first component of that type as a reference into the given document, so an
// assignment through it edits the content itself. When there is none, the test is marked as failed
// and the caller gets a stand-by null value to write to, so the edit does no harm to the document.
json& ComponentOf(json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c;
    ADD_FAILURE() << "no " << type;
    // Static because the reference returned must outlive the call.
    static json none;
    return none;
}

// Walks the path one name at a time and returns a reference into the scene for the caller to edit.
// For "UI/FastButton/Caption" it finds UI among the scene's objects, then FastButton among the
// children of UI, then Caption among the children of FastButton.
json& SceneObject(json& scene, const std::string& path) {
    json* at = nullptr;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        // With no slash left the name is the rest of the path. In "UI/FastButton" the first slash
        // is at 2, giving "UI"; the next search starts at 3, finds none and gives "FastButton".
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Null only on the first round: the top level is listed under "objects", every level below
        // it under "children".
        json& list = at ? (*at)["children"] : scene["objects"];
        json* next = nullptr;
        // The loop does not stop at a match, so among siblings of the same name the last one is
        // taken.
        for (auto& o : list)
            if (o["name"] == name) next = &o;
        if (!next) {
            ADD_FAILURE() << "no object " << path;
            static json none;
            return none;
        }
        at = next;
        // The last name has been found, so this is the object asked for; otherwise the walk goes
        // on behind the slash.
        if (slash == std::string::npos) return *at;
        start = slash + 1;
    }
}

struct Case {
    const char* name;
    const char* file;
    // Gets the file's parsed JSON and breaks it in place, in most cases by a single value.
    std::function<void(json&)> change;
    const char* expected;  // a part of the message, with the file's field
};

TEST(ContentChecks, EachCaseIsRefusedNamingItsFileAndField) {
    // The values are chosen for the check they should meet: 3000000000, for one, is a whole number
    // but above 2147483647, the largest a 32-bit int holds. Unknown and misspelt keys are here as
    // well, since ignoring them would leave a setting without effect and nobody told.
    const std::vector<Case> cases = {
        {"negative attack", "tables/stats/attack.json", [](json& j) { j["statDatas"][0]["Stat"] = -5; },
         "attack.json: statDatas[0].Stat: must not be negative"},
        {"negative range", "tables/stats/range.json", [](json& j) { j["statDatas"][3]["Stat"] = -1; },
         "range.json: statDatas[3].Stat: must not be negative"},
        {"negative critical chance", "tables/stats/critchance.json", [](json& j) { j["statDatas"][1]["Stat"] = -50; },
         "critchance.json: statDatas[1].Stat: must not be negative"},
        {"negative enemy damage", "templates/enemies/Enemy1.json",
         [](json& j) { ComponentOf(j, "BasicEnemy")["attackDamage"] = -1; },
         "Enemy1.json: object(Enemy1).components[0](BasicEnemy).attackDamage: must not be negative"},
        {"negative invincible time", "scene.json",
         [](json& j) { ComponentOf(SceneObject(j, "Player"), "PlayerManager")["invincibleTime"] = -0.5; },
         "(PlayerManager).invincibleTime: must not be negative"},
        {"a collider of no size", "templates/enemies/Enemy1.json",
         [](json& j) { ComponentOf(j, "Collider")["radius"] = 0; }, "(Collider).radius: must be greater than 0"},
        {"no gun to start with", "scene.json",
         [](json& j) { ComponentOf(SceneObject(j, "Player"), "PlayerManager")["initGunType"] = "None"; },
         "(PlayerManager).initGunType: must name a gun, not None"},
        {"a sprite without its file", "templates/enemies/Enemy1.json",
         [](json& j) { ComponentOf(j, "SpriteRenderer")["sprite"] = "sprites/nothing.png"; },
         "(SpriteRenderer).sprite: the sprite 'sprites/nothing.png' has no file"},
        {"a perk icon without its file", "tables/perks.json", [](json& j) { j["perkDatas"][2]["perkSprite"] = "ui/gone"; },
         "perks.json: perkDatas[2].perkSprite: the sprite 'ui/gone' has no file"},
        {"a clip without its file", "tables/sounds.json", [](json& j) { j["soundDataList"][0]["Clip"] = "sfx/none.wav"; },
         "sounds.json: soundDataList[0].Clip: the clip 'sfx/none.wav' has no file"},
        {"a fast caption of X2", "scene.json",
         [](json& j) { ComponentOf(SceneObject(j, "UI/FastButton/Caption"), "UILabel")["text"] = "X2"; },
         "scene.json: UI/FastButton/Caption: UILabel.text: the fast button's caption (UIManager.fastText) must start as \"X1\""},
        {"an unknown key of the window", "window.json", [](json& j) { j["fullscreen"] = true; },
         "window.json: field 'fullscreen': unknown field"},
        {"a misspelt clear colour", "window.json", [](json& j) { j["clearColor"] = "#000000"; },
         "window.json: field 'clearColor': unknown field (the colour is spelt clearColour)"},
        {"a key bound to no button", "window.json", [](json& j) { j["keys"]["S"] = {"UI/NoSuchButton"}; },
         "window.json: field 'keys.S[0]': no button 'UI/NoSuchButton' in the scene"},
        {"a window wider than an int", "window.json", [](json& j) { j["windowSize"] = {3000000000LL, 960}; },
         "window.json: field 'windowSize': must be two whole numbers from 1 to"},
        {"art pixels of 1e300", "window.json", [](json& j) { j["artPixelsPerUnit"] = 1e300; },
         "window.json: field 'artPixelsPerUnit': must be a number from"},
        {"world text of 1e-300", "window.json", [](json& j) { j["worldTextUnits"] = 1e-300; },
         "window.json: field 'worldTextUnits': must be a number from"},
        {"a missing font", "window.json", [](json& j) { j["font"] = "/nonexistent/font.ttf"; },
         "window.json: field 'font': '/nonexistent/font.ttf': No such file or directory"},
        {"music louder than full", "mix.json", [](json& j) { j["musicVolume"] = 2; },
         "mix.json: musicVolume: must be a number from 0 to 1"},
        {"a misspelt field of a clip's mix", "mix.json", [](json& j) { j["clips"]["sfx/bg.wav"]["volme"] = 0.5; },
         "mix.json: clips.sfx/bg.wav.volme: is not a field of a clip's mix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew inside the loop, so no game object carries one case's edit into the next.
        TestGame game;
        // The edit has to come before LoadErrors, as the checks under test run on loading.
        game.Edit(c.file, c.change);
        const std::vector<std::string> errors = game.LoadErrors();
        std::string all;
        // One broken value may give more than one error, so all are joined and the expected part
        // may stand in any of them.
        for (const auto& e : errors) all += e + "\n";
        // An accepted case ends the whole test here, while a wrong message below only marks a
        // failure and lets the remaining cases run.
        ASSERT_FALSE(errors.empty()) << "accepted";
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    }
}

// Every run reads the window's file as the window does: a folder without one
// would play headless and then fail to open a window.
TEST(ContentChecks, AFolderWithoutTheWindowsFileIsRefused) {
    TestGame game;
    // Taken away after the game has set up its folder and before anything is loaded from it.
    std::filesystem::remove(game.ContentDir() / "window.json");
    const std::vector<std::string> errors = game.LoadErrors();
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    // The part begins at the file's name because the folder before it varies. With no errors at
    // all the joined text is empty and the search fails, so an accepted folder fails the test too.
    EXPECT_NE(all.find("window.json': No such file or directory"), std::string::npos) << all;
}

}  // namespace
