/*
 * Writes and reads a tick count as a small JSON object, refusing what a signed 64-bit integer
 * cannot hold.
 */
#include "game/OutGame/Save/JsonDateTime.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "game/OutGame/Save/JsonReading.h"

namespace Game::OutGame::Save {

std::string JsonDateTime::ToJson() const {
    nlohmann::ordered_json j;
    j["value"] = value;
    return j.dump();
}

bool JsonDateTime::FromJson(const std::string& text, JsonDateTime& out, std::string& error) {
    nlohmann::json j;
    if (!ParseObject(text, j, error)) return false;
    auto it = j.find("value");
    if (it == j.end()) {
        error = "has no \"value\"";
        return false;
    }
    // A tick count beyond the signed 64-bit range comes back unsigned; it is no time we wrote.
    if (it->is_number_unsigned() &&
        it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        error = "\"value\" is out of range";
        return false;
    }
    // The unsigned check has to come first: 9223372036854775808 also counts as an integer here,
    // yet does not fit int64_t. A value written as 3.0 is a float and is refused.
    if (!it->is_number_integer()) {
        error = "\"value\" is not a whole number";
        return false;
    }
    out.value = it->get<int64_t>();
    return true;
}

}  // namespace Game::OutGame::Save
