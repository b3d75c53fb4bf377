#pragma once
// The audio model: what plays where. A backend turns it into sound; the
// default one is silent, so headless runs and tests need no sound card.
#include <cstdint>
#include <memory>
#include <string>

namespace host {

class Scene;
class AudioSource;

// Sounds are mixed in two groups with a level each: the music and the effects.
enum class AudioChannel { Effects, Music };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `id` names one source; a new Play on the same id replaces its sound.
    virtual void Play(uint64_t id, const std::string& clip, bool loop, AudioChannel channel) = 0;
    virtual void Stop(uint64_t id) = 0;
    virtual void SetPaused(bool paused) = 0;
    // Levels from 0 (silent) to 1 (as recorded), for what plays and what will.
    virtual void SetLevels(float music, float effects) = 0;
};

class SilentAudioBackend : public AudioBackend {
public:
    void Play(uint64_t, const std::string&, bool, AudioChannel) override {}
    void Stop(uint64_t) override {}
    void SetPaused(bool) override {}
    void SetLevels(float, float) override {}
};

class AudioSystem {
public:
    explicit AudioSystem(Scene&) : backend_(std::make_unique<SilentAudioBackend>()) {}
    // The new backend takes the levels in force.
    void SetBackend(std::unique_ptr<AudioBackend> backend) {
        backend_ = std::move(backend);
        backend_->SetLevels(music_, effects_);
    }
    AudioBackend& Backend() { return *backend_; }

    // One global pause of all audio: playing sounds halt where they are and
    // go on from there when resumed.
    void SetPaused(bool paused) {
        paused_ = paused;
        backend_->SetPaused(paused);
    }
    bool Paused() const { return paused_; }

    // The levels of the two groups, each clamped to 0..1. The pause is above
    // them: a paused game is silent whatever its levels.
    void SetLevels(float music, float effects) {
        music_ = Clamped(music);
        effects_ = Clamped(effects);
        backend_->SetLevels(music_, effects_);
    }
    float MusicLevel() const { return music_; }
    float EffectsLevel() const { return effects_; }

private:
    static float Clamped(float v) { return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f; }

    std::unique_ptr<AudioBackend> backend_;
    bool paused_ = false;
    float music_ = 1.f;
    float effects_ = 1.f;
};

}  // namespace host
