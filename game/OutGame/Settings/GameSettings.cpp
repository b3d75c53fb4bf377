/*
 * Turns the player's settings into JSON and back, and reads or changes a single setting by its
 * name in text form. Both JSON readers share one path: FromJsonKeepingGood checks the fields one
 * by one and collects a message for each bad value, and FromJson runs it and fails if there was
 * any message. Results are built in a local object and copied out at the end, so a failed read
 * leaves the caller's settings alone. The key constants serve the JSON and the by-name calls
 * alike, and NameOf is the one source of the enum spellings that TryParse accepts.
 */
#include "game/OutGame/Settings/GameSettings.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "game/OutGame/Save/JsonReading.h"

namespace Game::OutGame {

namespace {

using nlohmann::json;

// These strings are both the keys in the file and the names Set and Get take. Renaming one makes
// the value under the old key go unread in existing files, so that setting falls back to its
// default without a message.
constexpr std::string_view kVersion = "Version";
constexpr std::string_view kBuyMode = "BuyMode";
constexpr std::string_view kMusicVolume = "MusicVolume";
constexpr std::string_view kEffectsVolume = "EffectsVolume";
constexpr std::string_view kNotation = "Notation";
constexpr std::string_view kUiScale = GameSettings::kUiScaleName;
constexpr std::string_view kColourBlindPalette = "ColourBlindPalette";
constexpr std::string_view kReducedEffects = "ReducedEffects";
constexpr std::string_view kShowFps = "ShowFps";

using Save::Quoted;

// The whole text must be the number: "40%" stops at the percent sign and fails, as do a leading
// space or plus sign and a value too big for int. `out` may already hold 40 by then, so callers
// pass a scratch variable, not a field.
bool ParseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc{} && ptr == end;
}

// Case matters here. `out` is untouched on failure, which lets Set pass the field itself.
bool ParseSwitch(std::string_view text, bool& out) {
    if (text == "on" || text == "true") {
        out = true;
        return true;
    }
    if (text == "off" || text == "false") {
        out = false;
        return true;
    }
    return false;
}

std::string RangeText(int lo, int hi) { return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi); }

// A whole number within [lo, hi], or a message saying what the key takes.
bool ReadInt(const json& j, std::string_view key, int lo, int hi, int& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;  // a key left out keeps its default
    // The range is checked in 64 bits before the cast to int: 4294967336 cut to 32 bits would pass
    // as 40. A value written as 40.0 is a floating-point number to the JSON library and is
    // refused.
    if (!it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi) {
        error = Quoted(key) + " must be " + RangeText(lo, hi);
        return false;
    }
    out = static_cast<int>(it->get<int64_t>());
    return true;
}

bool ReadBool(const json& j, std::string_view key, bool& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) {
        error = Quoted(key) + " must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

// The type of `out` picks the TryParse overload; neither overload writes to it on failure, so the
// default survives a bad name.
template <class E>
bool ReadName(const json& j, std::string_view key, E& out, std::string_view choices, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string() || !GameSettings::TryParse(it->get<std::string>(), out)) {
        error = Quoted(key) + " must be one of " + std::string(choices);
        return false;
    }
    return true;
}

// Used in messages only; a change to the names in NameOf has to be repeated here by hand.
constexpr std::string_view kBuyModes = "x1, x10, max";
constexpr std::string_view kNotations = "suffix, scientific, engineering";

}  // namespace

std::string_view GameSettings::NameOf(BuyMode mode) {
    switch (mode) {
        case BuyMode::X1: return "x1";
        case BuyMode::X10: return "x10";
        case BuyMode::Max: return "max";
    }
    // Reached only by a value outside the enumerators; it gives the default's name, so the text
    // can still be read back.
    return "x1";
}

std::string_view GameSettings::NameOf(Notation notation) {
    switch (notation) {
        case Notation::Suffix: return "suffix";
        case Notation::Scientific: return "scientific";
        case Notation::Engineering: return "engineering";
    }
    return "suffix";
}

// A new mode must be added to this list as well as to NameOf, or it would be written to the file
// and then refused on reading.
bool GameSettings::TryParse(std::string_view text, BuyMode& out) {
    for (BuyMode m : {BuyMode::X1, BuyMode::X10, BuyMode::Max})
        if (text == NameOf(m)) {
            out = m;
            return true;
        }
    return false;
}

bool GameSettings::TryParse(std::string_view text, Notation& out) {
    for (Notation n : {Notation::Suffix, Notation::Scientific, Notation::Engineering})
        if (text == NameOf(n)) {
            out = n;
            return true;
        }
    return false;
}

// The version is left out since it is not a setting: Set and Get treat it as an unknown name.
const std::vector<std::string_view>& GameSettings::Names() {
    static const std::vector<std::string_view> names = {kBuyMode,  kMusicVolume,        kEffectsVolume,
                                                        kNotation, kUiScale,            kColourBlindPalette,
                                                        kReducedEffects, kShowFps};
    return names;
}

