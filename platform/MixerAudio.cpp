/*
 * Plays each source's sound on a mixer channel and keeps the maps that tie source ids, channels
 * and loaded clips together. Open has to succeed first: until then Play does nothing, while levels
 * and the paused state are only remembered. A play passes the voice limiter, replaces the source's
 * old sound, takes a free channel and gets its volume from the authored mix times the player's
 * level. Refused plays are counted and reported through the log.
 */
#include "platform/MixerAudio.h"

#include <SDL.h>

#include <cstdio>

#include "platform/StderrCapture.h"

namespace platform {

namespace {

constexpr int kChannels = 48;
constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;

bool OpenDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // On failure the audio subsystem is shut down again, so the next attempt initialises it anew
    // and picks up a changed driver hint.
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

MixerAudio::MixerAudio(std::string contentDir, host::MixSettings mix, std::function<double()> now)
    : contentDir_(std::move(contentDir)), limiter_(std::move(mix)), now_(std::move(now)) {
    if (!now_) now_ = [] { return static_cast<double>(SDL_GetTicks64()) / 1000.0; };
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    // Playback stops before the chunks it reads are freed, and the mixer closes before the
    // subsystem under it.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : clips_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::Open(std::string& error) {
    StderrCapture quiet;
    std::string first;
    const bool opened = OpenDevice(first);
    // Capture ends here, so the noise kept is that of the first attempt alone.
    noise_ = quiet.Finish();
    if (!opened) {
        // No sound card: the silent driver keeps every clip's timing and
        // channel use as they would be, without a device.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string second;
        if (!OpenDevice(second)) {
            error = "no sound device (" + first + "), and the silent driver failed too (" + second + ")";
            return false;
        }
    }
    open_ = true;
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    Mix_AllocateChannels(kChannels);
    return true;
}

Mix_Chunk* MixerAudio::Clip(const std::string& clip) {
    auto it = clips_.find(clip);
    if (it != clips_.end()) return it->second;
    const std::string path = contentDir_ + "/" + clip;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) std::fprintf(stderr, "idle-defence: cannot load the sound '%s': %s\n", path.c_str(), Mix_GetError());
    // A failed load is stored as null too, so a missing file is reported once and not read again
    // on each play.
    clips_.emplace(clip, chunk);
    return chunk;
}

void MixerAudio::Tell(double now) {
    if (!log_) return;
    if (const std::string line = drops_.Report(now); !line.empty()) log_(line);
}

// Adding 0.5 before the cast rounds to the nearest unit: authored 0.5 at level 0.7 gives 44.8 of
// 128, so 45.
int MixerAudio::VolumeOf(const Voice& voice) const {
    const float level = voice.group == host::AudioChannel::Music ? music_ : effects_;
    return static_cast<int>(voice.authored * level * static_cast<float>(MIX_MAX_VOLUME) + 0.5f);
}

void MixerAudio::SetLevels(float music, float effects) {
    music_ = music;
    effects_ = effects;
    if (!open_) return;
    for (const auto& [channel, voice] : voiceOf_) Mix_Volume(channel, VolumeOf(voice));
}

void MixerAudio::Play(uint64_t id, const std::string& clip, bool loop, host::AudioChannel group) {
    if (!open_ || clip.empty()) return;
    const double now = now_();
    // A paused channel still counts as playing to the mixer, so pausing does not make its voice
    // look ended.
    limiter_.Prune([](int channel) { return Mix_Playing(channel) != 0; });
    if (limiter_.Ask(clip, now) != host::VoiceLimiter::Verdict::Start) {
        // The clip is crowding the mix: this one is not heard, and the
        // source's own sound plays on.
        ++dropped_;
        drops_.Drop(clip);
        Tell(now);
        return;
    }
    Tell(now);
    // Halting the source's old sound first frees its channel for the new one.
    Stop(id);
    Mix_Chunk* chunk = Clip(clip);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {  // every channel busy: this one-shot is dropped
        drops_.Drop(clip);
        return;
    }
    // A channel taken from another source (its sound had ended) is now ours.
    for (auto it = channelOf_.begin(); it != channelOf_.end();)
        it = it->second == channel ? channelOf_.erase(it) : std::next(it);
    channelOf_[id] = channel;
    limiter_.Started(clip, channel, now);
    // The authored mix says how loud music and effects are against each other;
    // the player's levels come on top.
    const Voice voice{group, limiter_.Volume(clip, group == host::AudioChannel::Music)};
    voiceOf_[channel] = voice;
    Mix_Volume(channel, VolumeOf(voice));
    // Pausing all channels reaches just those playing at that moment, so a sound started during a
    // pause is paused here.
    if (paused_) Mix_Pause(channel);
}

void MixerAudio::Stop(uint64_t id) {
    auto it = channelOf_.find(id);
    if (it == channelOf_.end()) return;
    if (open_) Mix_HaltChannel(it->second);
    limiter_.Ended(it->second);
    channelOf_.erase(it);
}

// An entry outlives a sound that ends by itself, hence the question to the mixer as well as the
// map.
std::optional<int> MixerAudio::ChannelOf(uint64_t id) const {
    auto it = channelOf_.find(id);
    if (it == channelOf_.end() || !open_ || !Mix_Playing(it->second)) return std::nullopt;
    return it->second;
}

void MixerAudio::SetPaused(bool paused) {
    paused_ = paused;
    if (!open_) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

}  // namespace platform
