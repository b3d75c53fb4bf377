#pragma once
// The audio model played through the mixer: every source plays on a
// channel of its own choosing, clips are loaded once from the content
// folder. With no sound device the mixer is opened on the silent driver, so
// the game behaves the same with or without speakers.
#include <SDL_mixer.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/audio/AudioSystem.h"

namespace platform {

class MixerAudio : public host::AudioBackend {
public:
    explicit MixerAudio(std::string contentDir) : contentDir_(std::move(contentDir)) {}
    ~MixerAudio() override;

    // Opens the device (or, failing that, the silent driver). False with
    // `error` only when neither opens; the game then runs without sound.
    bool Open(std::string& error);
    // The driver the mixer ended up on ("pulseaudio", "dummy", ...).
    const std::string& Driver() const { return driver_; }
    // What the sound libraries printed while the device was looked for
    // ("ALSA lib ..."): kept off the terminal, for the game's log.
    const std::vector<std::string>& Noise() const { return noise_; }

    void Play(uint64_t id, const std::string& clip, bool loop) override;
    void Stop(uint64_t id) override;
    void SetPaused(bool paused) override;

private:
    Mix_Chunk* Clip(const std::string& clip);

    std::string contentDir_;
    std::string driver_;
    std::vector<std::string> noise_;
    bool open_ = false;
    bool paused_ = false;
    std::unordered_map<std::string, Mix_Chunk*> clips_;
    // Which source a channel plays for, so that a new sound on a source
    // replaces its old one and a stop halts only its own.
    std::unordered_map<uint64_t, int> channelOf_;
};

}  // namespace platform
