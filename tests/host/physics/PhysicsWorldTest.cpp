/*
 * Checks PhysicsWorld's contact reports and queries in two ways: small hand-placed scenes whose
 * answers can be worked out on paper, and random scenes compared with a slow double-precision
 * model that looks at pairs one by one. A scene is built with Add and changed with SetPose,
 * SetShape and Remove; contacts are read from Began and Stayed after a Step, while queries are
 * asked before and after steps. In the random scenes a collider's user data equals its creation
 * rank, so comparing ids checks the reporting order too. Overlaps too close to touching for floats
 * to settle are left out of those comparisons.
 */
#include "host/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace host {
namespace {

constexpr float kPi = 3.14159265f;

ShapeDef Circle(float radius, Vec2 offset = {}, uint32_t layer = 1, uint32_t mask = 0xFFFFFFFFu) {
    ShapeDef d;
    d.type = ShapeType::Circle;
    d.radius = radius;
    d.offset = offset;
    d.layer = layer;
    d.mask = mask;
    return d;
}

ShapeDef Box(Vec2 half, Vec2 offset = {}, uint32_t layer = 1, uint32_t mask = 0xFFFFFFFFu) {
    ShapeDef d;
    d.type = ShapeType::Box;
    d.halfExtents = half;
    d.offset = offset;
    d.layer = layer;
    d.mask = mask;
    return d;
}

using IdPair = std::pair<uint64_t, uint64_t>;

// Contacts as user-data pairs, in the order the world reported them.
std::vector<IdPair> Ids(const PhysicsWorld& w, std::span<const ContactPair> pairs) {
    // UserData is looked up now, not when the contact was found, so call this before removing a
    // reported collider: a removed one's handle would read as id 0.
    std::vector<IdPair> out;
    for (const ContactPair& p : pairs) out.emplace_back(w.UserData(p.a), w.UserData(p.b));
    return out;
}

ColliderHandle AddWithId(PhysicsWorld& w, ShapeDef def, uint64_t id, Vec2 pos, float angle = 0.f) {
    // The definition came in by value, so stamping the id leaves the caller's copy alone.
    def.userData = id;
    return w.Add(def, pos, angle);
}

// A straightforward double-precision model of the same geometry, built from
// corners and segment distances rather than the world's frame transforms,
// so the two can only agree by both being right.
struct RefShape {
    bool circle = true;
    double cx = 0, cy = 0, r = 0;
    double px[4]{}, py[4]{};  // box corners, counter-clockwise
    uint32_t layer = 0, mask = 0;
};

// Turns the offset by the collider's angle before adding the position, so an offset shape swings
// round the collider's origin: offset (1.5, 0) at 90 degrees becomes (0, 1.5). Corners are filled
// in for circles too, but the gap functions read them only for boxes.
RefShape MakeRef(const ShapeDef& d, Vec2 p, float angle) {
    RefShape s;
    double c = std::cos(double(angle)), sn = std::sin(double(angle));
    s.cx = p.x + c * d.offset.x - sn * d.offset.y;
    s.cy = p.y + sn * d.offset.x + c * d.offset.y;
    s.layer = d.layer;
    s.mask = d.mask;
    s.circle = d.type == ShapeType::Circle;
    s.r = d.radius;
    // The signs walk the corners counter-clockwise, and rotation keeps that winding. PointBoxGap's
    // inside test depends on it, and BoxBoxGap relies on neighbouring entries sharing an edge.
    const double sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        double lx = sx[i] * d.halfExtents.x, ly = sy[i] * d.halfExtents.y;
        s.px[i] = s.cx + c * lx - sn * ly;
        s.py[i] = s.cy + sn * lx + c * ly;
    }
    return s;
}

double SegmentDistance(double x, double y, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    // t is how far along the segment the nearest point lies, clamped so that points beyond an end
    // measure to that end. A segment of zero length would divide by zero, so it is treated as the
    // point a.
    double t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// Negative or zero when touching; the magnitude says how clear-cut that is.
double PointBoxGap(const RefShape& b, double x, double y) {
    bool inside = true;
    double dist = 1e300;
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        // Negative when the point lies to the right of this edge, which for a counter-clockwise
        // box means outside. For a box of half size 1 and the point (1.2, 1.2), the right edge
        // gives 0 - 2 * 0.2 = -0.4; the distance is then that to the corner, about 0.283.
        double cross = (b.px[j] - b.px[i]) * (y - b.py[i]) - (b.py[j] - b.py[i]) * (x - b.px[i]);
        if (cross < 0) inside = false;
        dist = std::min(dist, SegmentDistance(x, y, b.px[i], b.py[i], b.px[j], b.py[j]));
    }
    return inside ? -dist : dist;
}

// Separating axis test. Each axis gives the space between the two projections, negative where they
// overlap, and the largest value wins: one positive axis is enough to prove the boxes apart. For
// boxes separated corner to corner the result can be smaller than the true distance, but its sign
// is still right.
double BoxBoxGap(const RefShape& a, const RefShape& b) {
    double gap = -1e300;
    for (const RefShape* s : {&a, &b}) {
        // Opposite edges are parallel, so two neighbouring edges supply all the distinct normals
        // of a box.
        for (int i = 0; i < 2; ++i) {
            double nx = s->py[i + 1] - s->py[i], ny = -(s->px[i + 1] - s->px[i]);
            double len = std::hypot(nx, ny);
            // A box with no extent along this edge has no normal to offer, and dividing by the
            // length would give NaN.
            if (len == 0) continue;
            // Unit normals keep the gap in world units, which Tolerance needs to compare against
            // it.
            nx /= len;
            ny /= len;
            double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
            for (int k = 0; k < 4; ++k) {
                double pa = a.px[k] * nx + a.py[k] * ny, pb = b.px[k] * nx + b.py[k] * ny;
                amin = std::min(amin, pa), amax = std::max(amax, pa);
                bmin = std::min(bmin, pb), bmax = std::max(bmax, pb);
            }
            // Either box may be the one further along the axis, so both orders are tried. A box
            // reaching x = 1 and another starting at 1.35 give 0.35 here, while the reverse order
            // is negative.
            gap = std::max(gap, std::max(bmin - amax, amin - bmax));
        }
    }
    return gap;
}

