/*
 * Models a burst as a start time and a flag: Play records both, and IsPlaying compares the scene
 * clock with them, so no update per frame is needed.
 */
#include "host/draw/ParticleEmitter.h"

#include "host/draw/ColourField.h"
#include "host/draw/EffectLevel.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace host {

void ParticleEmitter::Play() {
    playing_ = true;
    ++playCount_;
    // Fixed at the start of the burst: with reduced effects 10 authored particles show as (10 + 3)
    // / 4 = 3.
    shownCount_ = GetScene().Service<EffectLevel>().Particles(burstCount_);
    startTime_ = GetScene().Time();
}

void ParticleEmitter::Stop() { playing_ = false; }

// The strict comparison means a lifetime of 0 never counts as playing.
bool ParticleEmitter::IsPlaying() const { return playing_ && GetScene().Time() - startTime_ < lifetime_; }

void ParticleEmitter::Awake() {
    if (playOnAwake_) Play();
}

void ParticleEmitter::LoadFields(FieldReader& in) {
    if (in.Int("burst", burstCount_) && burstCount_ < 0) {
        in.Error("burst", "must not be negative");
        burstCount_ = 0;
    }
    if (in.Float("lifetime", lifetime_) && !(lifetime_ >= 0.f)) {
        in.Error("lifetime", "must not be negative");
        lifetime_ = 0.f;
    }
    ReadColourFields(in, colour_);
    in.Bool("playOnAwake", playOnAwake_);
}

}  // namespace host
