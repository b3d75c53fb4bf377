#pragma once
// An event the attribution service tracked. A field it does not supply is empty; the response is JSON text.
#include <optional>
#include <string>

namespace Game::SDK {

struct EventSuccessData {
    std::optional<std::string> message;
    std::optional<std::string> timestamp;
    std::optional<std::string> adid;
    std::optional<std::string> eventToken;
    std::optional<std::string> callbackId;
    std::optional<std::string> jsonResponse;
};

}  // namespace Game::SDK