// A circle is handled as its centre with the radius taken off afterwards, so a centre inside a box
// gives a negative distance that the radius makes more negative still.
double Gap(const RefShape& a, const RefShape& b) {
    if (a.circle && b.circle) return std::hypot(a.cx - b.cx, a.cy - b.cy) - a.r - b.r;
    if (a.circle) return PointBoxGap(b, a.cx, a.cy) - a.r;
    if (b.circle) return PointBoxGap(a, b.cx, b.cy) - b.r;
    return BoxBoxGap(a, b);
}

double CircleGap(const RefShape& s, double x, double y, double r) {
    RefShape q;
    // RefShape is a circle by default, so only centre and radius need setting. Layers stay zero
    // because Gap looks at geometry alone.
    q.cx = x, q.cy = y, q.r = r;
    return Gap(s, q);
}

// Float rounding decides pairs this close to touching; they may go either way.
double Tolerance(const RefShape& a, const RefShape& b) {
    double scale = std::max({std::fabs(a.cx), std::fabs(a.cy), std::fabs(b.cx), std::fabs(b.cy), a.r, b.r});
    // Float spacing grows with the coordinates, so the margin does too: near the origin it is
    // about 0.0001, and for a shape at 1e5 it is about 0.1, where neighbouring floats are already
    // 0.0078 apart.
    return 1e-4 + 1e-6 * scale;
}

// The radii add up to 1, so centres 0.8 apart touch and 1.2 apart do not. Moving a to 0.5 brings
// them to 0.7, which must count as a new contact, with a still listed first although it was the
// last to move.
TEST(PhysicsWorld, ReportsBeganOnceThenStayedWhileOverlappingThenNothingAfterSeparating) {
    PhysicsWorld w;
    ColliderHandle a = AddWithId(w, Circle(0.5f), 1, {0, 0});
    ColliderHandle b = AddWithId(w, Circle(0.5f), 2, {0.8f, 0});

    w.Step();
    EXPECT_EQ(Ids(w, w.Began()), (std::vector<IdPair>{{1, 2}}));
    EXPECT_TRUE(w.Stayed().empty());

    w.Step();
    EXPECT_TRUE(w.Began().empty());
    EXPECT_EQ(Ids(w, w.Stayed()), (std::vector<IdPair>{{1, 2}}));

    w.SetPose(b, {1.2f, 0}, 0.f);
    w.Step();
    EXPECT_TRUE(w.Began().empty());
    EXPECT_TRUE(w.Stayed().empty());

    w.SetPose(a, {0.5f, 0}, 0.f);
    w.Step();
    ASSERT_EQ(w.Began().size(), 1u);
    EXPECT_EQ(w.Began()[0].a, a);
    EXPECT_EQ(w.Began()[0].b, b);
}

TEST(PhysicsWorld, OrdersPairsByCreationEvenWhenSlotsAreReused) {
    PhysicsWorld w;
    ColliderHandle first = AddWithId(w, Circle(1.f), 1, {0, 0});
    AddWithId(w, Circle(1.f), 2, {0.1f, 0});
    AddWithId(w, Circle(1.f), 3, {0.2f, 0});
    w.Remove(first);
    // Takes the lowest slot, yet is the newest collider.
    ColliderHandle newest = AddWithId(w, Circle(1.f), 4, {0.3f, 0});
    // Without slot reuse the expectation below would prove nothing: sorting by slot index would
    // put id 4 first, sorting by creation puts it last.
    EXPECT_EQ(newest.index, first.index);

    w.Step();
    EXPECT_EQ(Ids(w, w.Began()), (std::vector<IdPair>{{2, 3}, {2, 4}, {3, 4}}));
}

TEST(PhysicsWorld, RemovalEndsContactsAndAColliderInAReusedSlotBeginsAfresh) {
    PhysicsWorld w;
    AddWithId(w, Circle(1.f), 1, {0, 0});
    ColliderHandle b = AddWithId(w, Circle(1.f), 2, {0.5f, 0});
    AddWithId(w, Circle(1.f), 3, {5.f, 0});
    w.Step();
    ASSERT_EQ(w.Began().size(), 1u);

    w.Remove(b);
    // The count drops at once, without waiting for a step.
    EXPECT_EQ(w.Count(), 2u);
    w.Step();
    EXPECT_TRUE(w.Began().empty());
    EXPECT_TRUE(w.Stayed().empty());

    // Same slot, same place as the removed one: still a new contact.
    w.Step();
    ColliderHandle again = AddWithId(w, Circle(1.f), 4, {0.5f, 0});
    // The case depends on the slot being shared, so stop here if it is not. A contact remembered
    // by slot index alone could then be mistaken for the old one and show up as stayed.
    ASSERT_EQ(again.index, b.index);
    w.Step();
    EXPECT_EQ(Ids(w, w.Began()), (std::vector<IdPair>{{1, 4}}));
    EXPECT_TRUE(w.Stayed().empty());
}

