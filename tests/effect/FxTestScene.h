#pragma once
// A scene built from the effect and display fixtures (tests/fixtures/fx),
// with every host and game component type known, so the tests run against
// authored templates without the rest of the game.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/Core/GameComponents.h"
#include "host/scene/ComponentRegistry.h"
#include "host/content/ContentLoader.h"
#include "host/scene/Scene.h"

namespace fxtest {

inline std::string FixturePath(const std::string& relative) { return std::string(IDLE_TEST_FIXTURES) + "/fx/" + relative; }

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (auto& l : lines) s += "\n  " + l;
    return s;
}

inline ::testing::AssertionResult Near(host::Vec3 a, host::Vec3 b, float eps = 1e-4f) {
    if (std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

class FxScene {
public:
    // `sceneFile` is relative to the fixture folder; empty loads templates only.
    explicit FxScene(const std::string& sceneFile = "", const std::function<void(host::ComponentRegistry&)>& extra = {}) {
        host::RegisterHostComponents(registry);
        Game::RegisterGameComponents(registry);
        if (extra) extra(registry);
        loaded = loader.LoadTemplates(FixturePath("templates"), errors);
        if (loaded && !sceneFile.empty()) loaded = loader.LoadScene(FixturePath(sceneFile), errors);
    }

    // A copy of a fixture template placed in the world.
    host::GameObject* Make(const std::string& templateName, host::Vec3 at = {}) {
        host::TemplateRef t = loader.FindTemplate(templateName);
        EXPECT_TRUE(t) << "no fixture template " << templateName;
        return t ? scene.Instantiate(t, at, host::Quat::Identity()) : nullptr;
    }

    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) scene.Step(dt);
    }

    host::ComponentRegistry registry;
    host::Scene scene;
    host::ContentLoader loader{scene, registry};
    std::vector<std::string> errors;
    bool loaded = false;
};

}  // namespace fxtest
