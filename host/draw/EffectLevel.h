#pragma once
// How much of the game's eye candy is drawn: everything, or the reduced set
// for players who find flashing and busy bursts hard to watch (fewer
// particles, no full-screen flash). A scene service; the default is full.
namespace host {

class Scene;

class EffectLevel {
public:
    // A burst of N particles keeps one in kReducedShare of them, at least one.
    static constexpr int kReducedShare = 4;

    explicit EffectLevel(Scene&) {}
    bool Reduced() const { return reduced_; }
    void SetReduced(bool reduced) { reduced_ = reduced; }
    // The particles a burst authored with `authored` of them shows.
    int Particles(int authored) const {
        if (!reduced_ || authored <= 0) return authored;
        return (authored + kReducedShare - 1) / kReducedShare;
    }

private:
    bool reduced_ = false;
};

}  // namespace host
