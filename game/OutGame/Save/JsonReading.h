#pragma once
// What every reader of the game's own JSON files (the saves, the settings,
// the statistics, an export) does before it looks at a field: one parse
// that tells a broken text from a text that is no object, and messages that
// name their keys alike.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Game::OutGame::Save {

// `key` in double quotes, as the messages name a key.
std::string Quoted(std::string_view key);
// Sets `error` and gives false, so that a refusal is one line.
bool Fail(std::string& error, std::string message);
// `text` as one JSON object; else false, with "is not valid JSON" or "is not
// a JSON object" in `error`.
bool ParseObject(const std::string& text, nlohmann::json& out, std::string& error);

}  // namespace Game::OutGame::Save
