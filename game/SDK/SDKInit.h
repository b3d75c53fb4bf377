#pragma once
// Starts the two outside services once per launch: the social-network
// service and the install-attribution service. Nothing in the game reads what
// they report; every report is only written to the debug log.
//
// An import or a reset of all progress builds the scene anew within one
// launch. The first start keeps what it started across those scene changes
// (the services, their reports and the once-only flag), so a later copy in a
// rebuilt scene does nothing and the reports go on to the running scene's log.
#include <optional>
#include <string>

#include "game/SDK/AttributionData.h"
#include "game/SDK/EventFailureData.h"
#include "game/SDK/EventSuccessData.h"
#include "game/SDK/SessionFailureData.h"
#include "game/SDK/SessionSuccessData.h"
#include "host/scene/Component.h"

namespace host {
class Log;
class Scene;
}

namespace Game::SDK {

class SDKInit : public host::ComponentOf<SDKInit> {
public:
    static constexpr std::string_view kTypeName = "SDKInit";
    static constexpr size_t kAppTokenLength = 12;
    static constexpr std::string_view kSocialInitialized = "Social SDK initialized successfully";
    static constexpr std::string_view kSocialFailed = "Failed to initialize the social SDK";
    static constexpr std::string_view kAttributionStarted = "Attribution SDK initialization started manually";

    SDKInit() = default;
    SDKInit(const SDKInit&) = default;

    // The once-only flag of the launch `scene` belongs to.
    static bool Initialized(host::Scene& scene);

    // Configures and starts the attribution service with this object's token.
    void AttributionInit();

    // The reports of the attribution service. They write to `log` only; the
    // host has one log per scene, so the caller names it.
    static void AttributionChangedCallback(host::Log& log, const AttributionData& attributionData);
    static void EventSuccessCallback(host::Log& log, const EventSuccessData& eventSuccessData);
    static void EventFailureCallback(host::Log& log, const EventFailureData& eventFailureData);
    static void SessionSuccessCallback(host::Log& log, const SessionSuccessData& sessionSuccessData);
    static void SessionFailureCallback(host::Log& log, const SessionFailureData& sessionFailureData);

    void LoadFields(host::FieldReader& in) override;

protected:
    void Awake() override;

private:
    static void DeferredDeeplinkCallback(host::Log& log, const std::optional<std::string>& deeplinkURL);

    // Kept across scene changes for the launch: false until the first start.
    struct LaunchFlag {
        bool initialized = false;
    };
    std::string appToken;
};

}  // namespace Game::SDK