TEST(PhysicsWorld, RemovedColliderLeavesQueriesAtOnce) {
    PhysicsWorld w;
    ColliderHandle a = AddWithId(w, Circle(0.5f), 1, {0, 0});
    AddWithId(w, Circle(0.5f), 2, {0.2f, 0});
    w.Step();
    // No step follows before the query, so the removed circle must be kept out even though the
    // last step saw it.
    w.Remove(a);
    std::vector<ColliderHandle> hits;
    w.OverlapCircle({0, 0}, 1.f, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(w.UserData(hits[0]), 2u);
}

TEST(PhysicsWorld, StaleAndNullHandlesAreIgnoredByEveryMethod) {
    PhysicsWorld w;
    ColliderHandle stale = AddWithId(w, Circle(1.f), 7, {0, 0});
    w.Remove(stale);
    ColliderHandle live = AddWithId(w, Box({1.f, 2.f}), 8, {3.f, 4.f});
    // Both handles name the same slot, so the index alone cannot tell the stale one from the live
    // one.
    ASSERT_EQ(live.index, stale.index);

    // The default-constructed handle stands for null. For both, the changing calls must do nothing
    // and the reading calls must return zeros instead of failing.
    for (ColliderHandle h : {stale, ColliderHandle{}}) {
        EXPECT_FALSE(w.IsValid(h));
        w.SetPose(h, {50.f, 50.f}, 1.f);
        w.SetShape(h, Circle(9.f));
        w.Remove(h);
        EXPECT_EQ(w.UserData(h), 0u);
        Bounds b = w.GetBounds(h);
        EXPECT_EQ(b.min.x, 0.f);
        EXPECT_EQ(b.min.y, 0.f);
        EXPECT_EQ(b.max.x, 0.f);
        EXPECT_EQ(b.max.y, 0.f);
        Vec2 c = w.ClosestPoint(h, {10.f, 10.f});
        EXPECT_EQ(c.x, 0.f);
        EXPECT_EQ(c.y, 0.f);
    }
    // The slot's new occupant is untouched by all of the above.
    EXPECT_TRUE(w.IsValid(live));
    EXPECT_EQ(w.Count(), 1u);
    EXPECT_EQ(w.UserData(live), 8u);
    // The box has half extents (1, 2) and sits at (3, 4), so it starts at x = 3 - 1 = 2 and ends
    // at y = 4 + 2 = 6. Had the stale SetPose or SetShape got through, these numbers would differ.
    Bounds b = w.GetBounds(live);
    EXPECT_FLOAT_EQ(b.min.x, 2.f);
    EXPECT_FLOAT_EQ(b.max.y, 6.f);
}

TEST(PhysicsWorldDeathTest, HandleNeverIssuedByThisWorldAssertsInDebugAndIsIgnoredOtherwise) {
    PhysicsWorld w;
    AddWithId(w, Circle(1.f), 1, {0, 0});
#if GTEST_HAS_DEATH_TEST
    // EXPECT_DEBUG_DEATH wants the assert message in a debug build and simply runs the statement
    // in a release build. The first handle names a slot this world does not have, the second an
    // existing slot with a second value it did not hand out.
    EXPECT_DEBUG_DEATH(w.SetPose(ColliderHandle{42, 1}, {1.f, 1.f}, 0.f), "another world");
    EXPECT_DEBUG_DEATH(w.Remove(ColliderHandle{0, 5}), "another world");
#elif defined(NDEBUG)
    // No death tests without processes (under node): the release half only.
    w.SetPose(ColliderHandle{42, 1}, {1.f, 1.f}, 0.f);
    w.Remove(ColliderHandle{0, 5});
#else
    GTEST_SKIP() << "the assert would end the run, and death tests need processes of their own";
#endif
    // Holds in both kinds of build: a debug death happens in a child process, leaving this world
    // as it was, and a release build must ignore the calls. The skipping branch returns before
    // this point.
    EXPECT_EQ(w.Count(), 1u);
}

// The circles overlap in every case, so the filter alone decides. A pair is reported only if a's
// layer meets b's mask and b's layer meets a's mask; for layers 3 and 2 with masks 2 and 1, 3 & 1
// and 2 & 2 are both nonzero.
TEST(PhysicsWorld, FiltersByLayerAndMaskInBothDirections) {
    struct Case {
        uint32_t layerA, maskA, layerB, maskB;
        bool reported;
    };
    const Case cases[] = {
        {1, ~0u, 1, ~0u, true},
        {1, 2, 2, 1, true},        // each wants the other's layer
        {1, 2, 2, 4, false},       // b does not want a
        {1, 4, 2, 1, false},       // a does not want b
        {1, 0, 1, ~0u, false},     // an empty mask reports nothing
        {3, 2, 2, 1, true},        // several layer bits: one match is enough
        {0, ~0u, 1, ~0u, false},   // no layer: nobody's mask can want it
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        w.Add(Circle(1.f, {}, c.layerA, c.maskA), {0, 0}, 0.f);
        w.Add(Circle(1.f, {}, c.layerB, c.maskB), {0.5f, 0}, 0.f);
        w.Step();
        EXPECT_EQ(w.Began().size(), c.reported ? 1u : 0u)
            << "layers " << c.layerA << "/" << c.layerB << " masks " << c.maskA << "/" << c.maskB;
    }
}

TEST(PhysicsWorld, QueryMaskSelectsByLayer) {
    PhysicsWorld w;
    AddWithId(w, Circle(0.5f, {}, 1), 1, {0, 0});
    AddWithId(w, Circle(0.5f, {}, 2), 2, {0.1f, 0});
    AddWithId(w, Circle(0.5f, {}, 4), 3, {0.2f, 0});
    std::vector<ColliderHandle> hits;
    // All three circles are within reach. The mask 2 | 4 is 6, which shares no bit with layer 1,
    // so the first drops out and the other two stay in creation order.
    w.OverlapCircle({0, 0}, 1.f, hits, 2 | 4);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(w.UserData(hits[0]), 2u);
    EXPECT_EQ(w.UserData(hits[1]), 3u);
}

TEST(PhysicsWorld, QueryReportsInCreationOrderWhetherHitsAreFewOrMany) {
    // A 64 x 64 lattice of small circles created in a scrambled order, so
    // that creation order and position are unrelated.
    PhysicsWorld w;
    std::vector<Vec2> where;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) where.push_back({float(x), float(y)});
    // The seed is fixed so that repeated runs use the same layout.
    std::shuffle(where.begin(), where.end(), std::mt19937(7));
    for (size_t i = 0; i < where.size(); ++i) AddWithId(w, Circle(0.2f), i, where[i]);
    w.Step();

    std::vector<ColliderHandle> hits;
    for (float radius : {1.1f, 3.f, 12.f}) {  // a few hits, dozens, hundreds
        // Midway between four lattice points, so distances fall clear of the limits and no
        // rounding margin is needed. At radius 1.1 the limit is 1.3: the nearest four circles are
        // 0.71 away and the next ones 1.58.
        const Vec2 centre{31.5f, 30.5f};
        std::vector<uint64_t> expected;
        for (size_t i = 0; i < where.size(); ++i)
            if (std::hypot(where[i].x - centre.x, where[i].y - centre.y) <= radius + 0.2f) expected.push_back(i);
        // The same vector is passed for each radius without being cleared, so the call has to
        // replace its contents rather than append.
        w.OverlapCircle(centre, radius, hits);
        std::vector<uint64_t> got;
        for (ColliderHandle h : hits) got.push_back(w.UserData(h));
        EXPECT_EQ(got, expected) << "radius " << radius;
    }
}

