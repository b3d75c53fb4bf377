#include "app/common/GameSession.h"

#include <algorithm>
#include <cstdio>

#include "game/Core/GameComponents.h"
#include "game/Core/GameContent.h"
#include "game/Data/GameTables.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Enemy/EnemyManager.h"
#include "game/OutGame/Save/SaveEnvironment.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/GetReference.h"
#include "host/audio/MixSettings.h"
#include "host/content/ContentFiles.h"
#include "host/content/WindowContent.h"
#include "host/scene/GameObject.h"
#include "host/system/Files.h"
#include "host/ui/UILabel.h"

namespace app {

bool GameSession::Restart(std::vector<std::string>& errors) {
    const SessionOptions options = options_;
    // What the old game said of its files goes to the new one, which shows it.
    const std::string note = scene_ ? scene_->Service<Game::OutGame::Save::SaveEnvironment>().RestartNote() : "";
    if (!Load(options, errors)) return false;
    scene_->Service<Game::OutGame::Save::SaveEnvironment>().SetRestartNote(note);
    if (options.onLoaded) options.onLoaded();
    StartUp();
    return true;
}

bool GameSession::Load(const SessionOptions& options, std::vector<std::string>& errors) {
    options_ = options;
    warnings_.clear();
    registry_ = host::ComponentRegistry{};
    host::RegisterHostComponents(registry_);
    Game::RegisterGameComponents(registry_);
    loader_.reset();
    // The old game goes before the new one wakes: its roots are single
    // instances. What it kept for the launch (the started outside services)
    // goes on to the new one.
    std::shared_ptr<host::KeptAcrossScenes> kept = scene_ ? scene_->ShareKept() : nullptr;
    scene_.reset();
    scene_ = std::make_unique<host::Scene>(host::SceneOptions{options.seed});
    if (options.log) scene_->SetLog(options.log);
    scene_->TakeOverKept(std::move(kept));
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
    const std::string sceneFile = options.contentDir + "/scene.json";
    if (!loader_->LoadScene(sceneFile, errors)) return false;
    CheckLoaded(options.contentDir, sceneFile, errors);
    return errors.size() == before;
}

namespace {

std::string PathOf(const host::GameObject& o) {
    return o.Parent() ? PathOf(*o.Parent()) + "/" + o.Name() : o.Name();
}

// The sprites and clips the tables name, with their files and fields.
std::vector<host::ContentFileRef> TableFiles(const Game::Data::GameTables& t, const std::string& contentDir) {
    using host::ContentFileKind;
    std::vector<host::ContentFileRef> refs;
    const std::string perks = contentDir + "/tables/perks.json";
    for (size_t i = 0; i < t.perkTable.perkDatas.size(); ++i)
        if (!t.perkTable.perkDatas[i].perkSprite.empty())
            refs.push_back({ContentFileKind::Sprite, t.perkTable.perkDatas[i].perkSprite,
                            perks + ": perkDatas[" + std::to_string(i) + "].perkSprite"});
    for (const auto& stat : t.statTables)
        if (!stat.statUI.empty())
            refs.push_back({ContentFileKind::Sprite, stat.statUI,
                            contentDir + "/" + Game::Data::GameTables::StatFileOf(stat.type) + ": statUI"});
    const std::string sounds = contentDir + "/tables/sounds.json";
    for (size_t i = 0; i < t.soundTable.soundDataList.size(); ++i)
        if (!t.soundTable.soundDataList[i].Clip.empty())
            refs.push_back({ContentFileKind::Clip, t.soundTable.soundDataList[i].Clip,
                            sounds + ": soundDataList[" + std::to_string(i) + "].Clip"});
    return refs;
}

// A wave record whose spawns outrun the live-enemy bound however fast the gun
// kills: no enemy dies within its arrival, so a wave sending more than the
// bound in that time, or more than the bound in one spawn, keeps spawns
// waiting all along. Said as a warning: the game still plays it.
void WarnOfFloods(const std::vector<Game::Data::WaveData>& waves, const std::string& file, int bound,
                  std::vector<std::string>& warnings) {
    constexpr double kArrival = Game::Ingame::Enemy::EnemyBase::kSummonTime;
    for (size_t i = 0; i < waves.size(); ++i) {
        double perSecond = 0.0, atOnce = 0.0;
        for (const auto& line : waves[i].enemyWave) {
            if (!(line.cycle > 0.f)) continue;
            perSecond += static_cast<double>(line.Number) / static_cast<double>(line.cycle);
            atOnce = std::max(atOnce, static_cast<double>(line.Number));
        }
        if (perSecond * kArrival <= bound && atOnce <= bound) continue;
        char text[200];
        std::snprintf(text, sizeof text,
                      "sends %.0f enemies a second (up to %.0f at once), more than the live-enemy bound of %d "
                      "can hold while they arrive (%.1f s); its spawns will wait for room",
                      perSecond, atOnce, bound, kArrival);
        warnings.push_back(file + ": waveDatas[" + std::to_string(i) + "]: " + text);
    }
}

}  // namespace

void GameSession::CheckLoaded(const std::string& contentDir, const std::string& sceneFile,
                              std::vector<std::string>& errors) {
    // The window's file and the sound mix are checked in every run, as the
    // window reads them, so that a folder that runs headless also opens a
    // window, and the data tool, which builds the game this way, agrees.
    host::WindowContent window;
    const std::string windowFile = contentDir + "/" + host::WindowContent::kFileName;
    if (host::WindowContent::Load(contentDir, window, errors)) window.CheckAgainstScene(*scene_, windowFile, errors);
    host::MixSettings mix;
    host::MixSettings::Load(contentDir, mix, errors);

    std::vector<host::ContentFileRef> files = loader_->FileReferences();
    for (auto& ref : TableFiles(scene_->Service<Game::GameContent>().Tables(), contentDir))
        files.push_back(std::move(ref));
    host::ContentFiles::Check(files, contentDir, window.artFolder, errors);

    if (const auto* waves = Game::Util::GetReference::EnemyManager()) {
        const Game::Data::GameTables& t = scene_->Service<Game::GameContent>().Tables();
        WarnOfFloods(t.waveTable.waveDatas, contentDir + "/tables/waves.json", waves->MaxLiveEnemies(), warnings_);
        WarnOfFloods(t.bossTable.waveDatas, contentDir + "/tables/bosses.json", waves->MaxLiveEnemies(), warnings_);
    }

    // The fast button's caption tells the speed; one that starts as anything
    // else would show fast mode the wrong way round from the first press.
    using Game::OutGame::UI::UIManager;
    if (const UIManager* ui = Game::Util::GetReference::UIManager())
        if (const host::UILabel* caption = ui->FastText(); caption && caption->Text() != UIManager::kNormalCaption)
            errors.push_back(sceneFile + ": " + PathOf(caption->Object()) + ": UILabel.text: the fast button's caption (UIManager.fastText) must start as \"" +
                             std::string(UIManager::kNormalCaption) + "\", not \"" + caption->Text() + "\"");
}

}  // namespace app
