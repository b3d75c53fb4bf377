// A scene file read the way the game reads its own: with the shipped tables
// and templates loaded first. Loading reports or accepts and never crashes;
// an accepted scene wakes and runs a few frames, and a refused one leaves no
// live object behind.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzContent.h"
#include "game/Core/GameContent.h"
#include "game/Data/GameTables.h"
#include "game/OutGame/Save/SaveEnvironment.h"
#include "host/content/ContentLoader.h"
#include "host/system/FixedClock.h"
#include "host/scene/Scene.h"

namespace {

const Game::Data::GameTables& Tables() {
    static const Game::Data::GameTables tables = [] {
        std::vector<std::string> errors;
        Game::Data::GameTables t = Game::Data::LoadGameTables(Fuzz::ContentDir(), errors);
        if (!errors.empty()) Fuzz::Fail("the shipped tables do not load: " + errors.front(), "");
        return t;
    }();
    return tables;
}

// Saves the scene's managers write go to a folder of this process, emptied
// before every input (so that no input reads what an earlier one saved) and
// removed at exit.
class ScratchFolder {
public:
    ScratchFolder()
        : path_((std::filesystem::temp_directory_path() / ("idle-fuzz-scene-" + std::to_string(::getpid()))).string()) {
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    void Empty() const {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_, ec);
    }

private:
    std::string path_;
};

const ScratchFolder& DataDir() {
    static const ScratchFolder folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    host::Scene scene(host::SceneOptions{1});
    host::ContentLoader loader(scene, Fuzz::Registry());
    std::vector<std::string> errors;
    if (!loader.LoadTemplates(Fuzz::ContentDir() + "/templates", errors))
        Fuzz::Fail("the shipped templates do not load: " + errors.front(), "");
    auto& saves = scene.Service<Game::OutGame::Save::SaveEnvironment>();
    DataDir().Empty();
    saves.SetDataDirectory(DataDir().Path());
    saves.SetClock(std::make_shared<host::FixedClock>(host::DateTime::FromFileTime(133'000'000'000'000'000)));
    auto& content = scene.Service<Game::GameContent>();
    content.SetTables(Tables());
    content.ResolveTemplates(loader, errors);
    if (!errors.empty()) Fuzz::Fail("the shipped tables name missing templates: " + errors.front(), "");

    const bool loaded = loader.LoadSceneText("scene.json", input, errors);
    if (loaded != errors.empty()) Fuzz::Fail("the result disagrees with the messages", input);
    for (const std::string& e : errors)
        if (e.rfind("scene.json: ", 0) != 0) Fuzz::Fail("a message without the file: " + e, input);
    if (!loaded) {
        scene.Step(1.f / 60.f);
        if (scene.LiveObjectCount() != 0) Fuzz::Fail("a refused scene left live objects", input);
        return 0;
    }
    for (int frame = 0; frame < 3; ++frame) scene.Step(1.f / 60.f);
    return 0;
}