// Pair tests on two colliders: the first always at the origin.
struct PairCase {
    const char* what;
    ShapeDef a;
    float angleA;
    ShapeDef b;
    Vec2 posB;
    float angleB;
    bool overlap;
};

// Each case gets a fresh world and a single step, so an overlap can only appear in Began, and one
// or zero entries is the whole answer.
void ExpectPairCases(std::span<const PairCase> cases) {
    for (const PairCase& c : cases) {
        // Both creation orders, so each shape plays both roles of the test.
        for (bool swap : {false, true}) {
            PhysicsWorld w;
            if (!swap) {
                w.Add(c.a, {0, 0}, c.angleA);
                w.Add(c.b, c.posB, c.angleB);
            } else {
                w.Add(c.b, c.posB, c.angleB);
                w.Add(c.a, {0, 0}, c.angleA);
            }
            w.Step();
            EXPECT_EQ(w.Began().size(), c.overlap ? 1u : 0u) << c.what << (swap ? " (swapped)" : "");
        }
    }
}

// The cases come in pairs where only the rotation changes the answer. A circle of radius 0.25 at x
// = 1.6 reaches back to 1.35: a flat square ends at 1, but turned 45 degrees its corner reaches
// 1.414.
TEST(PhysicsWorld, CircleAgainstBoxFollowsTheBoxRotation) {
    const PairCase cases[] = {
        {"long box lying flat stays below", Box({2.f, 0.5f}), 0.f, Circle(0.3f), {0, 1.2f}, 0.f, false},
        {"long box stood up reaches it", Box({2.f, 0.5f}), kPi / 2, Circle(0.3f), {0, 1.2f}, 0.f, true},
        {"near a flat side, clear", Box({1.f, 1.f}), 0.f, Circle(0.25f), {1.6f, 0}, 0.f, false},
        {"turned 45 degrees the corner pokes in", Box({1.f, 1.f}), kPi / 4, Circle(0.25f), {1.6f, 0}, 0.f, true},
        {"near a corner, inside the corner radius", Box({1.f, 1.f}), 0.f, Circle(0.3f), {1.2f, 1.2f}, 0.f, true},
        {"turned 45 degrees that corner becomes a side", Box({1.f, 1.f}), kPi / 4, Circle(0.3f), {1.2f, 1.2f}, 0.f,
         false},
        {"circle wholly inside", Box({3.f, 3.f}), 0.3f, Circle(0.5f), {0.5f, -0.5f}, 0.f, true},
        // The circle's offset turns with its collider: (1.5, 0) at 90 degrees lands on (2, 1.5).
        {"offset circle turned onto the box", Box({0.5f, 0.5f}, {2.f, 1.5f}), 0.f, Circle(0.2f, {1.5f, 0}),
         {2.f, 0}, kPi / 2, true},
        {"offset circle unturned misses", Box({0.5f, 0.5f}, {2.f, 1.5f}), 0.f, Circle(0.2f, {1.5f, 0}), {2.f, 0},
         0.f, false},
    };
    ExpectPairCases(cases);
}

TEST(PhysicsWorld, OrientedBoxesOverlapOnlyWhenNoAxisSeparates) {
    const PairCase cases[] = {
        // Parallel thin boxes at 45 degrees: their bounds overlap, they do not.
        {"parallel diagonals apart", Box({2.f, 0.1f}), kPi / 4, Box({2.f, 0.1f}), {0.6f, -0.6f}, kPi / 4, false},
        {"crossing diagonals", Box({2.f, 0.1f}), kPi / 4, Box({2.f, 0.1f}), {0.6f, -0.6f}, -kPi / 4, true},
        // Only the turned box's own axis separates it from the square's corner.
        {"plank past the corner", Box({1.f, 1.f}), 0.f, Box({1.f, 0.05f}), {1.3f, 1.3f}, -kPi / 4, false},
        {"plank across the corner", Box({1.f, 1.f}), 0.f, Box({1.f, 0.05f}), {1.02f, 1.02f}, -kPi / 4, true},
        {"square turned 45 reaches further", Box({1.f, 1.f}), kPi / 4, Box({0.2f, 0.2f}), {1.55f, 0}, 0.f, true},
        {"square unturned does not", Box({1.f, 1.f}), 0.f, Box({0.2f, 0.2f}), {1.55f, 0}, 0.f, false},
        {"offset turns with the box", Box({0.5f, 0.5f}, {3.f, 0}), kPi / 2, Box({0.5f, 0.5f}), {0, 3.f}, 0.f,
         true},
        {"box wholly inside another", Box({4.f, 4.f}), 0.7f, Box({0.5f, 0.2f}), {1.f, 1.f}, 2.f, true},
    };
    ExpectPairCases(cases);
}

