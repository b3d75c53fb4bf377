#pragma once
// How the attribution service is started: the app's token, where it reports
// to, how much it says, and where its log messages and reports go.
#include <functional>
#include <optional>
#include <string>

#include "game/SDK/AttributionData.h"
#include "game/SDK/EventFailureData.h"
#include "game/SDK/EventSuccessData.h"
#include "game/SDK/SessionFailureData.h"
#include "game/SDK/SessionSuccessData.h"

namespace Game::SDK {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionConfig {
    // A secret of the app: handed to the service, never written anywhere.
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    // Every log message of the service.
    std::function<void(const std::string&)> logDelegate;
    std::function<void(const EventSuccessData&)> eventSuccess;
    std::function<void(const EventFailureData&)> eventFailure;
    std::function<void(const SessionSuccessData&)> sessionSuccess;
    std::function<void(const SessionFailureData&)> sessionFailure;
    // Empty when the link arrived without a URL.
    std::function<void(const std::optional<std::string>&)> deferredDeeplink;
    std::function<void(const AttributionData&)> attributionChanged;
};

std::string_view NameOf(AttributionEnvironment environment);
std::string_view NameOf(AttributionLogLevel level);

}  // namespace Game::SDK
