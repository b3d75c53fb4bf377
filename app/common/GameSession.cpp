#include "app/common/GameSession.h"

#include "game/Core/GameComponents.h"
#include "game/Core/GameContent.h"
#include "game/Data/GameTables.h"
#include "game/OutGame/Save/SaveEnvironment.h"

namespace app {

bool GameSession::Restart(std::vector<std::string>& errors) {
    const SessionOptions options = options_;
    if (!Load(options, errors)) return false;
    StartUp();
    return true;
}

bool GameSession::Load(const SessionOptions& options, std::vector<std::string>& errors) {
    options_ = options;
    registry_ = host::ComponentRegistry{};
    host::RegisterHostComponents(registry_);
    Game::RegisterGameComponents(registry_);
    loader_.reset();
    // The old game goes before the new one wakes: its roots are single instances.
    scene_.reset();
    scene_ = std::make_unique<host::Scene>(host::SceneOptions{options.seed});
    if (options.log) scene_->SetLog(options.log);
    if (options.onSceneMade) options.onSceneMade(*scene_);
    loader_ = std::make_unique<host::ContentLoader>(*scene_, registry_);
    size_t before = errors.size();

    Game::Data::GameTables tables = Game::Data::LoadGameTables(options.contentDir, errors);
    loader_->LoadTemplates(options.contentDir + "/templates", errors);
    if (errors.size() != before) return false;
    auto& saves = scene_->Service<Game::OutGame::Save::SaveEnvironment>();
    saves.SetDataDirectory(options.dataDir);
    if (options.clock) saves.SetClock(options.clock);
    auto& content = scene_->Service<Game::GameContent>();
    content.SetTables(std::move(tables));
    content.ResolveTemplates(*loader_, errors);
    if (errors.size() != before) return false;
    // The scene's components read the tables while they are built, and its
    // roots start the game as they wake.
    return loader_->LoadScene(options.contentDir + "/scene.json", errors);
}

}  // namespace app