// Checks that offset and rotation both reach the bounds. The circle offset by (2, 0) and turned 90
// degrees has its centre at (1, 1) + (0, 2) = (1, 3), hence x from 0.5 to 1.5 and y from 2.5 to
// 3.5.
TEST(PhysicsWorld, BoundsCoverTheTurnedShape) {
    struct Case {
        const char* what;
        ShapeDef def;
        Vec2 pos;
        float angle;
        Bounds expected;
    };
    // Half the diagonal of a square with half extent 1, which is how far it reaches along x and y
    // when turned 45 degrees.
    const float h = std::sqrt(2.f);
    const Case cases[] = {
        {"circle", Circle(0.5f), {1.f, 2.f}, 0.f, {{0.5f, 1.5f}, {1.5f, 2.5f}}},
        {"circle offset turns", Circle(0.5f, {2.f, 0}), {1.f, 1.f}, kPi / 2, {{0.5f, 2.5f}, {1.5f, 3.5f}}},
        {"box flat", Box({2.f, 1.f}), {0, 0}, 0.f, {{-2.f, -1.f}, {2.f, 1.f}}},
        {"box stood up", Box({2.f, 1.f}), {0, 0}, kPi / 2, {{-1.f, -2.f}, {1.f, 2.f}}},
        {"box at 45", Box({1.f, 1.f}), {0, 0}, kPi / 4, {{-h, -h}, {h, h}}},
        {"box offset turns", Box({1.f, 0.5f}, {2.f, 0}), {0, 0}, kPi, {{-3.f, -0.5f}, {-1.f, 0.5f}}},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        // Bounds are asked for straight after Add, so they may not depend on a step having run.
        Bounds b = w.GetBounds(w.Add(c.def, c.pos, c.angle));
        // The angles are float approximations of pi fractions, so the sines and cosines are
        // slightly off and exact equality would fail.
        EXPECT_NEAR(b.min.x, c.expected.min.x, 1e-5f) << c.what;
        EXPECT_NEAR(b.min.y, c.expected.min.y, 1e-5f) << c.what;
        EXPECT_NEAR(b.max.x, c.expected.max.x, 1e-5f) << c.what;
        EXPECT_NEAR(b.max.y, c.expected.max.y, 1e-5f) << c.what;
    }
}

// A query inside the shape comes back unchanged; one outside lands on the surface. From (4, 5) to
// a unit circle at (1, 1) the direction is (3, 4) / 5, which gives (1.6, 1.8).
TEST(PhysicsWorld, ClosestPointIsThePointInsideAndOnTheSurfaceOutside) {
    struct Case {
        const char* what;
        ShapeDef def;
        Vec2 pos;
        float angle;
        Vec2 query, expected;
    };
    const float h = std::sqrt(2.f);
    const Case cases[] = {
        {"inside circle", Circle(1.f), {1.f, 1.f}, 0.f, {1.5f, 1.2f}, {1.5f, 1.2f}},
        {"outside circle", Circle(1.f), {1.f, 1.f}, 0.f, {4.f, 5.f}, {1.6f, 1.8f}},
        {"offset circle, turned", Circle(1.f, {2.f, 0}), {0, 0}, kPi / 2, {0, 5.f}, {0, 3.f}},
        // A box 4 long, 2 high, stood up by 90 degrees: it reaches y = 2, x = 1.
        {"inside turned box", Box({2.f, 1.f}), {0, 0}, kPi / 2, {0.9f, 1.9f}, {0.9f, 1.9f}},
        {"beside turned box", Box({2.f, 1.f}), {0, 0}, kPi / 2, {3.f, 0.5f}, {1.f, 0.5f}},
        {"above turned box", Box({2.f, 1.f}), {0, 0}, kPi / 2, {0.2f, 7.f}, {0.2f, 2.f}},
        {"off a corner of turned box", Box({2.f, 1.f}), {0, 0}, kPi / 2, {-3.f, -5.f}, {-1.f, -2.f}},
        {"towards the tip of a 45 degree square", Box({1.f, 1.f}), {0, 0}, kPi / 4, {5.f, 0}, {h, 0}},
        {"onto a side of a 45 degree square", Box({1.f, 1.f}), {0, 0}, kPi / 4, {2.f, 2.f}, {h / 2, h / 2}},
    };
    for (const Case& c : cases) {
        PhysicsWorld w;
        Vec2 p = w.ClosestPoint(w.Add(c.def, c.pos, c.angle), c.query);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << c.what;
    }
}

// The centres stay 1.5 apart while the shape changes. Radii 0.5 + 0.5 miss, 1.2 + 0.5 touch, and
// the box reaches x = 1.1 where the other circle starts at 1.0, so the contact carries on.
// Changing the layer ends it, and changing back starts a new one.
TEST(PhysicsWorld, SetShapeKeepsCreationOrderAndLetsTheNewShapeDecide) {
    PhysicsWorld w;
    ColliderHandle a = AddWithId(w, Circle(0.5f), 1, {0, 0});
    AddWithId(w, Circle(0.5f), 2, {1.5f, 0});
    w.Step();
    EXPECT_TRUE(w.Began().empty());

    ShapeDef grown = Circle(1.2f);
    grown.userData = 11;
    w.SetShape(a, grown);
    EXPECT_EQ(w.UserData(a), 11u);
    w.Step();
    EXPECT_EQ(Ids(w, w.Began()), (std::vector<IdPair>{{11, 2}}));

    ShapeDef box = Box({1.1f, 0.2f});
    // SetShape replaces the user data along with the geometry, so the id has to be set again on
    // every new definition.
    box.userData = 11;
    w.SetShape(a, box);
    w.Step();
    EXPECT_EQ(Ids(w, w.Stayed()), (std::vector<IdPair>{{11, 2}})) << "a reshaped collider keeps its contact";

    ShapeDef elsewhere = box;
    elsewhere.layer = 4;
    elsewhere.mask = 4;
    w.SetShape(a, elsewhere);
    w.Step();
    EXPECT_TRUE(w.Began().empty());
    EXPECT_TRUE(w.Stayed().empty());

    w.SetShape(a, box);
    w.Step();
    EXPECT_EQ(Ids(w, w.Began()), (std::vector<IdPair>{{11, 2}}));
}

