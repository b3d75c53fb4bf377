// Contacts between colliders: who hears them, in which order, and how they
// end when a collider or its object goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/physics/Collider.h"
#include "host/scene/GameObject.h"
#include "host/physics/PhysicsWorld.h"
#include "host/scene/Scene.h"

namespace {

using Lines = std::vector<std::string>;

// Logs every contact as "<frame> <start|stay> <label>: <other object>".
class ContactLog : public host::ComponentOf<ContactLog> {
public:
    static constexpr std::string_view kTypeName = "ContactLog";

    Lines* log = nullptr;
    std::string label;
    // Runs after the line is logged.
    std::function<void(ContactLog&, host::Collider& mine, host::Collider& other)> onStart;
    int destroyedCount = 0;

protected:
    void OnContactStart(host::Collider& mine, host::Collider& other) override {
        Write("start", mine, other);
        if (onStart) onStart(*this, mine, other);
    }
    void OnContactStay(host::Collider& mine, host::Collider& other) override { Write("stay", mine, other); }

private:
    void Write(const char* kind, host::Collider& mine, host::Collider& other) {
        std::string line = std::to_string(GetScene().FrameCount()) + " " + kind + " " + label + ": " +
                           other.Object().Name();
        // `mine` must be the collider of the listening component's own object.
        if (&mine.Object() != &Object()) line += " (wrong side)";
        log->push_back(line);
    }
};

struct Fixture {
    Lines log;
    host::Scene scene;

