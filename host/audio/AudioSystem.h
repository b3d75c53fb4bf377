#pragma once
// The audio model: what plays where. A backend turns it into sound; the
// default one is silent, so headless runs and tests need no sound card.
#include <memory>
#include <string>

namespace host {

class Scene;
class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // `id` names one source; a new Play on the same id replaces its sound.
    virtual void Play(uint64_t id, const std::string& clip, bool loop) = 0;
    virtual void Stop(uint64_t id) = 0;
    virtual void SetPaused(bool paused) = 0;
};

class SilentAudioBackend : public AudioBackend {
public:
    void Play(uint64_t, const std::string&, bool) override {}
    void Stop(uint64_t) override {}
    void SetPaused(bool) override {}
};

class AudioSystem {
public:
    explicit AudioSystem(Scene&) : backend_(std::make_unique<SilentAudioBackend>()) {}
    void SetBackend(std::unique_ptr<AudioBackend> backend) { backend_ = std::move(backend); }
    AudioBackend& Backend() { return *backend_; }

    // One global pause of all audio: playing sounds halt where they are and
    // go on from there when resumed.
    void SetPaused(bool paused) {
        paused_ = paused;
        backend_->SetPaused(paused);
    }
    bool Paused() const { return paused_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    bool paused_ = false;
};

}  // namespace host
