/*
 * Gives the environment and log level settings as lower-case words, which the local attribution
 * service puts into its start message.
 */
#include "game/SDK/AttributionConfig.h"

namespace Game::SDK {

std::string_view NameOf(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

std::string_view NameOf(AttributionLogLevel level) {
    switch (level) {
        case AttributionLogLevel::Verbose: return "verbose";
        case AttributionLogLevel::Debug: return "debug";
        case AttributionLogLevel::Info: return "info";
        case AttributionLogLevel::Warn: return "warn";
        case AttributionLogLevel::Error: return "error";
        case AttributionLogLevel::Assert: return "assert";
        case AttributionLogLevel::Suppress: return "suppress";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new level is not handled.
    return "";
}

}  // namespace Game::SDK
