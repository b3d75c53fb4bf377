// Templates and scenes given as text, and the keys and shapes of content the
// loader refuses: every misspelt key names its file and field path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Core/GameComponents.h"
#include "host/scene/ComponentRegistry.h"
#include "host/content/ContentLoader.h"
#include "host/content/FieldReader.h"
#include "host/scene/GameObject.h"
#include "host/scene/Scene.h"
#include "host/scene/Template.h"

#ifndef IDLE_TEST_CONTENT
// Used when the build does not define the path; being relative, it then depends on the working
// folder.
#define IDLE_TEST_CONTENT "content"
#endif

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Reads a required speed, an optional count and a list of waypoint records.
class Walker : public host::ComponentOf<Walker> {
public:
    // The value that "type" must hold in the content text to get this component.
    static constexpr std::string_view kTypeName = "Walker";
    float speed = 0.f;
    int count = 0;
    std::vector<float> waits;
    host::ObjectRef target;
    // The keys read here are the ones the loader accepts for a Walker; a key that nothing reads is
    // reported as an unknown field.
    void LoadFields(host::FieldReader& in) override {
        in.Float("speed", speed, host::Need::Required);
        // Without Need::Required a missing or null key is no error, and count keeps its default of
        // 0.
        in.Int("count", count);
        in.Object("target", target);
        // Runs once per list entry, in order. The local wait starts at 0, so an entry without the
        // key still adds a value and waits stays in step with the list.
        in.Records("waypoints", [&](host::FieldReader& point, size_t) {
            float wait = 0.f;
            point.Float("wait", wait);
            waits.push_back(wait);
        });
    }
    // A reference member that is not passed on here would stay out of the visitor's reach.
    void VisitRefs(host::RefVisitor& v) override { v(target); }
};

// Each line starts on a new indented line of the failure message; an empty list gives an empty
// string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "\n  " + l;
    return s;
}

class ContentLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types must be registered before any text that uses them is loaded; the Collider and
        // AudioSource cases need the host's own.
        host::RegisterHostComponents(registry);
        registry.Register<Walker>();
    }

    host::ComponentRegistry registry;
    host::Scene scene;
    // Declared after scene and registry because members are built in that order and the loader is
    // constructed from both.
    host::ContentLoader loader{scene, registry};
    std::vector<std::string> errors;
};

TEST_F(ContentLoaderTest, ATemplateFromTextIsNamedAndUsableByLaterText) {
    ASSERT_TRUE(loader.LoadTemplateText("Runner", R"({ "name": "Runner",
        "components": [ { "type": "Walker", "speed": 2.5, "target": "Feet",
                          "waypoints": [ { "wait": 1 }, { "wait": 3 } ] } ],
        "children": [ { "name": "Feet" } ] })",
                                        errors))
        << Joined(errors);
    host::TemplateRef runner = loader.FindTemplate("Runner");
    ASSERT_TRUE(runner);
    const Walker* walker = runner.Prototype<Walker>();
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->speed, 2.5f);
    EXPECT_THAT(walker->waits, ElementsAre(1.f, 3.f));

    ASSERT_TRUE(loader.LoadSceneText("level.json", R"({ "objects": [ { "name": "Track",
        "components": [ { "type": "Walker", "speed": 1, "target": "." } ] } ] })",
                                     errors))
        << Joined(errors);
    host::GameObject* track = scene.FindRoot("Track");
    ASSERT_NE(track, nullptr);
    EXPECT_FALSE(track->IsTemplate());
    ASSERT_NE(track->GetComponent<Walker>(), nullptr);
    // The target "." means the object that holds the component.
    EXPECT_EQ(track->GetComponent<Walker>()->target.Get(), track);
}

TEST_F(ContentLoaderTest, TextMessagesNameTheTemplateFileAndTheSceneFile) {
    EXPECT_FALSE(loader.LoadTemplateText("Runner", R"({ "name": "Runner", "components": [ { "type": "Walker" } ] })",
                                         errors));
    EXPECT_THAT(errors, ElementsAre("Runner.json: object(Runner).components[0](Walker).speed: is missing"));
    // The same list is passed to each call, so it is emptied between them to leave only the next
    // call's messages.
    errors.clear();
    EXPECT_FALSE(loader.LoadSceneText("levels/one.json", "{ \"objects\": [", errors));
    EXPECT_THAT(errors, ElementsAre("levels/one.json: is not valid JSON"));
    errors.clear();
    // A refused template still takes its name: the first Runner failed for its missing speed, yet
    // a second one is turned away as a duplicate.
    EXPECT_FALSE(loader.LoadTemplateText("Runner", R"({ "name": "Again" })", errors));
    EXPECT_THAT(errors, ElementsAre("Runner.json: a template named 'Runner' exists already"));
}

