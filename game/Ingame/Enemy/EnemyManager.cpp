/*
 * Runs the fight wave by wave: PlayWave picks a table row and starts one routine per spawn line,
 * Update counts the clock, and WaveClear or GoBackWave ends the wave and calls PlayWave again. The
 * wave index counts from 0 and is kept in the out-game variables, not in this class. Spawns pass
 * from PlayMonsterLine through SpawnOrWait to SpawnEnemy, or rest in the waiting queue until
 * enemies leave enemyList. Both endings drop waveStarted, stop the routines and empty the queue
 * and the list before the next wave starts, so that nothing of the old wave carries over.
 */
#include "game/Ingame/Enemy/EnemyManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/Core/DataManager.h"
#include "game/Core/GameTrace.h"
#include "game/Core/SoundManager.h"
#include "game/Ingame/Effect/EffectManager.h"
#include "game/Ingame/Enemy/EnemyBase.h"
#include "game/Ingame/Player/PlayerManager.h"
#include "game/OutGame/OutGameVariables.h"
#include "game/OutGame/UI/UIManager.h"
#include "game/Util/CommonLogic.h"
#include "game/Util/Gem.h"
#include "game/Util/GetReference.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace Game::Ingame::Enemy {

using Util::GetReference;

namespace {

constexpr int kBossEvery = 10;
constexpr int kRepeatedWaves = 10;  // beyond the table the last ten repeat

// Index 9 pays 2 gems, 19 pays 3, 29 pays 4, and boss waves from 39 on pay 5; an ordinary wave
// such as 12 pays 0.
int GemsForClearing(int waveNum) {
    using EM = EnemyManager;
    if (!EM::IsBossWave(waveNum)) return 0;
    switch (waveNum) {
        case 9: return 2;
        case 19: return 3;
        case 29: return 4;
        default: return 5;
    }
}

}  // namespace

// Takes the index from 0: 9 gives 10 % 10 == 0, a boss wave, while 10 gives 11 % 10 == 1, an
// ordinary one.
bool EnemyManager::IsBossWave(int waveNum) { return (waveNum + 1) % kBossEvery == 0; }

EnemyBase* EnemyManager::CurrentTarget() const { return currEnemy.Get(); }

// Without the out-game variables the answer is 0, whatever wave PlayWave was asked for.
int EnemyManager::currWaveIndex() const {
    auto* v = GetReference::OutGameVariables();
    return v ? v->WaveNum : 0;
}

int EnemyManager::CurrentWave() const { return currWaveIndex() + 1; }

// Starts no wave: Update does nothing until PlayWave sets waveStarted.
void EnemyManager::Init() {
    enemyList.clear();
    currEnemy = nullptr;
    waveStarted = false;
    currTime = 0.f;
    playSound = false;
    GetReference::PlayerManager()->OnDead().AddListener(*this, [this] { GoBackWave(); });
}

void EnemyManager::PlayWave(int waveNum) {
    auto* vars = GetReference::OutGameVariables();
    // Losing wave 0 asks for -1, which becomes 0 again: the first wave is replayed.
    int wave = std::max(waveNum, 0);
    if (vars) vars->WaveNum = wave;
    if (auto* ui = GetReference::UIManager()) ui->UpdateWaveUI();
    if (IsBossWave(wave))
        if (auto* fx = GetReference::EffectManager()) fx->SpawnBossAppear();

    DataManager* data = GetReference::DataManager();
    const auto& table = data->GetWaveTable();
    int size = static_cast<int>(table.size());
    if (wave < size) {
        currWave = &table[static_cast<size_t>(wave)];
        hpMultiplier = currWave->hpMultiplier;
    } else {
        // With a table of 30 rows, wave 34 takes row 30 - 10 + 34 % 10 = 24, and its multiplier is
        // scaled by the end factor to the power 34 - 30 + 1 = 5. The table needs at least ten
        // rows, or the index could fall below zero.
        currWave = &table[static_cast<size_t>(size - kRepeatedWaves + wave % kRepeatedWaves)];
        hpMultiplier = currWave->hpMultiplier *
                       std::pow(data->GetWaveEndHPMulti(), static_cast<float>(wave - size + 1));
    }
    currTime = 0.f;
    playSound = false;
    waveStarted = true;
    boundTold = false;
    if (auto* trace = GameTrace::Of(GetScene())) trace->WaveStarted(wave);

    // The boss row is looked up by the number counted from 1, so index 9 asks for 10. Its lines
    // run beside the wave's own, not in place of them.
    if (IsBossWave(wave))
        if (const Data::WaveData* boss = data->GetBossWaveOf(wave + 1))
            for (const auto& line : boss->enemyWave) StartRoutine(PlayMonsterLine(line));
    for (const auto& line : currWave->enemyWave) StartRoutine(PlayMonsterLine(line));
}

