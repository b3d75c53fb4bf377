// A component copied whole by a defaulted copy constructor: its authored
// fields, one added later too, and none of what it gathered while it ran.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/scene/Component.h"
#include "host/scene/Event.h"
#include "host/scene/Fresh.h"
#include "host/scene/Scene.h"

namespace {

// What a designer writes, compared whole: a field added here is compared
// (and, by the defaulted copy below, copied) without another edit.
struct Authored {
    std::string caption = "Buy";
    float speed = 1.f;
    std::vector<int> steps;
    bool operator==(const Authored&) const = default;
};

class Counter : public host::ComponentOf<Counter> {
public:
    static constexpr std::string_view kTypeName = "Counter";
    Counter() = default;
    Counter(const Counter&) = default;

    Authored authored;
    host::Fresh<bool> started;
    host::Fresh<int> hits;
    host::Fresh<float> elapsed;
    host::Fresh<std::vector<int>> seen;
    host::Fresh<host::Event<>> onHit;
};

}  // namespace

TEST(Fresh, ACopyTakesEveryAuthoredFieldAndStartsItsRunningStateAnew) {
    host::Scene scene;
    auto& original = scene.CreateObject("Original").AddComponent<Counter>();
    original.authored = {"Upgrade", 2.5f, {1, 2, 3}};
    original.started = true;
    original.hits = 7;
    original.elapsed = 1.5f;
    original.seen.push_back(4);
    int heard = 0;
    original.onHit.AddListener([&] { ++heard; });

    auto* copy = scene.Instantiate(original.Object(), nullptr)->GetComponent<Counter>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->authored, original.authored);
    EXPECT_FALSE(copy->started);
    EXPECT_EQ(copy->hits, 0);
    EXPECT_EQ(copy->elapsed, 0.f);
    EXPECT_TRUE(copy->seen.empty());
    EXPECT_EQ(copy->onHit.ListenerCount(), 0u);
    copy->onHit.Invoke();
    EXPECT_EQ(heard, 0);

    // The original keeps all it had.
    EXPECT_TRUE(original.started);
    EXPECT_EQ(original.hits, 7);
    EXPECT_EQ(original.elapsed, 1.5f);
    EXPECT_EQ(original.seen, (std::vector<int>{4}));
    original.onHit.Invoke();
    EXPECT_EQ(heard, 1);
}
