#pragma once
// The model of a particle burst: how many particles, how long they live, in
// which colour. Playing is timed on the scene clock (scaled time), so a burst
// freezes with the game when the time scale is 0.
#include "host/draw/Colour.h"
#include "host/scene/Component.h"

namespace host {

class ParticleEmitter : public ComponentOf<ParticleEmitter> {
public:
    static constexpr std::string_view kTypeName = "ParticleEmitter";

    // The particles authored for a burst; ShownCount is how many the last
    // Play showed (fewer with reduced effects, see EffectLevel).
    int BurstCount() const { return burstCount_; }
    int ShownCount() const { return shownCount_; }
    void SetBurstCount(int count) { burstCount_ = count < 0 ? 0 : count; }
    float Lifetime() const { return lifetime_; }
    void SetLifetime(float seconds) { lifetime_ = seconds < 0.f ? 0.f : seconds; }
    Colour GetColour() const { return colour_; }
    void SetColour(Colour c) { colour_ = c; }
    // Whether a copy of this emitter's object starts playing when created.
    bool PlayOnAwake() const { return playOnAwake_; }

    // Starts a new burst now; one still playing is restarted.
    void Play();
    void Stop();
    // From Play until Stop or until `Lifetime` seconds of scene time passed.
    bool IsPlaying() const;
    int PlayCount() const { return playCount_; }
    // Scene time of the last Play.
    double StartTime() const { return startTime_; }

    void LoadFields(FieldReader& in) override;

protected:
    void Awake() override;

private:
    int burstCount_ = 10;
    int shownCount_ = 10;
    float lifetime_ = 1.f;
    Colour colour_;
    bool playOnAwake_ = false;
    bool playing_ = false;
    int playCount_ = 0;
    double startTime_ = 0.0;
};

}  // namespace host