// --- Random scenes against the reference model --------------------------

struct SceneKind {
    const char* name;
    int count;
    float spread;        // half width of the square the centres fall in
    float smallSize;     // typical shape radius or half extent
    float largeChance;   // shapes spanning many cells
    int screenSized;     // shapes wider than the grid lets into its cells
    float tinyChance;    // bullet-sized shapes, to pull the cell size down
    bool farAway;        // a pair very far off, which makes the grid fold onto itself
    int longBars;        // axis-aligned bars longer than a folded grid is wide
};

// The test's own record of one collider, kept in step with the world. A removed body stays in the
// list with alive false, because its position in the list is its id.
struct Body {
    ColliderHandle handle;
    ShapeDef def;
    Vec2 pos;
    float angle;
    bool alive;
};

// Drives a PhysicsWorld and a plain list of bodies through the same random changes, so that the
// expected contacts and hits can be worked out from the list. Every change must go to both. All
// randomness comes from one generator, so adding or removing a single draw alters everything that
// follows.
class RandomScene {
public:
    RandomScene(const SceneKind& kind, uint32_t seed) : kind_(kind), rng_(seed) {}

    void Populate() {
        for (int i = 0; i < kind_.count; ++i) AddRandom();
        for (int i = 0; i < kind_.screenSized; ++i)
            AddBody(Box({kind_.spread * 1.2f, kind_.spread * 0.3f}, {}, RandomLayer(), RandomMask()),
                    RandomPos(), Uniform(-kPi, kPi));
        for (int i = 0; i < kind_.longBars; ++i)
            AddBody(Box({kind_.spread * 0.9f, kind_.smallSize * 0.5f}, {}, RandomLayer(), RandomMask()), RandomPos(),
                    i % 2 ? kPi / 2 : 0.f);
        if (kind_.farAway) {
            // Far from everything else, where float cells get coarse.
            AddBody(Circle(3.f), {1e5f, -1e5f}, 0.f);
            AddBody(Box({2.f, 2.f}), {1e5f + 4.f, -1e5f}, 0.5f);
        }
    }

    // Moves, removes, adds and reshapes, as a frame of a game would; `rate`
    // scales how much of the scene changes.
    void Churn(float rate) {
        for (size_t i = 0; i < bodies_.size(); ++i) {
            Body& b = bodies_[i];
            if (!b.alive) continue;
            // Dividing by the rate shrinks all the chances together. At rate 1 about 10% are
            // removed, 50% moved and 5% reshaped; at 0.05 the roll spreads over 0 to 20, so these
            // become 0.5%, 2.5% and 0.25%.
            float roll = Uniform(0, 1) / rate;
            if (roll < 0.1f) {
                world.Remove(b.handle);
                b.alive = false;
            } else if (roll < 0.6f) {
                b.pos = {b.pos.x + Uniform(-1, 1) * kind_.smallSize, b.pos.y + Uniform(-1, 1) * kind_.smallSize};
                b.angle += Uniform(-0.5f, 0.5f);
                world.SetPose(b.handle, b.pos, b.angle);
            } else if (roll < 0.65f) {
                ShapeDef def = RandomShape();
                // The fresh shape has no id yet, and SetShape would overwrite the old one, so the
                // body's index is put back first.
                def.userData = i;
                b.def = def;
                world.SetShape(b.handle, def);
            }
        }
        // Adding comes after the loop because it can reallocate the list that the loop holds
        // references into, and so that newcomers are not churned in the same call. The added 1
        // guarantees a newcomer: with 300 bodies, rate 1 adds 31 and rate 0.05 adds 2.
        for (int i = 0; i < int(float(kind_.count) * 0.1f * rate + 1.f); ++i) AddRandom();
    }

    // The overlapping pairs by user data, ordered by creation; the ones too
    // close to touching to call go in `unsure`.
    std::vector<IdPair> ExpectedPairs(std::set<IdPair>& unsure) const {
        std::vector<IdPair> pairs;
        unsure.clear();
        for (size_t i = 0; i < bodies_.size(); ++i) {
            if (!bodies_[i].alive) continue;
            RefShape a = Ref(i);
            // Starting at i + 1 visits each pair once with the older body first, so the result is
            // already in the order the world must report.
            for (size_t j = i + 1; j < bodies_.size(); ++j) {
                if (!bodies_[j].alive) continue;
                RefShape b = Ref(j);
                // Filtered before the gap is measured, so a pair the masks forbid cannot slip into
                // the unsure set and excuse a wrong report.
                if (!(a.layer & b.mask) || !(b.layer & a.mask)) continue;
                double gap = Gap(a, b);
                if (std::fabs(gap) <= Tolerance(a, b)) unsure.insert({i, j});
                else if (gap < 0) pairs.emplace_back(i, j);
            }
        }
        return pairs;
    }

