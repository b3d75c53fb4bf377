/*
 * Holds the shared first step of reading JSON and the helpers for its error messages.
 */
#include "game/OutGame/Save/JsonReading.h"

namespace Game::OutGame::Save {

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

bool ParseObject(const std::string& text, nlohmann::json& out, std::string& error) {
    // With exceptions off, broken text gives a discarded value, so `out` is overwritten even on
    // failure.
    out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) return Fail(error, "is not valid JSON");
    if (!out.is_object()) return Fail(error, "is not a JSON object");
    return true;
}

}  // namespace Game::OutGame::Save
