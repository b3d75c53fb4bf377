#pragma once
// Keeps one clip from crowding the mix: at most so many voices of it at once,
// and no new voice sooner than a gap after its last start. The game still
// asks for every sound (and logs it); the mixer asks here whether to start
// it. Pure bookkeeping on the caller's clock, so it is tested without sound.
#include <functional>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/audio/MixSettings.h"

namespace host {

class VoiceLimiter {
public:
    enum class Verdict { Start, TooSoon, TooMany };

    explicit VoiceLimiter(MixSettings settings = {}) : settings_(std::move(settings)) {}

    // Whether a new voice of `clip` may start at `now` (seconds).
    Verdict Ask(const std::string& clip, double now) const;
    // A voice of `clip` started on `voice` (the mixer's channel) at `now`;
    // whatever that voice played before has ended.
    void Started(const std::string& clip, int voice, double now);
    // The voice stopped: halted, or its sound came to its end.
    void Ended(int voice);
    // Ends every voice for which `playing` says false.
    void Prune(const std::function<bool(int voice)>& playing);

    int Voices(const std::string& clip) const;
    // How loud a new voice of `clip` plays, 0 to 1: music (looped) and
    // effects each at their own level, times the clip's own.
    float Volume(const std::string& clip, bool looped) const;
    const MixSettings& Settings() const { return settings_; }

private:
    struct ClipState {
        std::vector<int> voices;
        double lastStart = -std::numeric_limits<double>::infinity();
    };

    MixSettings settings_;
    std::unordered_map<std::string, ClipState> clips_;
    std::unordered_map<int, std::string> clipOfVoice_;
};

}  // namespace host