    std::vector<uint64_t> ExpectedQuery(Vec2 c, float r, uint32_t mask, std::set<uint64_t>& unsure) const {
        std::vector<uint64_t> hits;
        unsure.clear();
        RefShape q;
        q.cx = c.x, q.cy = c.y, q.r = r;
        for (size_t i = 0; i < bodies_.size(); ++i) {
            if (!bodies_[i].alive) continue;
            RefShape s = Ref(i);
            // Only the body's layer counts against the query's mask; its own mask has no say in
            // queries.
            if (!(s.layer & mask)) continue;
            double gap = CircleGap(s, c.x, c.y, r);
            if (std::fabs(gap) <= Tolerance(s, q)) unsure.insert(i);
            else if (gap < 0) hits.push_back(i);
        }
        return hits;
    }

    Vec2 RandomPos() { return {Uniform(-kind_.spread, kind_.spread), Uniform(-kind_.spread, kind_.spread)}; }
    float Spread() const { return kind_.spread; }
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    // One in five masks is picked from 1 to 7, which covers combinations of the three layer bits
    // in use and is not empty.
    uint32_t RandomMask() { return Uniform(0, 1) < 0.8f ? 0xFFFFFFFFu : 1u + uint32_t(Uniform(0, 6.99f)); }

    PhysicsWorld world;

private:
    RefShape Ref(size_t i) const { return MakeRef(bodies_[i].def, bodies_[i].pos, bodies_[i].angle); }

    // Gives 1, 2 or 4. The limit sits just under 3 so that truncation cannot yield a fourth layer.
    uint32_t RandomLayer() { return 1u << uint32_t(Uniform(0, 2.99f)); }

    ShapeDef RandomShape() {
        float size = kind_.smallSize * Uniform(0.5f, 1.5f);
        // One roll decides between large, tiny and normal, so a shape cannot be both enlarged and
        // shrunk.
        float roll = Uniform(0, 1);
        if (roll < kind_.largeChance) size *= Uniform(4.f, 10.f);
        else if (roll < kind_.largeChance + kind_.tinyChance) size *= 0.1f;
        Vec2 offset{};
        if (Uniform(0, 1) < 0.3f) offset = {Uniform(-1, 1) * size, Uniform(-1, 1) * size};
        if (Uniform(0, 1) < 0.5f) return Circle(size, offset, RandomLayer(), RandomMask());
        return Box({size, size * Uniform(0.2f, 1.f)}, offset, RandomLayer(), RandomMask());
    }

    void AddRandom() { AddBody(RandomShape(), RandomPos(), Uniform(-kPi, kPi)); }

    void AddBody(ShapeDef def, Vec2 pos, float angle) {
        // The id is the index the body is about to get, so it must be set before the push. Indices
        // are not reused, even when the world reuses a slot.
        def.userData = bodies_.size();
        bodies_.push_back({world.Add(def, pos, angle), def, pos, angle, true});
    }

    SceneKind kind_;
    std::mt19937 rng_;
    std::vector<Body> bodies_;
};

// Compares a reported list with the expected one, leaving out the pairs
// (or colliders) that float rounding may decide either way.
template <class T>
void ExpectSameApartFrom(const std::vector<T>& actual, const std::vector<T>& expected, const std::set<T>& unsure,
                         const std::string& what) {
    // Filtering keeps the order, so a sure entry that is missing, reported twice or out of place
    // still fails the comparison.
    std::vector<T> a, e;
    std::copy_if(actual.begin(), actual.end(), std::back_inserter(a), [&](const T& x) { return !unsure.count(x); });
    std::copy_if(expected.begin(), expected.end(), std::back_inserter(e),
                 [&](const T& x) { return !unsure.count(x); });
    EXPECT_EQ(a, e) << what << ": " << a.size() << " reported, " << e.size() << " expected";
}

void CheckQueries(RandomScene& scene, const std::string& when) {
    std::vector<ColliderHandle> hits;
    std::set<uint64_t> unsure;
    for (int q = 0; q < 60; ++q) {
        Vec2 c = scene.RandomPos();
        // Mostly local; some as wide as the scene, some wider than the grid
        // is worth (answered by visiting everything).
        float r = q % 20 == 19  ? 1e4f
                  : q % 7 == 3 ? scene.Uniform(0.5f, 1.5f) * scene.Spread()
                               : scene.Uniform(0.f, 6.f);
        uint32_t mask = q % 3 == 0 ? scene.RandomMask() : 0xFFFFFFFFu;
        // The vector still holds the previous query's hits here, so leftovers would show up as
        // unexpected ids.
        scene.world.OverlapCircle(c, r, hits, mask);
        std::vector<uint64_t> got;
        for (ColliderHandle h : hits) got.push_back(scene.world.UserData(h));
        std::vector<uint64_t> expected = scene.ExpectedQuery(c, r, mask, unsure);
        ExpectSameApartFrom(got, expected, unsure, when + " query " + std::to_string(q));
    }
}

class PhysicsWorldRandomScene : public testing::TestWithParam<SceneKind> {};

