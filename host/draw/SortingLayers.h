#pragma once
// The fixed draw order of sorting layers, back to front. Content names layers
// by text; the renderer sorts by index, then by each renderer's order.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace host {

class FieldReader;

class SortingLayers {
public:
    static constexpr std::string_view kDefault = "Default";

    static std::span<const std::string_view> Names();
    // Nothing for a name that is not one of Names().
    static std::optional<int> IndexOf(std::string_view name);

    // Reads a layer name from content into `out`; an unknown name is a load
    // error on that field and leaves `out` unchanged.
    static bool Read(FieldReader& in, std::string_view key, std::string& out);
};

}  // namespace host
