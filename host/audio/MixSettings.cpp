/*
 * Turns the JSON text of the mix file into a MixSettings. Load finds and reads the file, Parse
 * checks the top level, and Reader checks single values and records each problem under its file
 * and field. A bad field does not end the parsing, so one run can report several mistakes. The
 * result is built in a local object and reaches `out` only when no error was added.
 */
#include "host/audio/MixSettings.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "host/system/Files.h"

namespace host {

namespace {

using nlohmann::json;

// The longest restart gap worth authoring: beyond it a clip would fall silent.
constexpr double kMaxRestartSeconds = 10.0;
constexpr int kMaxVoices = 64;

// In the methods below `at` is the path in front of the key: empty at the top level, else ending
// in a dot, as in "clips.sfx/electric.wav.".
struct Reader {
    const std::string& file;
    std::vector<std::string>& errors;

    void Error(const std::string& field, const std::string& what) { errors.push_back(file + ": " + field + ": " + what); }

    // An absent or bad value leaves `out` as the caller set it.
    void Volume(const json& j, const char* key, const std::string& at, float& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // The type test must come first, since get<double>() throws on a value that is not a
        // number.
        if (!it->is_number() || it->get<double>() < 0.0 || it->get<double>() > 1.0)
            return Error(at + key, "must be a number from 0 to 1");
        out = it->get<float>();
    }
    void Clip(const json& j, const std::string& at, ClipMix& out) {
        // Cuts the trailing dot off `at`, so that the message names the clip's entry itself.
        if (!j.is_object()) return Error(at.substr(0, at.size() - 1), "must be an object");
        for (auto& [key, value] : j.items())
            if (key != "maxVoices" && key != "minRestartSeconds" && key != "volume")
                Error(at + key, "is not a field of a clip's mix (maxVoices, minRestartSeconds, volume)");
        if (auto it = j.find("maxVoices"); it != j.end()) {
            if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > kMaxVoices)
                Error(at + "maxVoices", "must be a whole number from 0 (no cap) to " + std::to_string(kMaxVoices));
            else
                out.maxVoices = it->get<int>();
        }
        if (auto it = j.find("minRestartSeconds"); it != j.end()) {
            if (!it->is_number() || it->get<double>() < 0.0 || it->get<double>() > kMaxRestartSeconds)
                Error(at + "minRestartSeconds", "must be a number of seconds from 0 to 10");
            else
                out.minRestartSeconds = it->get<double>();
        }
        Volume(j, "volume", at, out.volume);
    }
};

}  // namespace

// The result refers into this object, so it must not be used once the settings are gone or
// replaced.
const ClipMix& MixSettings::Of(const std::string& clip) const {
    auto it = clips.find(clip);
    return it == clips.end() ? defaults : it->second;
}

bool MixSettings::Parse(const std::string& text, const std::string& fileName, MixSettings& out,
                        std::vector<std::string>& errors) {
    // The list may already hold errors from elsewhere, so success is judged by its growth from
    // this count.
    const size_t before = errors.size();
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(fileName + ": not a JSON object");
        return false;
    }
    Reader in{fileName, errors};
    MixSettings read;
    for (auto& [key, value] : j.items())
        if (key != "musicVolume" && key != "effectsVolume" && key != "maxVoices" && key != "minRestartSeconds" &&
            key != "clips")
            in.Error(key, "is not a field of the mix (musicVolume, effectsVolume, maxVoices, minRestartSeconds, clips)");
    in.Volume(j, "musicVolume", "", read.musicVolume);
    in.Volume(j, "effectsVolume", "", read.effectsVolume);
    // The clip defaults are the top level's own maxVoices and minRestartSeconds.
    json defaults = json::object();
    // Copied into an object of their own because Clip rejects keys it does not know, such as
    // musicVolume.
    for (const char* key : {"maxVoices", "minRestartSeconds"})
        if (j.contains(key)) defaults[key] = j[key];
    in.Clip(defaults, "", read.defaults);
    if (auto it = j.find("clips"); it != j.end()) {
        if (!it->is_object()) {
            in.Error("clips", "must map clip paths to their mix");
        } else {
            for (auto& [clip, mix] : it->items()) {
                // A clip changes only what it names: with a top-level maxVoices of 8, the entry
                // {"volume": 0.5} still gets 8 voices, at half volume.
                ClipMix m = read.defaults;
                m.volume = 1.f;
                in.Clip(mix, "clips." + clip + ".", m);
                read.clips[clip] = m;
            }
        }
    }
    if (errors.size() != before) return false;
    out = std::move(read);
    return true;
}

bool MixSettings::Load(const std::string& contentDir, MixSettings& out, std::vector<std::string>& errors) {
    const std::string path = contentDir + "/" + kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    std::string text, error;
    if (!Files::ReadAll(path, text, error)) {
        errors.push_back(path + ": " + error);
        return false;
    }
    return Parse(text, path, out, errors);
}

}  // namespace host