TEST_P(PhysicsWorldRandomScene, ContactsAndQueriesMatchABruteForceModel) {
    RandomScene scene(GetParam(), 12345);
    scene.Populate();
    // Before any step the grid has never been built.
    CheckQueries(scene, "before the first step");

    // Filled from the world's own reports, not the model's, so that a borderline pair counts as
    // present only if the world really reported it.
    std::set<IdPair> previous;  // what the world reported last step
    for (int frame = 0; frame < 6; ++frame) {
        const std::string when = "frame " + std::to_string(frame);
        if (frame > 0) {
            // A small change is answered from the stale grid plus the changed
            // colliders; a large one makes the query rebuild the grid first.
            scene.Churn(0.05f);
            CheckQueries(scene, when + " after a little churn");
            scene.Churn(1.f);
            CheckQueries(scene, when + " after much churn");
            scene.Churn(0.05f);
            CheckQueries(scene, when + " after a little more churn, before the step");
        }
        scene.world.Step();
        std::set<IdPair> unsure;
        std::vector<IdPair> overlapping = scene.ExpectedPairs(unsure);
        std::vector<IdPair> wantBegan, wantStayed;
        // Began or stayed depends only on the last step, so a pair that parted and met again
        // during the churn still counts as stayed.
        for (const IdPair& p : overlapping) (previous.count(p) ? wantStayed : wantBegan).push_back(p);

        std::vector<IdPair> began = Ids(scene.world, scene.world.Began());
        std::vector<IdPair> stayed = Ids(scene.world, scene.world.Stayed());
        // Checked on the full lists, because the comparison below leaves out unsure pairs and
        // would not notice one that is out of order.
        EXPECT_TRUE(std::is_sorted(began.begin(), began.end())) << when;
        EXPECT_TRUE(std::is_sorted(stayed.begin(), stayed.end())) << when;
        EXPECT_TRUE(std::all_of(began.begin(), began.end(), [](const IdPair& p) { return p.first < p.second; }));
        // The sure contacts that stayed were reported last step too, so an
        // unsure one can only blur began/stayed for itself.
        ExpectSameApartFrom(began, wantBegan, unsure, when + " began");
        ExpectSameApartFrom(stayed, wantStayed, unsure, when + " stayed");
        for (const IdPair& p : stayed) EXPECT_TRUE(previous.count(p)) << when << " stayed without being there";
        // Guards against a scene so sparse that comparing empty lists would pass.
        if (frame == 0) {
            EXPECT_FALSE(overlapping.empty()) << "the scene should have contacts to check";
        }

        previous.clear();
        previous.insert(began.begin(), began.end());
        previous.insert(stayed.begin(), stayed.end());
        CheckQueries(scene, when + " after the step");
    }
}

// Values are matched to SceneKind's fields by position, so a new field in the middle shifts the
// rest. The name becomes part of the test name, so it must be unique and made of letters, digits
// and underscores. In the last scene six bars 36 long lie alternately flat and upright among 30
// small shapes.
INSTANTIATE_TEST_SUITE_P(
    Scenes, PhysicsWorldRandomScene,
    testing::Values(SceneKind{"spread", 300, 20.f, 0.6f, 0.05f, 3, 0.f, false, 0},
                    SceneKind{"spread_with_far_pair", 300, 20.f, 0.6f, 0.05f, 3, 0.f, true, 0},
                    SceneKind{"tight_cluster", 400, 2.f, 0.4f, 0.02f, 0, 0.f, false, 0},
                    SceneKind{"bullets_and_giants", 300, 15.f, 0.8f, 0.1f, 2, 0.6f, false, 0},
                    SceneKind{"bullets_and_giants_with_far_pair", 300, 15.f, 0.8f, 0.1f, 2, 0.6f, true, 0},
                    SceneKind{"few_long_bars_and_far_pair", 30, 20.f, 0.3f, 0.f, 0, 0.f, true, 6}),
    [](const testing::TestParamInfo<SceneKind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace host

namespace host {
namespace {

// Enemies never report each other but must still meet bullets and the line;
// the grid skips the crowd's own pairs, which must not hide any other pair.
TEST(PhysicsWorld, ACrowdThatIgnoresItselfStillMeetsEveryoneElse) {
    // Colliders are told apart by slot index here, which works because nothing is removed and so
    // no index is used twice.
    PhysicsWorld w;
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> pos(-3.f, 3.f), rad(0.2f, 0.45f);
    struct Body {
        ColliderHandle h;
        float x, y, r;
        uint32_t layer, mask;
    };
    std::vector<Body> bodies;
    auto add = [&](uint32_t layer, uint32_t mask) {
        Body b{{}, pos(rng), pos(rng), rad(rng), layer, mask};
        b.h = w.Add(Circle(b.r, {}, layer, mask), {b.x, b.y}, 0.f);
        bodies.push_back(b);
    };
    // Interleaved, so that creation order mixes the groups inside cells.
    for (int i = 0; i < 400; ++i) {
        add(2, ~2u);                  // an enemy
        if (i % 8 == 0) add(4, 2);    // a bullet
        if (i % 50 == 0) add(8, ~0u); // the line or scenery
    }
    w.Step();
    std::set<std::pair<uint32_t, uint32_t>> expected, got;
    for (size_t i = 0; i < bodies.size(); ++i)
        for (size_t j = i + 1; j < bodies.size(); ++j) {
            const Body &a = bodies[i], &b = bodies[j];
            if (!(a.layer & b.mask) || !(b.layer & a.mask)) continue;
            float dx = a.x - b.x, dy = a.y - b.y, rr = a.r + b.r;
            float d2 = dx * dx + dy * dy;
            // Such pairs are missing from the expected set but may still be reported, which is why
            // the reported set is not compared for equality below.
            if (std::fabs(d2 - rr * rr) < 1e-4f) continue;  // touching: either answer is right
            if (d2 < rr * rr) expected.insert({a.h.index, b.h.index});
        }
    // After the first step every contact is new, so Began holds them all.
    for (const ContactPair& p : w.Began()) got.insert({p.a.index, p.b.index});
    for (const auto& e : expected) EXPECT_TRUE(got.count(e)) << e.first << "-" << e.second;
    // Reported pairs need only show that no two enemies met. The slot indices are looked up in the
    // list to find each body's layer.
    for (const auto& g : got) {
        const Body* a = nullptr;
        const Body* b = nullptr;
        for (const Body& x : bodies) {
            if (x.h.index == g.first) a = &x;
            if (x.h.index == g.second) b = &x;
        }
        ASSERT_TRUE(a && b);
        EXPECT_FALSE(a->layer == 2 && b->layer == 2) << "enemies reported each other";
    }
    // Makes sure the crowd is dense enough for the loops above to have tested something.
    EXPECT_GT(expected.size(), 100u);
}

}  // namespace
}  // namespace host
