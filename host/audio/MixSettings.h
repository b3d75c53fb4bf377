#pragma once
// How the sounds are mixed, authored in the content folder's "mix.json": how
// many voices one clip may have at once, how soon it may start again, and
// how loud the music and the effects are. Without the file nothing is
// capped and everything plays at full volume.
#include <map>
#include <string>
#include <vector>

namespace host {

struct ClipMix {
    int maxVoices = 0;              // voices of the clip at once; 0: no cap
    double minRestartSeconds = 0.0;  // a start sooner than this after the last is dropped
    float volume = 1.f;              // times the music's or the effects' volume
};

struct MixSettings {
    static constexpr const char* kFileName = "mix.json";

    float musicVolume = 1.f;    // looped sounds (the background music)
    float effectsVolume = 1.f;  // sounds played once
    ClipMix defaults;           // every clip not listed under "clips"
    std::map<std::string, ClipMix> clips;  // by clip path ("sfx/electric.wav")

    const ClipMix& Of(const std::string& clip) const;

    // Every problem goes into `errors`, naming the file and the field.
    static bool Parse(const std::string& text, const std::string& fileName, MixSettings& out,
                      std::vector<std::string>& errors);
    // A missing file leaves `out` as it is and is no error.
    static bool Load(const std::string& contentDir, MixSettings& out, std::vector<std::string>& errors);
};

}  // namespace host