TEST_F(ContentLoaderTest, UnknownKeysAreRefusedWithFileAndFieldPath) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected;
    };
    // Each expected path leads from the file through the named object, the component index and
    // type, and any record index down to the key. The radius is refused only because the shape is
    // a box, so the keys a Collider accepts depend on another field.
    const Case cases[] = {
        {"misspelt component field",
         R"({ "name": "T", "components": [ { "type": "Walker", "speed": 2, "cuont": 3 } ] })",
         "T.json: object(T).components[0](Walker).cuont: unknown field"},
        {"misspelt object key", R"({ "name": "T", "postion": [1, 2] })", "T.json: object(T).postion: unknown field"},
        {"misspelt key of a child", R"({ "name": "T", "children": [ { "name": "Kid", "tags": "Enemy" } ] })",
         "T.json: object(T).children[0](Kid).tags: unknown field"},
        {"misspelt field of a record",
         R"({ "name": "T", "components": [ { "type": "Walker", "speed": 1, "waypoints": [ { "wiat": 1 } ] } ] })",
         "T.json: object(T).components[0](Walker).waypoints[0].wiat: unknown field"},
        {"a field of another shape",
         R"({ "name": "T", "components": [ { "type": "Collider", "shape": "box", "size": [1, 1], "radius": 2 } ] })",
         "T.json: object(T).components[0](Collider).radius: unknown field"},
        {"a field of another component",
         R"({ "name": "T", "components": [ { "type": "AudioSource", "speed": 1 } ] })",
         "T.json: object(T).components[0](AudioSource).speed: unknown field"},
    };
    for (const Case& c : cases) {
        // Every case names its template T, and a refused name stays taken, so each needs a scene
        // and loader of its own.
        host::Scene caseScene;
        host::ContentLoader caseLoader(caseScene, registry);
        std::vector<std::string> caseErrors;
        EXPECT_FALSE(caseLoader.LoadTemplateText("T", c.text, caseErrors)) << c.what;
        // ElementsAre allows exactly one message, so a bad key must not set off further errors.
        EXPECT_THAT(caseErrors, ElementsAre(c.expected)) << c.what;
    }
    // A key spelt right but left null is an absent optional field, not an unknown one.
    EXPECT_TRUE(loader.LoadTemplateText(
        "Fine", R"({ "name": "Fine", "components": [ { "type": "Walker", "speed": 1, "count": null } ] })", errors))
        << Joined(errors);
}

TEST_F(ContentLoaderTest, ASceneMustHoldObjectsAndOnlyObjects) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"empty list", R"({ "objects": [] })", "scene.json: objects: must hold at least one object"},
        {"no list", R"({ "object": [ { "name": "A" } ] })", "scene.json: objects: must be a list of objects"},
        {"a stray key", R"({ "objects": [ { "name": "A" } ], "camera": {} })", "scene.json: camera: unknown field"},
    };
    for (const Case& c : cases) {
        host::Scene caseScene;
        host::ContentLoader caseLoader(caseScene, registry);
        std::vector<std::string> caseErrors;
        EXPECT_FALSE(caseLoader.LoadSceneText("scene.json", c.text, caseErrors)) << c.what;
        // Contains allows further messages, as a text with "object" for "objects" both lacks the
        // list and holds a stray key.
        EXPECT_THAT(caseErrors, Contains(c.expected)) << c.what << Joined(caseErrors);
        caseScene.Step(0.1f);
        // The stray key case holds a valid object A, so a count of 0 shows that a refused scene
        // leaves none of its objects alive.
        EXPECT_EQ(caseScene.LiveObjectCount(), 0u) << c.what;
    }
}

TEST_F(ContentLoaderTest, ChildrenNestedWithoutEndAreRefusedNotACrash) {
    std::string deep;
    // Far deeper than real content, so a loader that recursed without a limit could run out of
    // stack.
    const int levels = 5000;
    for (int i = 0; i < levels; ++i) deep += R"({ "name": "N", "children": [ )";
    deep += "{}";
    for (int i = 0; i < levels; ++i) deep += " ] }";
    EXPECT_FALSE(loader.LoadTemplateText("Deep", deep, errors));
    // Matches only the wording before the number, so the limit itself can change without breaking
    // the test.
    EXPECT_THAT(errors, Contains(HasSubstr("children nested deeper than"))) << Joined(errors);

    // A tree of ordinary depth is fine.
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += R"({ "name": "N", "children": [ )";
    // The innermost object is empty, which is accepted, so this tree holds eleven objects.
    ten += "{}";
    for (int i = 0; i < 10; ++i) ten += " ] }";
    errors.clear();
    EXPECT_TRUE(loader.LoadTemplateText("Ten", ten, errors)) << Joined(errors);
}

// Every key of the shipped templates and scene is one the game reads.
TEST(ContentLoaderShipped, ShippedTemplatesHaveNoUnknownKeys) {
    host::ComponentRegistry registry;
    host::RegisterHostComponents(registry);
    // Both sets are needed, since the shipped templates may use host and game components, and an
    // unregistered type could not be loaded.
    Game::RegisterGameComponents(registry);
    host::Scene scene;
    host::ContentLoader loader(scene, registry);
    std::vector<std::string> errors;
    EXPECT_TRUE(loader.LoadTemplates(std::string(IDLE_TEST_CONTENT) + "/templates", errors)) << Joined(errors);
    // A lower bound, so a wrong or nearly empty folder cannot pass as one without mistakes, while
    // new templates do not break the test.
    EXPECT_GE(loader.Templates().size(), 30u);
    EXPECT_TRUE(loader.FindTemplate("Enemy1"));
}

}  // namespace
