// The start of the two outside services: once per launch, configured from
// content, every report written to the debug log, the app token never.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Core/GameComponents.h"
#include "game/SDK/SDKInit.h"
#include "game/SDK/SdkServices.h"
#include "host/scene/ComponentRegistry.h"
#include "host/content/ContentLoader.h"
#include "host/scene/Scene.h"
#include "tests/support/TestGame.h"

namespace {

using namespace Game::SDK;

// Records each configuration it is started with. The list belongs to the fixture, because the fake
// itself is handed over to the scene's services; the stored copies keep their report callbacks,
// which the tests call later.
class FakeAttribution : public AttributionService {
public:
    explicit FakeAttribution(std::vector<AttributionConfig>& starts) : starts_(starts) {}
    void Start(const AttributionConfig& config) override { starts_.push_back(config); }

private:
    std::vector<AttributionConfig>& starts_;
};

// Completes its start-up only when told, as an outside service would.
class FakeSocial : public SocialService {
public:
    // `pending` is the fixture's slot for the completion callback, and `succeeds` is the fixed
    // answer of IsInitialized, given even before the callback has run.
    FakeSocial(std::function<void()>& pending, bool succeeds) : pending_(pending), succeeds_(succeeds) {}
    void Init(std::function<void()> done) override { pending_ = std::move(done); }
    bool IsInitialized() const override { return succeeds_; }

private:
    std::function<void()>& pending_;
    bool succeeds_;
};

// Writes one object per copy, named SDK0, SDK1 and so on, each with a single SDKInit. The token
// goes into the JSON unescaped, so it must hold no quote or backslash.
std::string SceneWithToken(const std::string& token, int copies = 1) {
    std::string objects;
    for (int i = 0; i < copies; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "SDK)" + std::to_string(i) +
                   R"(", "components": [{"type": "SDKInit", "appToken": ")" + token + R"("}]})";
    return R"({"objects": [)" + objects + "]}";
}

class ServiceStart : public ::testing::Test {
protected:
    // Builds a scene of `copies` service objects with fakes in place.
    bool Build(const std::string& token, int copies = 1, bool socialSucceeds = true) {
        scene = std::make_unique<host::Scene>();
        auto& services = scene->Kept().Get<SdkServices>();
        services.SetAttribution(std::make_unique<FakeAttribution>(starts));
        services.SetSocial(std::make_unique<FakeSocial>(socialDone, socialSucceeds));
        host::RegisterHostComponents(registry);
        Game::RegisterGameComponents(registry);
        host::ContentLoader loader(*scene, registry);
        return loader.LoadSceneText("scene.json", SceneWithToken(token, copies), errors);
    }
    // Builds the scene again within the launch, as an import or a reset does.
    bool Rebuild(const std::string& token) {
        std::shared_ptr<host::KeptAcrossScenes> kept = scene->ShareKept();
        scene.reset();
        scene = std::make_unique<host::Scene>();
        scene->TakeOverKept(std::move(kept));
        host::ContentLoader loader(*scene, registry);
        return loader.LoadSceneText("scene.json", SceneWithToken(token), errors);
    }
    const std::vector<std::string>& Log() { return scene->GetLog().Lines(); }
    std::vector<std::string> LinesAfter(size_t from) {
        return {Log().begin() + static_cast<std::ptrdiff_t>(from), Log().end()};
    }

    std::vector<AttributionConfig> starts;
    std::function<void()> socialDone;
    host::ComponentRegistry registry;
    std::vector<std::string> errors;
    std::unique_ptr<host::Scene> scene;
};

TEST_F(ServiceStart, BothServicesStartOnceWithTheAuthoredTokenAndTheBuildsEnvironment) {
    ASSERT_TRUE(Build("abc123def456", 2)) << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(starts.size(), 1u) << "a second copy does nothing";
    EXPECT_TRUE(SDKInit::Initialized(*scene));
    const AttributionConfig& config = starts[0];
    EXPECT_EQ(config.appToken, "abc123def456");
    EXPECT_EQ(config.environment,
              scene->IsDebugBuild() ? AttributionEnvironment::Sandbox : AttributionEnvironment::Production);
    EXPECT_EQ(config.logLevel, AttributionLogLevel::Verbose);
    // The attribution start does not wait for the social one.
    ASSERT_TRUE(socialDone);
    EXPECT_EQ(Log(), std::vector<std::string>{"Attribution SDK initialization started manually"});
    socialDone();
    EXPECT_EQ(Log().back(), "Social SDK initialized successfully");
    config.logDelegate("a message of the service");
    EXPECT_EQ(Log().back(), "a message of the service");

    scene = std::make_unique<host::Scene>();
    EXPECT_FALSE(SDKInit::Initialized(*scene)) << "the next launch starts them again";
}

TEST_F(ServiceStart, ScenesRebuiltWithinALaunchStartNothingAndReportToTheirOwnLog) {
    ASSERT_TRUE(Build("abc123def456"));
    ASSERT_TRUE(socialDone);
    std::function<void()> firstSocialDone = std::exchange(socialDone, nullptr);
    for (int rebuild = 1; rebuild <= 2; ++rebuild) {
        SCOPED_TRACE(rebuild);
        ASSERT_TRUE(Rebuild("abc123def456")) << (errors.empty() ? "" : errors[0]);
        EXPECT_TRUE(SDKInit::Initialized(*scene));
        EXPECT_EQ(starts.size(), 1u);
        EXPECT_FALSE(socialDone) << "the social service was started again";
        EXPECT_TRUE(Log().empty()) << Log().front();
    }
    // The services started by the first scene report into the one running now.
    firstSocialDone();
    starts.at(0).logDelegate("a message after two rebuilds");
    EXPECT_EQ(Log(), (std::vector<std::string>{"Social SDK initialized successfully", "a message after two rebuilds"}));
}

