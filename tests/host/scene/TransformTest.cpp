// Rotations, object transforms and the parent/child tree.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "host/scene/GameObject.h"
#include "host/scene/Math.h"
#include "host/scene/Scene.h"

namespace {

using host::Quat;
using host::Vec3;

constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(Vec3 actual, Vec3 expected, float eps = kEps) {
    if (std::fabs(actual.x - expected.x) <= eps && std::fabs(actual.y - expected.y) <= eps &&
        std::fabs(actual.z - expected.z) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult Same(const Quat& a, const Quat& b) {
    if (host::SameRotation(a, b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ: |dot| = " << std::fabs(host::Dot(a, b)) << " for ("
                                         << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") and (" << b.x
                                         << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

// ------------------------------------------------------------ quaternions

struct RotateCase {
    const char* what;
    Quat q;
    Vec3 in, out;
};

TEST(TransformQuat, RotatesVectorsAsTheAnglesSay) {
    const RotateCase cases[] = {
        {"half turn about y faces left", Quat::Euler(0, 180, 0), {1, 0, 0}, {-1, 0, 0}},
        {"about z by 90 turns x to y", Quat::AboutZ(90), {1, 0, 0}, {0, 1, 0}},
        {"about z by 90 turns y to -x", Quat::AboutZ(90), {0, 1, 0}, {-1, 0, 0}},
        {"about z by -90 turns x to -y", Quat::AboutZ(-90), {1, 0, 0}, {0, -1, 0}},
        {"about x by 90 turns y to z", Quat::Euler(90, 0, 0), {0, 1, 0}, {0, 0, 1}},
        {"about y by 90 turns z to x", Quat::Euler(0, 90, 0), {0, 0, 1}, {1, 0, 0}},
        // z is applied before y: x -> y by z, then y stays under y.
        {"z then y", Quat::Euler(0, 90, 90), {1, 0, 0}, {0, 1, 0}},
        // y after z: (1,0,0) -z90-> (0,1,0) -x90-> (0,0,1) -y90-> (1,0,0).
        {"z then x then y", Quat::Euler(90, 90, 90), {1, 0, 0}, {1, 0, 0}},
        {"a facing-left object turned up by z stays mirrored", Quat::Euler(0, 180, 90), {1, 0, 0}, {0, 1, 0}},
        {"axis is normalised", Quat::AngleAxis(90, {0, 0, 5}), {2, 0, 0}, {0, 2, 0}},
        {"identity", Quat::Identity(), {3, -4, 5}, {3, -4, 5}},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(c.q.Rotate(c.in), c.out)) << c.what;
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Not turning a vector at all must give what the full sums give, bit for
// bit, or a game played with it would differ: -0 and the values that are not
// finite included, whatever the signs of the quaternion's zeros.
TEST(TransformQuat, NoTurnGivesTheSameBitsAsTheFullSums) {
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.f, -0.f, 1.f, -2.5f, 1e-42f, -1e-42f, 3e38f, inf, -inf,
                            std::numeric_limits<float>::quiet_NaN()};
    const Quat unturned[] = {Quat::Identity(), Quat::Identity().Inverse(), Quat{-0.f, 0.f, -0.f, 1.f},
                             Quat::AboutZ(0.f), Quat::Euler(0, 0, 0)};
    for (const Quat& q : unturned)
        for (float x : values)
            for (float y : values)
                for (float z : values) {
                    const Vec3 v{x, y, z};
                    EXPECT_TRUE(SameBits(q.Rotate(v), q.RotateBySums(v)))
                        << "(" << x << ", " << y << ", " << z << ") by (" << q.x << ", " << q.y << ", " << q.z << ", "
                        << q.w << ")";
                }
    // A turned rotation is never taken for none.
    EXPECT_TRUE(Near(Quat::AboutZ(1e-3f).Rotate({1, 0, 0}), Quat::AboutZ(1e-3f).RotateBySums({1, 0, 0}), 0.f));
}

TEST(TransformQuat, DotOfARotationWithItselfIsOneAndInverseUndoesIt) {
    const Quat qs[] = {Quat::Euler(0, 180, 0), Quat::AboutZ(90), Quat::Euler(10, 20, 30), Quat::Euler(-45, 200, 370)};
    for (const Quat& q : qs) {
        EXPECT_NEAR(host::Dot(q, q), 1.f, 1e-5f);
        EXPECT_TRUE(Same(q * q.Inverse(), Quat::Identity()));
        EXPECT_TRUE(Near(q.Inverse().Rotate(q.Rotate({1, 2, 3})), {1, 2, 3}));
    }
    // The same orientation written with the opposite sign.
    Quat q = Quat::AboutZ(30);
    EXPECT_TRUE(host::SameRotation(q, Quat{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_FALSE(host::SameRotation(Quat::AboutZ(30), Quat::AboutZ(31)));
}

TEST(TransformQuat, ProductAppliesTheRightHandRotationFirst) {
    Quat zThenY = Quat::Euler(0, 90, 0) * Quat::AboutZ(90);
    Quat yThenZ = Quat::AboutZ(90) * Quat::Euler(0, 90, 0);
    EXPECT_TRUE(Near(zThenY.Rotate({1, 0, 0}), {0, 1, 0}));
    EXPECT_TRUE(Near(yThenZ.Rotate({1, 0, 0}), {0, 0, -1}));
    EXPECT_TRUE(Same(Quat::AboutZ(30) * Quat::AboutZ(60), Quat::AboutZ(90)));
    EXPECT_TRUE(Same(Quat::Euler(0, 180, 0) * Quat::Euler(0, 180, 0), Quat::Identity()));
}

TEST(TransformQuat, NormalizedScalesToUnitLengthAndKeepsZeroSafe) {
    Quat q = Quat{0, 0, 2, 2}.Normalized();
    EXPECT_NEAR(host::Dot(q, q), 1.f, 1e-6f);
    EXPECT_TRUE(Same(q, Quat::AboutZ(90)));
    EXPECT_EQ(Quat({0, 0, 0, 0}).Normalized(), Quat::Identity());
}

TEST(TransformQuat, EulerAnglesGivesBackTheAuthoredAngles) {
    // Angles already in [0, 360) and with the pitch within a quarter turn
    // come back as written.
    const Vec3 angles[] = {{0, 0, 0},   {0, 180, 0},   {0, 0, 90},   {0, 180, 90}, {10, 20, 30},
                           {45, 270, 300}, {300, 10, 350}, {89, 40, 50}, {0, 0, 359}};
    for (Vec3 a : angles) {
        Vec3 back = Quat::Euler(a.x, a.y, a.z).EulerAngles();
        EXPECT_TRUE(Near(back, a, 2e-3f)) << "angles " << a.x << ", " << a.y << ", " << a.z;
    }
    // Wrapped into [0, 360).
    EXPECT_TRUE(Near(Quat::AboutZ(-90).EulerAngles(), {0, 0, 270}, 2e-3f));
    EXPECT_TRUE(Near(Quat::AboutZ(450).EulerAngles(), {0, 0, 90}, 2e-3f));
}

TEST(TransformQuat, EulerAnglesDescribesTheSameRotation) {
    // A pitch beyond a quarter turn has a different but equivalent triple.
    const Vec3 angles[] = {{120, 0, 0}, {-30, 10, 20}, {200, 45, 90}, {170, 300, 10}, {359, 359, 359}};
    for (Vec3 a : angles) {
        Quat q = Quat::Euler(a.x, a.y, a.z);
        Vec3 e = q.EulerAngles();
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.f);
            EXPECT_LT(v, 360.f);
        }
        EXPECT_TRUE(Same(Quat::Euler(e.x, e.y, e.z), q)) << "angles " << a.x << ", " << a.y << ", " << a.z;
    }
}

TEST(TransformQuat, EulerAnglesDescribesTheSameRotationAtAStraightPitch) {
    // At a pitch of +-90 the yaw and roll share an axis; any split of them
    // is fine, but the rotation must survive.
    const Vec3 angles[] = {{90, 0, 0}, {90, 30, 0}, {90, 0, 45}, {270, 10, 20}, {-90, 60, 0}};
    for (Vec3 a : angles) {
        Quat q = Quat::Euler(a.x, a.y, a.z);
        Vec3 e = q.EulerAngles();
        EXPECT_TRUE(Same(Quat::Euler(e.x, e.y, e.z), q))
            << "angles " << a.x << ", " << a.y << ", " << a.z << " came back as " << e.x << ", " << e.y << ", "
            << e.z;
    }
}

// ------------------------------------------------------------- transforms

TEST(TransformObject, ParentRotationAndScaleApplyToChildPosition) {
    host::Scene scene;
    auto& parent = scene.CreateObject("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Quat::AboutZ(90));
    parent.SetLocalScale({2, 2, 1});
    auto& child = scene.CreateObject("Child", &parent);
    child.SetLocalPosition({1, 0, 0});
    child.SetLocalRotation(Quat::AboutZ(90));
    auto& grandchild = scene.CreateObject("Grandchild", &child);
    grandchild.SetLocalPosition({1, 0, 0});

    EXPECT_TRUE(Near(child.Position(), {10, 2, 0}));
    EXPECT_TRUE(Same(child.Rotation(), Quat::AboutZ(180)));
    EXPECT_TRUE(Near(child.LossyScale(), {2, 2, 1}));
    // One step along the child's x (pointing -x in the world), scaled by 2.
    EXPECT_TRUE(Near(grandchild.Position(), {8, 2, 0}));
    EXPECT_TRUE(Near(child.TransformPoint({0, 1, 0}), {10, 0, 0}));
    EXPECT_TRUE(Near(child.InverseTransformPoint({8, 2, 0}), {1, 0, 0}));
}

TEST(TransformObject, MirroredParentTurnsChildOffsetsLeft) {
    // A half turn about y mirrors x; a muzzle in front of the gun ends up on
    // the left and a z turn of the child is seen mirrored.
    host::Scene scene;
    auto& gun = scene.CreateObject("Gun");
    gun.SetLocalRotation(Quat::Euler(0, 180, 0));
    auto& muzzle = scene.CreateObject("Muzzle", &gun);
    muzzle.SetLocalPosition({1, 0.5f, 0});
    muzzle.SetLocalRotation(Quat::AboutZ(30));
    EXPECT_TRUE(Near(muzzle.Position(), {-1, 0.5f, 0}));
    EXPECT_TRUE(Near(muzzle.Rotation().Rotate({1, 0, 0}), {-std::cos(30 * host::kDegToRad), 0.5f, 0}));
}

TEST(TransformObject, WorldSettersInvertTheParentTransform) {
    host::Scene scene;
    auto& parent = scene.CreateObject("Parent");
    parent.SetLocalPosition({3, 4, 0});
    parent.SetLocalRotation(Quat::AboutZ(90));
    parent.SetLocalScale({2, 4, 1});
    auto& child = scene.CreateObject("Child", &parent);

    child.SetPosition({5, 6, 0});
    EXPECT_TRUE(Near(child.Position(), {5, 6, 0}));
    // (5,6) - (3,4) = (2,2); undo the turn: (2,-2); undo the scale: (1,-0.5).
    EXPECT_TRUE(Near(child.LocalPosition(), {1, -0.5f, 0}));

    child.SetRotation(Quat::AboutZ(30));
    EXPECT_TRUE(Same(child.Rotation(), Quat::AboutZ(30)));
    EXPECT_TRUE(Same(child.LocalRotation(), Quat::AboutZ(-60)));
}

TEST(TransformObject, AWorldRotationAskedForAgainFollowsTheParentsTurnSinceThen) {
    // A facing set every frame: the same world rotation, asked of a child
    // whose world values nobody reads, while its parent turns in between.
    host::Scene scene;
    auto& parent = scene.CreateObject("Parent");
    auto& child = scene.CreateObject("Child", &parent);
    const Quat facing = Quat::Euler(0, 180, 0);
    child.SetRotation(facing);
    EXPECT_TRUE(Same(child.LocalRotation(), facing));
    parent.SetLocalRotation(Quat::AboutZ(90));
    child.SetRotation(facing);
    EXPECT_TRUE(Same(child.LocalRotation(), Quat::AboutZ(-90) * facing));
    auto& grandparent = scene.CreateObject("Grandparent");
    parent.SetParent(&grandparent, false);
    grandparent.SetLocalRotation(Quat::AboutZ(-90));
    child.SetRotation(facing);
    EXPECT_TRUE(Same(child.LocalRotation(), facing));
}

TEST(TransformObject, SetParentKeepsWorldPlacementByDefault) {
    host::Scene scene;
    auto& a = scene.CreateObject("A");
    a.SetLocalPosition({10, 0, 0});
    a.SetLocalRotation(Quat::AboutZ(90));
    a.SetLocalScale({2, 2, 1});
    auto& b = scene.CreateObject("B");
    b.SetLocalPosition({-5, 5, 0});
    b.SetLocalRotation(Quat::AboutZ(45));
    auto& obj = scene.CreateObject("Obj", &a);
    obj.SetLocalPosition({1, 1, 0});
    obj.SetLocalRotation(Quat::AboutZ(10));
    Vec3 pos = obj.Position();
    Quat rot = obj.Rotation();

    obj.SetParent(&b);
    EXPECT_EQ(obj.Parent(), &b);
    EXPECT_TRUE(Near(obj.Position(), pos));
    EXPECT_TRUE(Same(obj.Rotation(), rot));
    EXPECT_TRUE(Near(obj.LossyScale(), {2, 2, 1}));
    EXPECT_EQ(a.ChildCount(), 0u);
    ASSERT_EQ(b.ChildCount(), 1u);
    EXPECT_EQ(b.Child(0), &obj);

    obj.SetParent(nullptr);
    EXPECT_EQ(obj.Parent(), nullptr);
    EXPECT_EQ(b.ChildCount(), 0u);
    EXPECT_TRUE(Near(obj.Position(), pos));
    EXPECT_TRUE(Same(obj.Rotation(), rot));
    EXPECT_TRUE(Near(obj.LocalScale(), {2, 2, 1}));
}

// The world values as the tree gives them, worked out afresh from the local
// values each time with the full sums: what a kept value must equal.
Vec3 FreshTransformPoint(const host::GameObject& o, Vec3 v) {
    Vec3 p = o.LocalRotation().RotateBySums(host::Scale(o.LocalScale(), v)) + o.LocalPosition();
    return o.Parent() ? FreshTransformPoint(*o.Parent(), p) : p;
}
Vec3 FreshPosition(const host::GameObject& o) {
    return o.Parent() ? FreshTransformPoint(*o.Parent(), o.LocalPosition()) : o.LocalPosition();
}
Quat FreshRotation(const host::GameObject& o) {
    return o.Parent() ? (FreshRotation(*o.Parent()) * o.LocalRotation()).Normalized() : o.LocalRotation();
}
Vec3 FreshInverse(const host::GameObject& o, Vec3 world) {
    const Vec3 in = o.Parent() ? FreshInverse(*o.Parent(), world) : world;
    const Vec3 d = o.LocalRotation().Inverse().RotateBySums(in - o.LocalPosition());
    auto inv = [](float v) { return v == 0.f ? 0.f : 1.f / v; };
    const Vec3 s = o.LocalScale();
    return {d.x * inv(s.x), d.y * inv(s.y), d.z * inv(s.z)};
}
Vec3 FreshScale(const host::GameObject& o) {
    return o.Parent() ? host::Scale(FreshScale(*o.Parent()), o.LocalScale()) : o.LocalScale();
}

// Random moves, turns, scalings and changes of parent all over a small tree,
// with world values asked of random objects in between so that some are kept
// and some not: every world value read is the one the tree gives afresh, and
// an object whose world values changed shows a new transform version.
TEST(TransformObject, KeptWorldValuesFollowEveryChangeAboveThemBitForBit) {
    host::Scene scene;
    std::vector<host::GameObject*> objects;
    for (int i = 0; i < 12; ++i)
        objects.push_back(&scene.CreateObject("O" + std::to_string(i), i == 0 ? nullptr : objects[size_t(i - 1) / 2]));
    std::mt19937 rng(20241225u);
    auto pick = [&] { return objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(rng)]; };
    auto number = [&](float lo, float hi) {
        // Now and then exactly zero, or minus zero.
        switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
            case 0: return 0.f;
            case 1: return -0.f;
            default: return std::uniform_real_distribution<float>(lo, hi)(rng);
        }
    };
    auto point = [&] { return Vec3{number(-10, 10), number(-10, 10), number(-1, 1)}; };
    auto turn = [&] {
        switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
            case 0: return Quat::Identity();
            case 1: return Quat::Euler(0, 180, 0);  // facing left
            default: return Quat::AboutZ(number(-180, 180));
        }
    };
    struct Seen {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        uint32_t version;
    };
    std::vector<Seen> seen(objects.size());
    auto check = [&](int step) {
        for (size_t i = 0; i < objects.size(); ++i) {
            const host::GameObject& o = *objects[i];
            const Seen now{FreshPosition(o), FreshRotation(o), FreshScale(o), o.TransformVersion()};
            ASSERT_TRUE(SameBits(o.Position(), now.position)) << "step " << step << ", " << o.Name();
            ASSERT_TRUE(SameBits(o.Rotation(), now.rotation)) << "step " << step << ", " << o.Name();
            ASSERT_TRUE(SameBits(o.LossyScale(), now.scale)) << "step " << step << ", " << o.Name();
            if (step > 0 && !(SameBits(now.position, seen[i].position) && SameBits(now.rotation, seen[i].rotation) &&
                              SameBits(now.scale, seen[i].scale))) {
                ASSERT_NE(now.version, seen[i].version) << "step " << step << ", " << o.Name();
            }
            seen[i] = now;
        }
    };
    check(0);
    for (int step = 1; step <= 3000; ++step) {
        host::GameObject& o = *pick();
        switch (std::uniform_int_distribution<int>(0, 7)(rng)) {
            case 0: o.SetLocalPosition(point()); break;
            case 1: o.SetLocalRotation(turn()); break;
            case 2:
                o.SetLocalScale(std::uniform_int_distribution<int>(0, 2)(rng) == 0
                                    ? Vec3{number(-2, 2), number(0.5f, 2), 1}
                                    : Vec3{1, 1, 1});
                break;
            case 3: {
                // Now and then the same world position again, as a held
                // enemy asks for it: each time the local one the sums give.
                static Vec3 last{};
                if (std::uniform_int_distribution<int>(0, 1)(rng) == 0) last = point();
                o.SetPosition(last);
                host::GameObject* p = o.Parent();
                ASSERT_TRUE(SameBits(o.LocalPosition(), p ? FreshInverse(*p, last) : last)) << "step " << step;
                break;
            }
            case 4:
            case 5: {
                // The same world rotation asked for again and again, as a
                // facing is: each time the local one the sums give.
                const Quat world = turn();
                o.SetRotation(world);
                host::GameObject* p = o.Parent();
                const Quat expected = (p ? FreshRotation(*p).Inverse() * world : world).Normalized();
                ASSERT_TRUE(SameBits(o.LocalRotation(), expected)) << "step " << step;
                break;
            }
            case 6: {
                host::GameObject* to = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? nullptr : pick();
                o.SetParent(to, std::uniform_int_distribution<int>(0, 1)(rng) == 0);
                break;
            }
            default: break;
        }
        // Some world values asked for now, so that they are kept.
        for (int k = std::uniform_int_distribution<int>(0, 3)(rng); k > 0; --k) {
            host::GameObject& r = *pick();
            switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
                case 0: (void)r.Position(); break;
                case 1: (void)r.Rotation(); break;
                default: (void)r.LossyScale(); break;
            }
        }
        if (step % 7 == 0) check(step);
        if (HasFatalFailure()) return;
    }
}

TEST(TransformObject, SetParentWithoutKeepingWorldKeepsLocalValues) {
    host::Scene scene;
    auto& parent = scene.CreateObject("Parent");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Quat::AboutZ(90));
    auto& obj = scene.CreateObject("Obj");
    obj.SetLocalPosition({1, 0, 0});
    obj.SetParent(&parent, false);
    EXPECT_TRUE(Near(obj.LocalPosition(), {1, 0, 0}));
    EXPECT_TRUE(Near(obj.Position(), {10, 1, 0}));
}

TEST(TransformObject, SetParentRefusesToMakeACycle) {
    host::Scene scene;
    auto& root = scene.CreateObject("Root");
    auto& mid = scene.CreateObject("Mid", &root);
    auto& leaf = scene.CreateObject("Leaf", &mid);
    root.SetParent(&leaf);
    root.SetParent(&root);
    EXPECT_EQ(root.Parent(), nullptr);
    EXPECT_EQ(leaf.Parent(), &mid);
    EXPECT_EQ(leaf.ChildCount(), 0u);
    EXPECT_EQ(root.ChildCount(), 1u);
}

TEST(TransformTree, SiblingOrderFollowsFirstAndLastSibling) {
    host::Scene scene;
    auto& parent = scene.CreateObject("Parent");
    auto& a = scene.CreateObject("A", &parent);
    auto& b = scene.CreateObject("B", &parent);
    auto& c = scene.CreateObject("C", &parent);
    auto names = [&] {
        std::string s;
        for (size_t i = 0; i < parent.ChildCount(); ++i) s += parent.Child(i)->Name();
        return s;
    };
    EXPECT_EQ(names(), "ABC");
    c.SetAsFirstSibling();
    EXPECT_EQ(names(), "CAB");
    EXPECT_EQ(c.SiblingIndex(), 0u);
    EXPECT_EQ(b.SiblingIndex(), 2u);
    c.SetAsLastSibling();
    EXPECT_EQ(names(), "ABC");
    a.SetAsLastSibling();
    EXPECT_EQ(names(), "BCA");
    b.SetAsFirstSibling();  // already first
    EXPECT_EQ(names(), "BCA");
    EXPECT_EQ(parent.ChildCount(), 3u);
    // Reparenting appends at the end.
    auto& other = scene.CreateObject("Other");
    auto& d = scene.CreateObject("D", &other);
    d.SetParent(&parent);
    EXPECT_EQ(names(), "BCAD");
}

TEST(TransformTree, FindFollowsPathsOfChildNames) {
    host::Scene scene;
    auto& root = scene.CreateObject("Root");
    auto& gun = scene.CreateObject("Gun", &root);
    auto& muzzle = scene.CreateObject("Muzzle", &gun);
    auto& second = scene.CreateObject("Gun", &root);  // same name: the first child wins
    auto& deep = scene.CreateObject("Flash", &muzzle);
    (void)second;

    struct Case {
        const char* path;
        host::GameObject* expected;
    } cases[] = {
        {"Gun", &gun},
        {"Gun/Muzzle", &muzzle},
        {"Gun/Muzzle/Flash", &deep},
        {"", &root},
        {"Muzzle", nullptr},  // not a direct child
        {"Gun/Nope", nullptr},
        {"Nope/Muzzle", nullptr},
        {"Root", nullptr},  // the object itself is not its own child
    };
    for (const auto& c : cases) EXPECT_EQ(root.Find(c.path), c.expected) << "path '" << c.path << "'";
    EXPECT_EQ(gun.Find("Muzzle/Flash"), &deep);
}

}  // namespace
