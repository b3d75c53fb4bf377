/*
 * Starts two services through the store that `Kept` returns and turns what they report into lines
 * of the debug log. Awake tests and sets a flag in that store, starts the social service, then has
 * AttributionInit build a configuration and pass it to the attribution service. Each callback in
 * that configuration looks up the current log and hands it, with the report, to a static method
 * that writes a headline and then the details. Those methods share the small helpers at the top,
 * so the lines of related reports keep the same labels and order. LoadFields reads and checks the
 * token that AttributionInit later copies into the configuration.
 */
#include "game/SDK/SDKInit.h"

#include <algorithm>

#include "game/SDK/AttributionConfig.h"
#include "game/SDK/SdkServices.h"
#include "host/content/FieldReader.h"
#include "host/system/Log.h"
#include "host/scene/Scene.h"

namespace Game::SDK {

namespace {

// An absent value writes no line at all, while a present but empty one still writes its label.
void Field(host::Log& log, std::string_view label, const std::optional<std::string>& value) {
    if (value) log.Write(std::string(label) + *value);
}

// What a session report and an event report say alike, success or failure.
template <class Report>
void SessionFields(host::Log& log, const Report& d) {
    Field(log, "Message: ", d.message);
    Field(log, "Timestamp: ", d.timestamp);
    Field(log, "Adid: ", d.adid);
}

// Works for both event reports because they use the same member names. EventSuccessData has no
// willRetry, so the failure callback writes that line itself.
template <class Report>
void EventFields(host::Log& log, const Report& d) {
    SessionFields(log, d);
    Field(log, "EventToken: ", d.eventToken);
    Field(log, "CallbackId: ", d.callbackId);
    Field(log, "JsonResponse: ", d.jsonResponse);
}

void WillRetry(host::Log& log, bool willRetry) {
    log.Write(std::string("WillRetry: ") + (willRetry ? "True" : "False"));
}

}  // namespace

bool SDKInit::Initialized(host::Scene& scene) { return scene.Kept().Get<LaunchFlag>().initialized; }

void SDKInit::Awake() {
    host::KeptAcrossScenes& kept = GetScene().Kept();
    // A reference, so the assignment below changes the kept flag and not a local copy.
    bool& initialized = kept.Get<LaunchFlag>().initialized;
    if (initialized) return;
    // Set before either service is started, so a start that fails is not tried again by a later
    // copy in the same launch.
    initialized = true;
    SocialService& social = kept.Get<SdkServices>().Social();
    // The services and their reports outlive this scene with `kept`; they
    // write to whichever scene's log holds it then.
    social.Init([&kept, &social] {
        // The outcome is asked for when the callback runs, not when it is handed over, so the
        // message fits the state at completion.
        kept.CurrentLog().Write(std::string(social.IsInitialized() ? kSocialInitialized : kSocialFailed));
    });
    // Does not depend on the social callback having run or on its outcome.
    AttributionInit();
}

void SDKInit::AttributionInit() {
    host::Scene& scene = GetScene();
    host::KeptAcrossScenes& kept = scene.Kept();
    const bool debug = scene.IsDebugBuild();
    scene.GetLog().Write(std::string(kAttributionStarted));
    AttributionConfig config;
    config.appToken = appToken;
    config.environment = debug ? AttributionEnvironment::Sandbox : AttributionEnvironment::Production;
    config.logLevel = AttributionLogLevel::Verbose;
    // The log is looked up at each report: a rebuilt scene has its own.
    config.logDelegate = [&kept](const std::string& message) { kept.CurrentLog().Write(message); };
    config.eventSuccess = [&kept](const EventSuccessData& d) { EventSuccessCallback(kept.CurrentLog(), d); };
    config.eventFailure = [&kept](const EventFailureData& d) { EventFailureCallback(kept.CurrentLog(), d); };
    config.sessionSuccess = [&kept](const SessionSuccessData& d) { SessionSuccessCallback(kept.CurrentLog(), d); };
    config.sessionFailure = [&kept](const SessionFailureData& d) { SessionFailureCallback(kept.CurrentLog(), d); };
    config.deferredDeeplink = [&kept](const std::optional<std::string>& url) {
        DeferredDeeplinkCallback(kept.CurrentLog(), url);
    };
    config.attributionChanged = [&kept](const AttributionData& d) {
        AttributionChangedCallback(kept.CurrentLog(), d);
    };
    // Comes last because a service may report from within Start: LocalAttributionService calls
    // logDelegate there.
    kept.Get<SdkServices>().Attribution().Start(config);
}

void SDKInit::AttributionChangedCallback(host::Log& log, const AttributionData& d) {
    log.Write("Attribution changed!");
    Field(log, "Tracker name: ", d.trackerName);
    Field(log, "Tracker token: ", d.trackerToken);
    Field(log, "Network: ", d.network);
    Field(log, "Campaign: ", d.campaign);
    Field(log, "Adgroup: ", d.adgroup);
    Field(log, "Creative: ", d.creative);
    Field(log, "Click label: ", d.clickLabel);
    Field(log, "ADID: ", d.adid);
}

void SDKInit::EventSuccessCallback(host::Log& log, const EventSuccessData& d) {
    log.Write("Event tracked successfully!");
    EventFields(log, d);
}

void SDKInit::EventFailureCallback(host::Log& log, const EventFailureData& d) {
    log.Write("Event tracking failed!");
    EventFields(log, d);
    WillRetry(log, d.willRetry);
}

void SDKInit::SessionSuccessCallback(host::Log& log, const SessionSuccessData& d) {
    log.Write("Session tracked successfully!");
    SessionFields(log, d);
    // Written here and not in SessionFields, because event reports put their token and callback id
    // before it.
    Field(log, "JsonResponse: ", d.jsonResponse);
}

void SDKInit::SessionFailureCallback(host::Log& log, const SessionFailureData& d) {
    log.Write("Session tracking failed!");
    SessionFields(log, d);
    Field(log, "JsonResponse: ", d.jsonResponse);
    WillRetry(log, d.willRetry);
}

void SDKInit::DeferredDeeplinkCallback(host::Log& log, const std::optional<std::string>& deeplinkURL) {
    log.Write("Deferred deeplink reported!");
    // Unlike Field, a missing value gets a line of its own here.
    if (deeplinkURL)
        log.Write("Deeplink URL: " + *deeplinkURL);
    else
        log.Write("Deeplink URL is null!");
}

void SDKInit::LoadFields(host::FieldReader& in) {
    if (!in.String("appToken", appToken, host::Need::Required)) return;
    // Eleven letters fail on length before any character is looked at; twelve characters with one
    // 'A' or '-' among them fail in the scan.
    const bool wellFormed = appToken.size() == kAppTokenLength &&
                            std::all_of(appToken.begin(), appToken.end(), [](char c) {
                                return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
                            });
    // The message leaves the value out: the token is a secret of the app.
    if (!wellFormed) in.Error("appToken", "must be 12 lowercase letters and digits");
}

}  // namespace Game::SDK
