#pragma once
// A designer's and a test's view of a run: one JSON object per game event
// (waves, spawns, hits, kills, purchases, the offline reward, saves), each
// with the frame number and the game time. Off unless something listens, and
// then the only cost on the game's side is building the line.
//
// The same hooks feed observers inside the game (the statistics): typed
// calls, no text, for the fight's events (waves and kills).
//
// A scene service: game code reaches it with GameTrace::Of(scene) and writes
// nothing when that is null. While no trace anywhere has a sink or an
// observer, Of costs one test of a counter, so hooks on hot paths (every
// hit) cost nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Data/Enums.h"

namespace host {
class Scene;
}

namespace Game {

class GameTrace {
public:
    // Told of the game's events as they happen, on the frame thread. An
    // observer removes itself before it goes.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void OnWaveStarted(int /*wave*/) {}
        virtual void OnWaveCleared(int /*wave*/) {}
        virtual void OnWaveLost(int /*wave*/) {}
        // `atWaveClear`: an enemy still alive when its wave was cleared, paid
        // like a kill. `reward`: the coins the kill paid.
        virtual void OnKilled(Data::EnemyType /*type*/, bool /*atWaveClear*/, double /*reward*/) {}
    };

    explicit GameTrace(host::Scene& scene) : scene_(scene) {}
    ~GameTrace();
    GameTrace(const GameTrace&) = delete;
    GameTrace& operator=(const GameTrace&) = delete;

    // The trace of `scene` when it has a sink; null otherwise.
    static GameTrace* Of(host::Scene& scene);

    // Gets each event as one line of JSON text, without the line break; an
    // empty function turns the trace off.
    void SetSink(std::function<void(const std::string&)> sink);
    bool On() const { return static_cast<bool>(sink_); }
    void AddObserver(Observer& observer);
    void RemoveObserver(Observer& observer);

    // Shown from 1, as the player reads them; "wave" is the zero-based number.
    void WaveStarted(int wave);
    void WaveCleared(int wave);
    void WaveLost(int wave);
    void EnemySpawned(std::string_view name, std::string_view type, float health);
    // `option`: the bullet option behind the hit ("bullet", "ricochet", "penetrate",
    // "electric", "bleeding", "instant-kill").
    void Hit(std::string_view enemy, float damage, bool critical, std::string_view option);
    // `how`: "bullet", "bleeding", "electric", "instant-kill", "wave-clear"...
    void Killed(std::string_view enemy, Data::EnemyType type, std::string_view how, double reward);
    // `what` names the stat or perk; `reason` is empty for a purchase made.
    void Purchase(std::string_view kind, std::string_view what, int level, double price, std::string_view reason);
    void OfflineReward(int minutes, double perMinute, double coins);
    void SaveWritten(std::string_view path);

    // Any other event: `fields` is the inside of a JSON object ("\"a\":1,\"b\":2"), or empty.
    void Emit(std::string_view event, const std::string& fields);

private:
    host::Scene& scene_;
    std::function<void(const std::string&)> sink_;
    std::vector<Observer*> observers_;
};

}  // namespace Game
