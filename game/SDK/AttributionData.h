#pragma once
// What the attribution service reports when the install's attribution changes. A field it does not supply is empty.
#include <optional>
#include <string>

namespace Game::SDK {

struct AttributionData {
    std::optional<std::string> trackerName;
    std::optional<std::string> trackerToken;
    std::optional<std::string> network;
    std::optional<std::string> campaign;
    std::optional<std::string> adgroup;
    std::optional<std::string> creative;
    std::optional<std::string> clickLabel;
    std::optional<std::string> adid;
};

}  // namespace Game::SDK
