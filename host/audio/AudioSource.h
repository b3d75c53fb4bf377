#pragma once
// A place sounds come from. It holds one clip at a time: playing a new clip
// on it replaces the one it was playing.
#include <string>

#include "host/audio/AudioSystem.h"
#include "host/scene/Component.h"

namespace host {

class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr std::string_view kTypeName = "AudioSource";

    void SetClip(std::string clip) { clip_ = std::move(clip); }
    const std::string& Clip() const { return clip_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }
    // Which level the source's sounds play at; effects unless told.
    void SetChannel(AudioChannel channel) { channel_ = channel; }
    AudioChannel Channel() const { return channel_; }

    // Starts the clip from its beginning.
    void Play();
    void Stop();
    // True from Play until Stop (or, for a one-shot, until the backend ends
    // it; the model does not time clips). A global pause does not change it.
    bool IsPlaying() const { return playing_; }
    int PlayCount() const { return playCount_; }

    void LoadFields(FieldReader& in) override;

protected:
    void OnDestroy() override;

private:
    std::string clip_;
    bool loop_ = false;
    AudioChannel channel_ = AudioChannel::Effects;
    bool playing_ = false;
    int playCount_ = 0;
};

}  // namespace host
