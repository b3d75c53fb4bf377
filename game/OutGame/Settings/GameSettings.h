#pragma once
// The player's preferences, kept in "settings.json" beside the saves: how many
// levels a buy button takes, the two volumes, how amounts are written, the
// interface's scale and its accessibility switches. Nothing here is progress,
// so a missing or broken file only means the defaults.
#include <string>
#include <string_view>
#include <vector>

namespace Game::OutGame {

// How many levels one press of a buy button takes: one, up to ten, or as many
// as the purse allows.
enum class BuyMode { X1, X10, Max };

// How coin amounts are written: the unit letters (1.5k, 2M), or a
// mantissa and a power of ten (1.50e21), the power a multiple of three for
// the engineering form.
enum class Notation { Suffix, Scientific, Engineering };

struct GameSettings {
    static constexpr int kFormatVersion = 1;
    static constexpr int kMinVolume = 0;
    static constexpr int kMaxVolume = 100;
    static constexpr int kMinUiScale = 75;
    static constexpr int kMaxUiScale = 150;
    static constexpr std::string_view kUiScaleName = "UiScale";

    BuyMode buyMode = BuyMode::X1;
    int musicVolume = 100;    // percent
    int effectsVolume = 100;  // percent
    Notation notation = Notation::Suffix;
    int uiScale = 100;  // percent
    bool colourBlindPalette = false;
    bool reducedEffects = false;
    bool showFps = false;

    bool operator==(const GameSettings&) const = default;

    // One JSON object, keys in field order.
    std::string ToJson() const;
    // Every key is required and checked; false with `error` naming the key
    // at fault. `out` is only replaced on success.
    static bool FromJson(const std::string& text, GameSettings& out, std::string& error);
    // As FromJson, but a key whose value no game writes keeps its default and
    // is told in `dropped` (one message each) instead of failing the whole
    // text: one bad field must not cost the player every other setting.
    // False only for a text that is no settings object at all.
    static bool FromJsonKeepingGood(const std::string& text, GameSettings& out, std::vector<std::string>& dropped,
                                    std::string& error);

    // Sets one setting by its name (a JSON key, "MusicVolume") from its text
    // form ("40", "scientific", "on"). False with `error` saying what the
    // setting takes; nothing changes then.
    bool Set(std::string_view name, std::string_view value, std::string& error);
    // The text form of one setting, as Set takes it; empty for an unknown name.
    std::string Get(std::string_view name) const;
    // Every name Set knows, in field order.
    static const std::vector<std::string_view>& Names();

    static std::string_view NameOf(BuyMode mode);
    static std::string_view NameOf(Notation notation);
    static bool TryParse(std::string_view text, BuyMode& out);
    static bool TryParse(std::string_view text, Notation& out);
};

}  // namespace Game::OutGame
