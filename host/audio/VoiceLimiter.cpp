/*
 * Keeps two maps in step, from clip to its voices and from voice to its clip, and judges new
 * starts by them. Ask records nothing: the caller reports a real start with Started, and an end
 * with Ended or Prune.
 */
#include "host/audio/VoiceLimiter.h"

#include <algorithm>

namespace host {

VoiceLimiter::Verdict VoiceLimiter::Ask(const std::string& clip, double now) const {
    auto it = clips_.find(clip);
    if (it == clips_.end()) return Verdict::Start;
    const ClipMix& mix = settings_.Of(clip);
    // A start on the gap itself is allowed, whatever the clock's rounding.
    if (now - it->second.lastStart < mix.minRestartSeconds - 1e-9) return Verdict::TooSoon;
    if (mix.maxVoices > 0 && static_cast<int>(it->second.voices.size()) >= mix.maxVoices) return Verdict::TooMany;
    return Verdict::Start;
}

void VoiceLimiter::Started(const std::string& clip, int voice, double now) {
    // A channel used again must leave its old clip first, or it would count against both.
    Ended(voice);
    ClipState& state = clips_[clip];
    state.voices.push_back(voice);
    state.lastStart = now;
    clipOfVoice_[voice] = clip;
}

// The clip's entry stays even without voices, because its last start still decides the restart
// gap.
void VoiceLimiter::Ended(int voice) {
    auto it = clipOfVoice_.find(voice);
    if (it == clipOfVoice_.end()) return;
    std::vector<int>& voices = clips_[it->second].voices;
    voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end());
    clipOfVoice_.erase(it);
}

void VoiceLimiter::Prune(const std::function<bool(int)>& playing) {
    // Ended erases from the map walked here, so the voices are gathered first.
    std::vector<int> ended;
    for (const auto& [voice, clip] : clipOfVoice_)
        if (!playing(voice)) ended.push_back(voice);
    for (int voice : ended) Ended(voice);
}

int VoiceLimiter::Voices(const std::string& clip) const {
    auto it = clips_.find(clip);
    return it == clips_.end() ? 0 : static_cast<int>(it->second.voices.size());
}

float VoiceLimiter::Volume(const std::string& clip, bool looped) const {
    const float level = looped ? settings_.musicVolume : settings_.effectsVolume;
    return std::clamp(level * settings_.Of(clip).volume, 0.f, 1.f);
}

}  // namespace host