// Waits before spawning, so the first batch comes one cycle after the wave starts. The line is
// taken by value, which keeps a copy in the coroutine across its waits.
host::Routine EnemyManager::PlayMonsterLine(Data::EnemySpawnData line) {
    while (waveStarted) {
        co_await host::WaitSeconds{line.cycle};
        SpawnOrWait(line.Type, line.Number);
    }
}

int64_t EnemyManager::WaitingSpawns() const {
    int64_t n = 0;
    for (const Waiting& w : waiting) n += w.count;
    return n;
}

void EnemyManager::SpawnOrWait(Data::EnemyType type, int64_t number) {
    // Spawns already waiting go first: the order they were due in is kept.
    SpawnWaiting();
    // With a bound of 10,000 and 9,998 alive, a batch of 5 spawns 2 now and leaves 3 waiting. If
    // older spawns still wait, room is 0 and the whole batch goes behind them.
    int64_t room = waiting.empty() ? std::max<int64_t>(0, maxLiveEnemies - static_cast<int64_t>(enemyList.size())) : 0;
    const int64_t now = std::min(room, number);
    for (int64_t i = 0; i < now; ++i) SpawnEnemy(type);
    // The rest joins the newest waiting entry when the type matches, and the sum stops at
    // INT64_MAX instead of overflowing.
    const int64_t later = number - now;
    if (later <= 0) return;
    if (!boundTold) {
        boundTold = true;
        GetScene().GetLog().Write("Live enemies at the bound of " + std::to_string(maxLiveEnemies) + " in wave " +
                                  std::to_string(currWaveIndex() + 1) + ": further spawns wait for room");
    }
    // Counted, not queued one by one: a line of two billion is two numbers.
    if (!waiting.empty() && waiting.back().type == type)
        waiting.back().count = std::min(waiting.back().count, INT64_MAX - later) + later;
    else
        waiting.push_back({type, later});
}

// Room is worked out anew for each entry because the list grows as it spawns. With 3 places free
// and entries of 2 and 4, the first is used up and the second keeps 3. Attempts are counted, so a
// spawn that fails is used up too.
void EnemyManager::SpawnWaiting() {
    size_t done = 0;
    while (done < waiting.size() && static_cast<int64_t>(enemyList.size()) < maxLiveEnemies) {
        Waiting& w = waiting[done];
        const int64_t room = maxLiveEnemies - static_cast<int64_t>(enemyList.size());
        const int64_t now = std::min(room, w.count);
        for (int64_t i = 0; i < now; ++i) SpawnEnemy(w.type);
        w.count -= now;
        if (w.count == 0) ++done;
        // A spawn that made no enemy (no template) must not stall the loop.
        if (now == 0) break;
    }
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(done));
}

// Needs a non-empty list; LoadFields reports an empty one as an error.
host::GameObject* EnemyManager::GetRandomSpawnPoint() {
    int n = static_cast<int>(spawnPoints.size());
    return spawnPoints[static_cast<size_t>(GetScene().Rand().Range(0, n))].Get();
}

void EnemyManager::SpawnEnemy(Data::EnemyType type) {
    const host::TemplateRef* tpl = GetReference::DataManager()->FindEnemyOf(type);
    host::GameObject* point = GetRandomSpawnPoint();
    if (!tpl || !*tpl || !point) return;  // content validation rules both out
    host::GameObject* obj = GetScene().Instantiate(*tpl, point);
    if (auto* enemy = obj ? obj->GetComponent<EnemyBase>() : nullptr) EnemyInit(*enemy);
}

// Init runs first because the trace reports the health it sets. Once listed, the enemy counts
// against maxLiveEnemies.
void EnemyManager::EnemyInit(EnemyBase& enemy) {
    enemy.Init(hpMultiplier);
    enemyList.emplace_back(&enemy);
    if (auto* trace = GameTrace::Of(GetScene()))
        trace->EnemySpawned(enemy.Object().Name(), Data::NameOf(enemy.Type()), static_cast<float>(enemy.CurrentHealth));
}

