#pragma once
// The audio model played through the mixer: every source plays on a
// channel of its own choosing, clips are loaded once from the content
// folder. With no sound device the mixer is opened on the silent driver, so
// the game behaves the same with or without speakers. The mix (voices of a
// clip at once, how soon it restarts, music and effects levels) follows the
// content's mix settings, under the player's music and effects levels.
#include <SDL_mixer.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/audio/AudioSystem.h"
#include "host/audio/DroppedPlays.h"
#include "host/audio/MixSettings.h"
#include "host/audio/VoiceLimiter.h"

namespace platform {

class MixerAudio : public host::AudioBackend {
public:
    // `now` is the clock the mix's gaps are measured on, in seconds; by
    // default the real time since SDL started.
    explicit MixerAudio(std::string contentDir, host::MixSettings mix = {}, std::function<double()> now = {});
    ~MixerAudio() override;

    // Opens the device (or, failing that, the silent driver). False with
    // `error` only when neither opens; the game then runs without sound.
    bool Open(std::string& error);
    // The driver the mixer ended up on ("pulseaudio", "dummy", ...).
    const std::string& Driver() const { return driver_; }
    // What the sound libraries printed while the device was looked for
    // ("ALSA lib ..."): kept off the terminal, for the game's log.
    const std::vector<std::string>& Noise() const { return noise_; }

    void Play(uint64_t id, const std::string& clip, bool loop, host::AudioChannel channel) override;
    void Stop(uint64_t id) override;
    void SetPaused(bool paused) override;
    void SetLevels(float music, float effects) override;

    // The channel a source's sound plays on, while it plays.
    std::optional<int> ChannelOf(uint64_t id) const;
    // Sounds asked for but not started because their clip was at its cap.
    uint64_t Dropped() const { return dropped_; }
    // Where the mixer says, at most once a second, how many plays it left
    // unheard and of which clips (the game's log).
    void SetLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

private:
    // What each mixer channel plays, for a change of the player's levels: its
    // group and the authored volume of its clip.
    struct Voice {
        host::AudioChannel group = host::AudioChannel::Effects;
        float authored = 1.f;
    };

    Mix_Chunk* Clip(const std::string& clip);
    // Logs what was dropped, when a line is due.
    void Tell(double now);
    // The authored volume times the player's level of the group, in the mixer's units.
    int VolumeOf(const Voice& voice) const;

    std::string contentDir_;
    std::string driver_;
    std::vector<std::string> noise_;
    bool open_ = false;
    bool paused_ = false;
    std::unordered_map<std::string, Mix_Chunk*> clips_;
    // Which source a channel plays for, so that a new sound on a source
    // replaces its old one and a stop halts only its own.
    std::unordered_map<uint64_t, int> channelOf_;
    host::VoiceLimiter limiter_;
    std::function<double()> now_;
    uint64_t dropped_ = 0;
    host::DroppedPlays drops_;
    std::function<void(const std::string&)> log_;
    std::unordered_map<int, Voice> voiceOf_;
    float music_ = 1.f;
    float effects_ = 1.f;
};

}  // namespace platform
