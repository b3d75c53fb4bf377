#include "host/draw/SortingLayers.h"

#include <array>

#include "host/content/FieldReader.h"

namespace host {

namespace {
// New layers go where they belong in the draw order; content refers to them
// by name, so inserting one shifts indices without breaking any file.
constexpr std::array<std::string_view, 8> kNames = {
    "Background", "Default", "Enemy", "Player", "Bullet", "Effect", "Foreground", "UI",
};
}  // namespace

std::span<const std::string_view> SortingLayers::Names() { return kNames; }

std::optional<int> SortingLayers::IndexOf(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

bool SortingLayers::Read(FieldReader& in, std::string_view key, std::string& out) {
    std::string name;
    if (!in.String(key, name)) return false;
    if (!IndexOf(name)) {
        std::string known;
        for (std::string_view n : kNames) {
            if (!known.empty()) known += ", ";
            known += n;
        }
        in.Error(key, "unknown sorting layer '" + name + "' (known: " + known + ")");
        return false;
    }
    out = std::move(name);
    return true;
}

}  // namespace host