std::string GameSettings::ToJson() const {
    // The ordered type keeps keys as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json j;
    j[kVersion] = kFormatVersion;
    j[kBuyMode] = NameOf(buyMode);
    j[kMusicVolume] = musicVolume;
    j[kEffectsVolume] = effectsVolume;
    j[kNotation] = NameOf(notation);
    j[kUiScale] = uiScale;
    j[kColourBlindPalette] = colourBlindPalette;
    j[kReducedEffects] = reducedEffects;
    j[kShowFps] = showFps;
    return j.dump(2) + "\n";
}

bool GameSettings::FromJson(const std::string& text, GameSettings& out, std::string& error) {
    GameSettings s;
    std::vector<std::string> dropped;
    if (!FromJsonKeepingGood(text, s, dropped, error)) return false;
    if (!dropped.empty()) {
        // Only the first fault is told, in reading order: with a bad MusicVolume and a bad
        // UiScale, the error is about MusicVolume.
        error = dropped.front();
        return false;
    }
    out = s;
    return true;
}

bool GameSettings::FromJsonKeepingGood(const std::string& text, GameSettings& out, std::vector<std::string>& dropped,
                                       std::string& error) {
    json j;
    if (!Save::ParseObject(text, j, error)) return false;
    // A missing version is accepted and so is one above kFormatVersion; 0, a negative or a
    // non-integer fails the whole text.
    if (auto it = j.find(kVersion); it != j.end() && (!it->is_number_integer() || it->get<int64_t>() < 1)) {
        error = Quoted(kVersion) + " must be a whole number of 1 or more";
        return false;
    }
    // Starts from the defaults, not from what `out` held, so a key that is absent or bad ends up
    // at its default.
    GameSettings s;
    dropped.clear();
    std::string why;
    // `why` is shared by all the reads. Each read runs as the argument of its own keep call, so
    // the message pushed is the one that read has just set.
    auto keep = [&](bool read) {
        if (!read) dropped.push_back(why);
    };
    keep(ReadName(j, kBuyMode, s.buyMode, kBuyModes, why));
    keep(ReadInt(j, kMusicVolume, kMinVolume, kMaxVolume, s.musicVolume, why));
    keep(ReadInt(j, kEffectsVolume, kMinVolume, kMaxVolume, s.effectsVolume, why));
    keep(ReadName(j, kNotation, s.notation, kNotations, why));
    keep(ReadInt(j, kUiScale, kMinUiScale, kMaxUiScale, s.uiScale, why));
    keep(ReadBool(j, kColourBlindPalette, s.colourBlindPalette, why));
    keep(ReadBool(j, kReducedEffects, s.reducedEffects, why));
    keep(ReadBool(j, kShowFps, s.showFps, why));
    out = s;
    return true;
}

bool GameSettings::Set(std::string_view name, std::string_view value, std::string& error) {
    auto number = [&](int lo, int hi, int& field) {
        // Parsed into a local first, so "140" for a volume is refused by the range check with the
        // field still at its old value.
        int v = 0;
        if (!ParseInt(value, v) || v < lo || v > hi) {
            error = std::string(name) + " takes " + RangeText(lo, hi) + ", not '" + std::string(value) + "'";
            return false;
        }
        field = v;
        return true;
    };
    auto onOff = [&](bool& field) {
        if (!ParseSwitch(value, field)) {
            error = std::string(name) + " takes on or off, not '" + std::string(value) + "'";
            return false;
        }
        return true;
    };
    if (name == kBuyMode) {
        if (TryParse(value, buyMode)) return true;
        error = std::string(name) + " takes one of " + std::string(kBuyModes) + ", not '" + std::string(value) + "'";
        return false;
    }
    if (name == kNotation) {
        if (TryParse(value, notation)) return true;
        error = std::string(name) + " takes one of " + std::string(kNotations) + ", not '" + std::string(value) + "'";
        return false;
    }
    if (name == kMusicVolume) return number(kMinVolume, kMaxVolume, musicVolume);
    if (name == kEffectsVolume) return number(kMinVolume, kMaxVolume, effectsVolume);
    if (name == kUiScale) return number(kMinUiScale, kMaxUiScale, uiScale);
    if (name == kColourBlindPalette) return onOff(colourBlindPalette);
    if (name == kReducedEffects) return onOff(reducedEffects);
    if (name == kShowFps) return onOff(showFps);
    std::string all;
    // Built from Names(), so a setting added to Set but not there would work yet be missing from
    // this message.
    for (std::string_view n : Names()) all += (all.empty() ? "" : ", ") + std::string(n);
    error = "there is no setting '" + std::string(name) + "'; the settings are " + all;
    return false;
}

// Gives one fixed spelling whatever Set was given: a switch set with "true" reads back as "on",
// which Set takes again.
std::string GameSettings::Get(std::string_view name) const {
    auto onOff = [](bool b) { return std::string(b ? "on" : "off"); };
    if (name == kBuyMode) return std::string(NameOf(buyMode));
    if (name == kNotation) return std::string(NameOf(notation));
    if (name == kMusicVolume) return std::to_string(musicVolume);
    if (name == kEffectsVolume) return std::to_string(effectsVolume);
    if (name == kUiScale) return std::to_string(uiScale);
    if (name == kColourBlindPalette) return onOff(colourBlindPalette);
    if (name == kReducedEffects) return onOff(reducedEffects);
    if (name == kShowFps) return onOff(showFps);
    return {};
}

}  // namespace Game::OutGame