void EnemyManager::EnemyDead(EnemyBase& enemy) {
    // Compared as handles: resolving every entry would visit every enemy's
    // memory at every kill. A living enemy's handle matches only its own entry.
    const host::Ref<EnemyBase> dead(&enemy);
    auto it = std::find_if(enemyList.begin(), enemyList.end(), [&](const host::Ref<EnemyBase>& r) { return r == dead; });
    if (it != enemyList.end()) enemyList.erase(it);
    // Counted even when the enemy was not found in the list.
    ++kills;
}

void EnemyManager::Update(float dt) {
    if (!waveStarted) return;
    if (!waiting.empty()) SpawnWaiting();
    currTime += dt;
    // playSound means the sound has had its turn in this wave; it is set even if there was nothing
    // to play it with.
    if (currTime >= kWaveEndSoundTime && !playSound) {
        if (auto* sound = GetReference::SoundManager())
            if (auto* src = audioSource.Get()) sound->PlaySoundWith(*src, Data::SoundType::StageClear, false);
        playSound = true;
    }
    // Kept last: WaveClear starts the next wave, which replaces currWave and resets the clock.
    if (currTime > currWave->timeLimit) WaveClear();
}

void EnemyManager::WaveClear() {
    if (auto* fx = GetReference::EffectManager()) fx->SpawnEffectFinale();
    auto* vars = GetReference::OutGameVariables();
    int wave = currWaveIndex();
    if (auto* trace = GameTrace::Of(GetScene())) trace->WaveCleared(wave);
    // Compared before ClearedWave is overwritten below; afterwards the two would be equal and no
    // gems would be paid.
    if (vars && vars->ClearedWave < wave)
        if (int gems = GemsForClearing(wave)) Util::Gem::AddGem(gems);
    waveStarted = false;
    // Clearing waveStarted is not enough: PlayWave sets it again before a sleeping line wakes, and
    // that line would go on spawning in the new wave.
    StopAllRoutines();
    waiting.clear();  // what waited belonged to the wave that ended
    // Each enemy pays and plays its death; none of this touches the list.
    std::vector<host::Ref<EnemyBase>> enemies = enemyList;
    for (auto& e : enemies)
        if (EnemyBase* enemy = e.Get()) {
            enemy->DestoryEnemyOnClear();
            ++clearedOnWaveEnd;
        }
    enemyList.clear();
    if (vars) vars->ClearedWave = wave;
    PlayWave(wave + 1);
}

// Pays no gems, leaves ClearedWave as it was and does not add to clearedOnWaveEnd.
void EnemyManager::GoBackWave() {
    if (auto* trace = GameTrace::Of(GetScene())) trace->WaveLost(currWaveIndex());
    waveStarted = false;
    StopAllRoutines();
    waiting.clear();
    std::vector<host::Ref<EnemyBase>> enemies = enemyList;
    for (auto& e : enemies)
        if (EnemyBase* enemy = e.Get()) enemy->DestroyEnemy();
    enemyList.clear();
    PlayWave(currWaveIndex() - 1);
}

// When no enemy is found, the old marker goes off and currEnemy becomes null.
void EnemyManager::SetTargetIndicator() {
    EnemyBase* nearest = Util::CommonLogic::FindNearEnemy();
    if (nearest == currEnemy.Get()) return;
    if (EnemyBase* old = currEnemy.Get())
        if (host::GameObject* marker = old->TargetIndicator()) marker->SetActive(false);
    currEnemy = nearest;
    if (nearest)
        if (host::GameObject* marker = nearest->TargetIndicator()) marker->SetActive(true);
}

void EnemyManager::LoadFields(host::FieldReader& in) {
    in.ObjectList("spawnPoints", spawnPoints, host::Need::Required);
    if (spawnPoints.empty()) in.Error("spawnPoints", "must name at least one spawn point");
    in.Component("audioSource", audioSource);
    if (in.Int("maxLiveEnemies", maxLiveEnemies) && maxLiveEnemies < 1)
        in.Error("maxLiveEnemies", "must be at least 1");
}

void EnemyManager::VisitRefs(host::RefVisitor& v) {
    v(spawnPoints);
    v(audioSource);
    v(currEnemy);
}

}  // namespace Game::Ingame::Enemy
