#pragma once
// An app session the attribution service tracked. A field it does not supply is empty; the response is JSON text.
#include <optional>
#include <string>

namespace Game::SDK {

struct SessionSuccessData {
    std::optional<std::string> message;
    std::optional<std::string> timestamp;
    std::optional<std::string> adid;
    std::optional<std::string> jsonResponse;
};

}  // namespace Game::SDK
