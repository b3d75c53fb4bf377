/*
 * Passes play and stop requests to the scene's audio backend under the component's serial number,
 * with a playing flag that keeps needless stops from reaching it.
 */
#include "host/audio/AudioSource.h"

#include "host/audio/AudioSystem.h"
#include "host/content/FieldReader.h"
#include "host/scene/Scene.h"

namespace host {

void AudioSource::Play() {
    playing_ = true;
    ++playCount_;
    GetScene().Service<AudioSystem>().Backend().Play(Serial(), clip_, loop_, channel_);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    GetScene().Service<AudioSystem>().Backend().Stop(Serial());
}

void AudioSource::OnDestroy() {
    // Otherwise a looped clip would play on with no source left to stop it.
    if (playing_) GetScene().Service<AudioSystem>().Backend().Stop(Serial());
    playing_ = false;
}

void AudioSource::LoadFields(FieldReader& in) {
    in.Clip("clip", clip_);
    in.Bool("loop", loop_);
}

}  // namespace host