TEST_F(ServiceStart, ASocialStartThatFailsIsOnlyLogged) {
    ASSERT_TRUE(Build("abc123def456", 1, false));
    // The callback runs on failure too; the outcome is read from IsInitialized, false here.
    socialDone();
    EXPECT_EQ(Log().back(), "Failed to initialize the social SDK");
}

TEST_F(ServiceStart, EveryReportIsLoggedWithTheFieldsTheServiceSupplied) {
    ASSERT_TRUE(Build("abc123def456"));
    const AttributionConfig& config = starts.at(0);
    struct Case {
        const char* name;
        std::function<void()> report;
        std::vector<std::string> lines;
    };
    // Texts left unset add no line: the failed event gives a timestamp, a callback id and the
    // retry flag, and just those three follow its heading. WillRetry is written even when nothing
    // is supplied, and a missing URL has a line of its own.
    const Case cases[] = {
        {"attribution changed",
         [&] {
             AttributionData d;
             d.trackerName = "tn";
             d.network = "net";
             d.clickLabel = "cl";
             d.adid = "id";
             config.attributionChanged(d);
         },
         {"Attribution changed!", "Tracker name: tn", "Network: net", "Click label: cl", "ADID: id"}},
        {"event tracked",
         [&] {
             EventSuccessData d;
             d.message = "ok";
             d.eventToken = "ev";
             d.jsonResponse = R"({"a":1})";
             config.eventSuccess(d);
         },
         {"Event tracked successfully!", "Message: ok", "EventToken: ev", R"(JsonResponse: {"a":1})"}},
        {"event failed",
         [&] {
             EventFailureData d;
             d.timestamp = "t";
             d.callbackId = "cb";
             d.willRetry = true;
             config.eventFailure(d);
         },
         {"Event tracking failed!", "Timestamp: t", "CallbackId: cb", "WillRetry: True"}},
        {"session tracked",
         [&] {
             SessionSuccessData d;
             d.adid = "id";
             config.sessionSuccess(d);
         },
         {"Session tracked successfully!", "Adid: id"}},
        {"session failed with nothing supplied", [&] { config.sessionFailure(SessionFailureData{}); },
         {"Session tracking failed!", "WillRetry: False"}},
        {"deferred deep link", [&] { config.deferredDeeplink(std::string("idle://shop")); },
         {"Deferred deeplink reported!", "Deeplink URL: idle://shop"}},
        {"deferred deep link without a URL", [&] { config.deferredDeeplink(std::nullopt); },
         {"Deferred deeplink reported!", "Deeplink URL is null!"}},
    };
    for (const Case& c : cases) {
        // The log grows from case to case, so only what follows this mark is compared; a line too
        // many fails as well.
        const size_t before = Log().size();
        c.report();
        EXPECT_EQ(LinesAfter(before), c.lines) << c.name;
    }
}

TEST_F(ServiceStart, AMalformedTokenStopsTheLoadWithoutShowingIt) {
    // Each entry breaks the rule in its own way: capitals, six characters, thirteen characters, a
    // hyphen among twelve, and no characters at all.
    for (const std::string bad : {"ABC123DEF456", "abc123", "abc123def456x", "abc-23def456", ""}) {
        // Build adds to `errors`, so entries of the previous round would upset the count of one
        // below.
        errors.clear();
        starts.clear();
        EXPECT_FALSE(Build(bad)) << bad;
        ASSERT_EQ(errors.size(), 1u) << bad;
        EXPECT_NE(errors[0].find("scene.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("appToken: must be 12 lowercase letters and digits"), std::string::npos)
            << errors[0];
        // An empty text is found at position 0 of every string, so the search makes sense only for
        // the others.
        if (!bad.empty()) {
            EXPECT_EQ(errors[0].find(bad), std::string::npos) << errors[0];
        }
    }
}

TEST(ServiceStartInTheGame, TheShippedGameStartsTheLocalServicesAndNeverLogsTheToken) {
    testing_support::TestGame game;
    std::string token;
    // Edit serves here as a way to read the shipped token before the load.
    game.Edit("scene.json", [&](nlohmann::json& j) {
        for (auto& o : j["objects"])
            for (auto& c : o["components"])
                if (c["type"] == "SDKInit") token = c["appToken"];
    });
    // Should no SDKInit be found the token stays empty, and an empty text would be found in each
    // log line below; the length check stops that.
    ASSERT_EQ(token.size(), SDKInit::kAppTokenLength);
    ASSERT_TRUE(game.Load());
    game.Run(60);
    const auto& lines = game.Scene().GetLog().Lines();
    auto has = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) != lines.end(); };
    EXPECT_TRUE(has("Social SDK initialized successfully"));
    EXPECT_TRUE(has("Attribution SDK initialization started manually"));
    for (const std::string& line : lines) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST(ServiceStartInTheGame, AnImportOrAResetStartsNoServiceAgain) {
    testing_support::TestGame game;
    ASSERT_TRUE(game.Load());
    std::vector<AttributionConfig> starts;
    std::function<void()> socialDone;
    auto& services = game.Scene().Kept().Get<SdkServices>();
    services.SetAttribution(std::make_unique<FakeAttribution>(starts));
    services.SetSocial(std::make_unique<FakeSocial>(socialDone, true));
    for (int restart = 0; restart < 2; ++restart) {
        std::vector<std::string> errors;
        ASSERT_TRUE(game.Session().Restart(errors)) << (errors.empty() ? "" : errors[0]);
    }
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(socialDone);
    const auto& lines = game.Scene().GetLog().Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Attribution SDK initialization started manually"), 0);
}

}  // namespace