    // A circle of radius 1 with one logging component per label.
    host::GameObject& Body(const std::string& name, host::Vec3 at, std::vector<std::string> labels = {}) {
        auto& obj = scene.CreateObject(name);
        obj.SetLocalPosition(at);
        obj.AddComponent<host::Collider>().SetCircle(1.f);
        if (labels.empty()) labels.push_back(name);
        for (auto& l : labels) {
            auto& c = obj.AddComponent<ContactLog>();
            c.log = &log;
            c.label = l;
        }
        return obj;
    }
    Lines StepAndTake(float dt = 0.1f) {
        scene.Step(dt);
        Lines out;
        out.swap(log);
        return out;
    }
};

TEST(ColliderContact, StartThenStayReachEveryComponentOfBothObjects) {
    Fixture f;
    f.Body("A", {0, 0}, {"A1", "A2"});
    f.Body("B", {1.5f, 0}, {"B1", "B2"});
    f.Body("Far", {10, 0});
    EXPECT_EQ(f.StepAndTake(), (Lines{"1 start A1: B", "1 start A2: B", "1 start B1: A", "1 start B2: A"}));
    EXPECT_EQ(f.StepAndTake(), (Lines{"2 stay A1: B", "2 stay A2: B", "2 stay B1: A", "2 stay B2: A"}));
    EXPECT_EQ(f.StepAndTake(), (Lines{"3 stay A1: B", "3 stay A2: B", "3 stay B1: A", "3 stay B2: A"}));
}

TEST(ColliderContact, PairsAreDispatchedInCreationOrder) {
    // Names and positions are chosen so that neither sorts like creation.
    Fixture f;
    f.Body("Zed", {0.5f, 0});
    f.Body("Mid", {-0.5f, 0});
    f.Body("Alf", {0, 0.5f});
    const Lines starts{"1 start Zed: Mid", "1 start Mid: Zed", "1 start Zed: Alf",
                       "1 start Alf: Zed", "1 start Mid: Alf", "1 start Alf: Mid"};
    EXPECT_EQ(f.StepAndTake(), starts);
    Lines stays = f.StepAndTake();
    ASSERT_EQ(stays.size(), starts.size());
    for (size_t i = 0; i < stays.size(); ++i) {
        std::string expected = starts[i];
        expected.replace(0, 7, "2 stay");
        EXPECT_EQ(stays[i], expected);
    }
}

TEST(ColliderContact, CollidersFollowTheirObjectsBetweenFrames) {
    Fixture f;
    auto& a = f.Body("A", {0, 0});
    auto& b = f.Body("B", {5, 0});
    EXPECT_TRUE(f.StepAndTake().empty());
    b.SetLocalPosition({1, 0});
    EXPECT_EQ(f.StepAndTake(), (Lines{"2 start A: B", "2 start B: A"}));
    b.SetLocalPosition({5, 0});
    EXPECT_TRUE(f.StepAndTake().empty());
    // A collider on a child follows its parent.
    auto& holder = f.scene.CreateObject("Holder");
    holder.SetLocalPosition({20, 0});
    a.SetParent(&holder, false);
    b.SetLocalPosition({21, 0});
    EXPECT_EQ(f.StepAndTake(), (Lines{"4 start A: B", "4 start B: A"}));
    // ... and every move or turn further up, the collider's own object still.
    auto& base = f.scene.CreateObject("Base");
    holder.SetParent(&base, false);
    base.SetLocalPosition({10, 0});  // A at (30, 0)
    EXPECT_TRUE(f.StepAndTake().empty());
    b.SetLocalPosition({-11, 0});
    base.SetLocalRotation(host::Quat::AboutZ(180));  // A at (-10, 0)
    EXPECT_EQ(f.StepAndTake(), (Lines{"6 start A: B", "6 start B: A"}));
}

TEST(ColliderContact, GoneColliderEndsItsContacts) {
    struct Case {
        const char* what;
        std::function<void(host::GameObject& b)> end;
        size_t collidersLeft;
    } cases[] = {
        {"collider removed", [](host::GameObject& b) { b.GetComponent<host::Collider>()->Destroy(); }, 2},
        {"collider disabled", [](host::GameObject& b) { b.GetComponent<host::Collider>()->SetEnabled(false); }, 2},
        {"object inactive", [](host::GameObject& b) { b.SetActive(false); }, 2},
        {"object destroyed", [](host::GameObject& b) { b.Destroy(); }, 2},
        {"parent destroyed", [](host::GameObject& b) { b.Parent()->Destroy(); }, 2},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.Body("A", {0, 0});
        auto& parent = f.scene.CreateObject("Parent");
        auto& b = f.Body("B", {1, 0});
        b.SetParent(&parent);
        f.Body("C", {-1, 0});
        EXPECT_EQ(f.StepAndTake().size(), 6u) << c.what;  // A-B, A-C, B-C
        c.end(b);
        for (int i = 0; i < 3; ++i) {
            for (const std::string& line : f.StepAndTake()) {
                EXPECT_EQ(line.find("B"), std::string::npos) << c.what << ": " << line;
            }
        }
        EXPECT_EQ(f.scene.Physics().Count(), c.collidersLeft) << c.what;
    }
}

TEST(ColliderContact, ColliderBackInTheWorldStartsAnew) {
    Fixture f;
    f.Body("A", {0, 0});
    auto& b = f.Body("B", {1, 0});
    f.StepAndTake();
    auto* collider = b.GetComponent<host::Collider>();
    collider->SetEnabled(false);
    EXPECT_TRUE(f.StepAndTake().empty());
    collider->SetEnabled(true);
    EXPECT_EQ(f.StepAndTake(), (Lines{"3 start A: B", "3 start B: A"}));
}

TEST(ColliderContact, HandlerMayDestroyItsOwnObjectMidDispatch) {
    // A is first in every pair it is in. Its first component destroys A on
    // its first contact: the rest of A finishes that contact safely, and no
    // later pair of the frame involving A is dispatched to either side.
    Fixture f;
    auto& a = f.Body("A", {0, 0}, {"A1", "A2"});
    f.Body("B", {1, 0});
    f.Body("C", {-1, 0});
    host::ObjectRef aRef(&a);
    int destroyCalls = 0;
    a.GetComponent<ContactLog>()->onStart = [&](ContactLog& self, host::Collider& mine, host::Collider&) {
        ++destroyCalls;
        self.Object().Destroy();
        // Everything of the object is still there until the end of the frame.
        EXPECT_EQ(&mine.Object(), &self.Object());
        EXPECT_TRUE(aRef);
    };
    Lines first = f.StepAndTake();
    // Whether B hears this very contact is pinned by the next test.
    first.erase(std::remove(first.begin(), first.end(), "1 start B: A"), first.end());
    EXPECT_EQ(first, (Lines{"1 start A1: B", "1 start A2: B", "1 start B: C", "1 start C: B"}));
    EXPECT_EQ(destroyCalls, 1);
    EXPECT_FALSE(aRef);
    EXPECT_EQ(f.StepAndTake(), (Lines{"2 stay B: C", "2 stay C: B"}));
}

TEST(ColliderContact, BothSidesHearAContactEvenIfTheFirstDestroysItself) {
    // A bullet that destroys itself on a hit must not keep the hit from the
    // enemy it hit.
    Fixture f;
    auto& bullet = f.Body("Bullet", {0, 0});
    f.Body("Enemy", {1, 0});
    bullet.GetComponent<ContactLog>()->onStart = [](ContactLog& self, host::Collider&, host::Collider&) {
        self.Object().Destroy();
    };
    EXPECT_EQ(f.StepAndTake(), (Lines{"1 start Bullet: Enemy", "1 start Enemy: Bullet"}));
    EXPECT_TRUE(f.StepAndTake().empty());
}

TEST(ColliderContact, HandlerMayDestroyTheOtherObject) {
    Fixture f;
    f.Body("A", {0, 0});
    auto& b = f.Body("B", {1, 0});
    f.Body("C", {1.8f, 0});
    b.GetComponent<ContactLog>()->onStart = [](ContactLog&, host::Collider&, host::Collider& other) {
        other.Object().Destroy();
    };
    Lines first = f.StepAndTake();
    // B destroys A, then C, as it hears them.
    EXPECT_EQ(std::count(first.begin(), first.end(), "1 start B: A"), 1);
    EXPECT_EQ(std::count(first.begin(), first.end(), "1 start B: C"), 1);
    EXPECT_EQ(f.scene.LiveObjectCount(), 1u);
    EXPECT_TRUE(f.StepAndTake().empty());
}

TEST(ColliderContact, StoppedClockSkipsContacts) {
    Fixture f;
    f.scene.SetTimeScale(0.f);
    f.Body("A", {0, 0});
    f.Body("B", {1, 0});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.StepAndTake().empty());
    f.scene.SetTimeScale(1.f);
    EXPECT_EQ(f.StepAndTake(), (Lines{"4 start A: B", "4 start B: A"}));
    // A pause in the middle of a contact neither reports nor restarts it.
    f.scene.SetTimeScale(0.f);
    EXPECT_TRUE(f.StepAndTake().empty());
    f.scene.SetTimeScale(2.f);
    EXPECT_EQ(f.StepAndTake(), (Lines{"6 stay A: B", "6 stay B: A"}));
}

}  // namespace
