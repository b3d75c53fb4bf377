// Components whose object (or themselves) start switched off get Start once
// they become live, and only then.
#include <gtest/gtest.h>

#include "host/scene/Scene.h"

namespace {

// Counts Start and Update apart, so a test can tell a component that was never started from one
// that was started late.
class Counter : public host::ComponentOf<Counter> {
public:
    static constexpr std::string_view kTypeName = "Counter";
    Counter() { WantsStep(); }
    int starts = 0, steps = 0;

protected:
    void Start() override { ++starts; }
    void Update(float) override { ++steps; }
};

}  // namespace

TEST(LateStart, AComponentStartsOnceWhenItsHierarchyOrItselfIsSwitchedOn) {
    host::Scene scene;
    host::GameObject& parent = scene.CreateObject("Parent");
    host::GameObject& child = scene.CreateObject("Child", &parent);
    Counter& underParent = child.AddComponent<Counter>();
    Counter& disabled = parent.AddComponent<Counter>();
    // From here two different switches hold the counters back: underParent is enabled but sits
    // under an inactive object, while disabled has its own flag off as well. Turning the parent on
    // therefore frees only the first.
    disabled.SetEnabled(false);
    parent.SetActive(false);

    for (int i = 0; i < 3; ++i) scene.Step(0.1f);
    EXPECT_EQ(underParent.starts, 0);
    EXPECT_EQ(disabled.starts, 0);

    parent.SetActive(true);
    scene.Step(0.1f);
    EXPECT_EQ(underParent.starts, 1);
    EXPECT_EQ(underParent.steps, 1);
    EXPECT_EQ(disabled.starts, 0);

    disabled.SetEnabled(true);
    parent.SetActive(false);
    parent.SetActive(true);  // switching on twice must not start twice
    scene.Step(0.1f);
    scene.Step(0.1f);
    EXPECT_EQ(disabled.starts, 1);
    EXPECT_EQ(underParent.starts, 1);
    // Start and the first Update come in the same frame, so two frames after enabling give 2
    // steps, not 1.
    EXPECT_EQ(disabled.steps, 2);
}
