/*
 * Turns calls from the game's code into JSON lines for a sink and typed calls for observers. Two
 * counters shared by all scenes let Of answer null at once while nothing listens. SetSink,
 * AddObserver, RemoveObserver and the destructor keep them in step, so changing sink_ or
 * observers_ anywhere else would break that test. The wave and kill hooks serve the sink first,
 * then the observers; the other hooks only write a line.
 */
#include "game/Core/GameTrace.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "host/scene/Scene.h"
#include "host/system/NumberText.h"

namespace Game {

namespace {

// Adds the quotes and escapes; the text must be valid UTF-8, since dump() throws on anything else.
std::string Text(std::string_view s) {
    return nlohmann::json(std::string(s)).dump();
}

// The shortest text that reads back as the same number; JSON has no NaN or infinity.
std::string Number(double v) {
    if (!std::isfinite(v)) return "null";
    return host::NumberText::Shortest(v);
}

// Wave 9 gives "wave":9,"shown":10. The sum is made in long long so that the largest int cannot
// overflow.
std::string Wave(int wave) {
    return "\"wave\":" + std::to_string(wave) + ",\"shown\":" + std::to_string(static_cast<long long>(wave) + 1);
}

// Traces with a sink, and observers, over every scene: one thread runs the
// game, and tests build their scenes one after another on it.
int sinksSet = 0;
int observersSet = 0;

}  // namespace

GameTrace::~GameTrace() {
    if (sink_) --sinksSet;
    observersSet -= static_cast<int>(observers_.size());
}

GameTrace* GameTrace::Of(host::Scene& scene) {
    // The counters cover every scene, so passing this test only means that some trace is
    // listening; this scene's own trace is checked below.
    if (sinksSet == 0 && observersSet == 0) return nullptr;
    GameTrace* trace = scene.TryService<GameTrace>();
    return trace && (trace->On() || !trace->observers_.empty()) ? trace : nullptr;
}

void GameTrace::AddObserver(Observer& observer) {
    observers_.push_back(&observer);
    ++observersSet;
}

// Takes out one entry and lowers the count only when it was found. Don't call it from an
// observer's callback: the hooks are looping over this vector then.
void GameTrace::RemoveObserver(Observer& observer) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it)
        if (*it == &observer) {
            observers_.erase(it);
            --observersSet;
            return;
        }
}

void GameTrace::SetSink(std::function<void(const std::string&)> sink) {
    if (sink_) --sinksSet;
    sink_ = std::move(sink);
    if (sink_) ++sinksSet;
}

// `fields` is pasted in unescaped, so callers must pass finished JSON members.
void GameTrace::Emit(std::string_view event, const std::string& fields) {
    if (!sink_) return;
    std::string line = "{\"frame\":" + std::to_string(scene_.FrameCount()) + ",\"time\":" + Number(scene_.Time()) +
                       ",\"event\":" + Text(event);
    if (!fields.empty()) line += "," + fields;
    line += "}";
    sink_(line);
}

void GameTrace::WaveStarted(int wave) {
    if (On()) Emit("wave-started", Wave(wave));
    for (Observer* o : observers_) o->OnWaveStarted(wave);
}

void GameTrace::WaveCleared(int wave) {
    if (On()) Emit("wave-cleared", Wave(wave));
    for (Observer* o : observers_) o->OnWaveCleared(wave);
}

void GameTrace::WaveLost(int wave) {
    if (On()) Emit("wave-lost", Wave(wave));
    for (Observer* o : observers_) o->OnWaveLost(wave);
}

void GameTrace::EnemySpawned(std::string_view name, std::string_view type, float health) {
    if (On()) Emit("enemy-spawned", "\"enemy\":" + Text(name) + ",\"type\":" + Text(type) + ",\"health\":" + Number(health));
}

void GameTrace::Hit(std::string_view enemy, float damage, bool critical, std::string_view option) {
    if (On())
        Emit("hit", "\"enemy\":" + Text(enemy) + ",\"damage\":" + Number(damage) +
                        ",\"critical\":" + (critical ? "true" : "false") + ",\"option\":" + Text(option));
}

// Observers don't get `how`, only whether it equals "wave-clear" exactly.
void GameTrace::Killed(std::string_view enemy, Data::EnemyType type, std::string_view how, double reward) {
    if (On()) Emit("enemy-killed", "\"enemy\":" + Text(enemy) + ",\"how\":" + Text(how) + ",\"reward\":" + Number(reward));
    for (Observer* o : observers_) o->OnKilled(type, how == "wave-clear", reward);
}


void GameTrace::Purchase(std::string_view kind, std::string_view what, int level, double price,
                         std::string_view reason) {
    if (!On()) return;
    // A price is whole: written with all its digits, never as a power of
    // ten, so that a reader comparing prices sees them exactly.
    const bool whole = std::isfinite(price) && price == std::trunc(price);
    // A price of 2.5 is not whole and goes through Number, as does an infinite one, which becomes
    // null.
    std::string f = "\"kind\":" + Text(kind) + ",\"what\":" + Text(what) + ",\"level\":" + std::to_string(level) +
                    ",\"price\":" + (whole ? host::NumberText::Fixed(price, 0) : Number(price));
    if (reason.empty())
        Emit("purchase-made", f);
    else
        Emit("purchase-refused", f + ",\"reason\":" + Text(reason));
}

void GameTrace::OfflineReward(int minutes, double perMinute, double coins) {
    if (On())
        Emit("offline-reward", "\"minutes\":" + std::to_string(minutes) + ",\"perMinute\":" + Number(perMinute) +
                                   ",\"coins\":" + Number(coins));
}

void GameTrace::SaveWritten(std::string_view path) {
    if (On()) Emit("save-written", "\"path\":" + Text(path));
}

}  // namespace Game
