// The trigger-physics world against Box2D on the same crowd of moving
// circles: each frame moves every circle, steps, reads the contacts and asks
// 200 circle queries. Names end in "/ours" or "/box2d" so that the bench main
// can print one ratio per workload.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/PhysicsWorld.h"

#if IDLE_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

using host::Vec2;

constexpr float kFieldWidth = 20.f, kFieldHeight = 36.f;  // portrait
constexpr Vec2 kGunner{10.f, 6.f};
constexpr float kDt = 1.f / 60.f;
constexpr int kQueriesPerFrame = 200;
constexpr float kQueryRadius = 2.f;
// Pairs and queries closer than this to touching may be called either way by
// two engines working in float.
constexpr float kTouchSlack = 1e-4f;
// Frames compared between the engines: the first, then every so often.
constexpr int kCheckEvery = 64;
// Required speed-up over every other engine, read by the bench main.
constexpr double kRequiredSpeedup = 3.0;

struct Workload {
    const char* name;
    int count;
    float speed;    // multiple of the normal speed
    bool cluster;   // all crowded in a small disc around the gunner
};

const Workload kWorkloads[] = {
    {"N1000_normal", 1000, 1.f, false},  {"N10000_normal", 10000, 1.f, false},
    {"N1000_fast", 1000, 10.f, false},   {"N10000_fast", 10000, 10.f, false},
    {"N1000_cluster", 1000, 1.f, true},  {"N10000_cluster", 10000, 1.f, true},
};

// The circles and their motion, the same for both engines: same seed, same
// float operations, so both see identical positions every frame.
class Crowd {
public:
    explicit Crowd(const Workload& w) : work_(w), rng_(20240611u + uint32_t(w.count)) {
        // The disc leaves each circle a sixteenth of its own area: circles lie
        // about sixteen deep and each touches dozens of others.
        discRadius_ = 0.1f * std::sqrt(float(w.count));
        std::uniform_real_distribution<float> unit(0.f, 1.f);
        for (int i = 0; i < w.count; ++i) {
            float r = 0.3f + 0.2f * unit(rng_);
            radius.push_back(r);
            position.push_back(RandomPoint(unit));
            float angle = 6.2831853f * unit(rng_);
            float speed = (0.5f + 2.f * unit(rng_)) * w.speed;
            velocity.push_back({speed * std::cos(angle), speed * std::sin(angle)});
        }
    }

    void Advance() {
        for (size_t i = 0; i < position.size(); ++i) {
            Vec2& p = position[i];
            Vec2& v = velocity[i];
            p.x += kDt * v.x;
            p.y += kDt * v.y;
            if (work_.cluster) {
                float dx = p.x - kGunner.x, dy = p.y - kGunner.y;
                float d2 = dx * dx + dy * dy;
                if (d2 > discRadius_ * discRadius_ && dx * v.x + dy * v.y > 0.f) {
                    float inv = 1.f / std::sqrt(d2);
                    float nx = dx * inv, ny = dy * inv, vn = v.x * nx + v.y * ny;
                    v.x -= 2.f * vn * nx;
                    v.y -= 2.f * vn * ny;
                }
            } else {
                if ((p.x < 0.f && v.x < 0.f) || (p.x > kFieldWidth && v.x > 0.f)) v.x = -v.x;
                if ((p.y < 0.f && v.y < 0.f) || (p.y > kFieldHeight && v.y > 0.f)) v.y = -v.y;
            }
        }
    }

    // Where this frame's queries go: a fixed sequence, so both engines ask
    // the same questions. A small generator, as it is timed on both sides.
    void QueryCentres(int frame, std::vector<Vec2>& out) const {
        std::minstd_rand rng(uint32_t(frame) * 7919u + 17u);
        std::uniform_real_distribution<float> unit(0.f, 1.f);
        out.clear();
        for (int q = 0; q < kQueriesPerFrame; ++q) out.push_back(RandomPoint(unit, rng));
    }

    std::vector<Vec2> position, velocity;
    std::vector<float> radius;

private:
    template <class Unit>
    Vec2 RandomPoint(Unit& unit) {
        return RandomPoint(unit, rng_);
    }
    template <class Unit, class Rng>
    Vec2 RandomPoint(Unit& unit, Rng& rng) const {
        if (!work_.cluster) return {kFieldWidth * unit(rng), kFieldHeight * unit(rng)};
        float a = 6.2831853f * unit(rng), r = discRadius_ * std::sqrt(unit(rng));
        return {kGunner.x + r * std::cos(a), kGunner.y + r * std::sin(a)};
    }

    Workload work_;
    std::mt19937 rng_;
    float discRadius_ = 1.f;
};

using Pair = std::pair<uint32_t, uint32_t>;

// What one frame produced: a checksum over every result, so that none of the
// work can be optimised away, and counts to show both engines saw the same.
struct FrameResult {
    uint64_t checksum = 0;
    uint64_t contacts = 0;
    uint64_t queryHits = 0;
};

// What a frame found, by circle index, for comparing the engines.
struct Findings {
    std::vector<Pair> touching;                 // sorted
    std::vector<std::vector<uint32_t>> hits;    // per query, sorted
};

#if IDLE_HAVE_BOX2D
// Empty when the two agree apart from near-touching cases; else a description.
std::string Compare(const Crowd& crowd, const std::vector<Vec2>& centres, const Findings& tested,
                    const Findings& reference, const char* referenceName) {
    auto pairGap = [&](const Pair& p) {
        Vec2 a = crowd.position[p.first], b = crowd.position[p.second];
        return std::hypot(a.x - b.x, a.y - b.y) - crowd.radius[p.first] - crowd.radius[p.second];
    };
    std::vector<Pair> diff;
    std::set_symmetric_difference(tested.touching.begin(), tested.touching.end(), reference.touching.begin(),
                                  reference.touching.end(), std::back_inserter(diff));
    for (const Pair& p : diff) {
        if (std::fabs(pairGap(p)) > kTouchSlack) {
            char msg[200];
            std::snprintf(msg, sizeof msg, "contact sets differ from %s: pair (%u, %u), gap %g; %zu vs %zu pairs",
                          referenceName, p.first, p.second, double(pairGap(p)), tested.touching.size(),
                          reference.touching.size());
            return msg;
        }
    }
    for (size_t q = 0; q < centres.size(); ++q) {
        std::vector<uint32_t> d;
        std::set_symmetric_difference(tested.hits[q].begin(), tested.hits[q].end(), reference.hits[q].begin(),
                                      reference.hits[q].end(), std::back_inserter(d));
        for (uint32_t i : d) {
            Vec2 p = crowd.position[i];
            float gap = std::hypot(p.x - centres[q].x, p.y - centres[q].y) - crowd.radius[i] - kQueryRadius;
            if (std::fabs(gap) > kTouchSlack) {
                char msg[200];
                std::snprintf(msg, sizeof msg, "query %zu differs from %s at circle %u, gap %g", q, referenceName, i,
                              double(gap));
                return msg;
            }
        }
    }
    return {};
}
#endif

// --- ours ---------------------------------------------------------------

class OursEngine {
public:
    explicit OursEngine(const Crowd& crowd) {
        host::ShapeDef def;
        def.type = host::ShapeType::Circle;
        for (size_t i = 0; i < crowd.position.size(); ++i) {
            def.radius = crowd.radius[i];
            def.userData = i;
            handles_.push_back(world_.Add(def, crowd.position[i], 0.f));
        }
        world_.Step();
    }

    FrameResult Frame(const Crowd& crowd, const std::vector<Vec2>& centres) {
        for (size_t i = 0; i < handles_.size(); ++i) world_.SetPose(handles_[i], crowd.position[i], 0.f);
        world_.Step();
        FrameResult r;
        for (const host::ContactPair& p : world_.Began()) r.checksum += world_.UserData(p.a) ^ world_.UserData(p.b);
        for (const host::ContactPair& p : world_.Stayed()) r.checksum += world_.UserData(p.a) + world_.UserData(p.b);
        r.contacts = world_.Began().size() + world_.Stayed().size();
        for (Vec2 c : centres) {
            world_.OverlapCircle(c, kQueryRadius, hits_);
            r.queryHits += hits_.size();
            if (!hits_.empty()) r.checksum += world_.UserData(hits_.front());
        }
        return r;
    }

    Findings Find(const std::vector<Vec2>& centres) {
        Findings f;
        for (auto pairs : {world_.Began(), world_.Stayed()})
            for (const host::ContactPair& p : pairs)
                f.touching.emplace_back(uint32_t(world_.UserData(p.a)), uint32_t(world_.UserData(p.b)));
        std::sort(f.touching.begin(), f.touching.end());
        for (Vec2 c : centres) {
            world_.OverlapCircle(c, kQueryRadius, hits_);
            auto& out = f.hits.emplace_back();
            for (host::ColliderHandle h : hits_) out.push_back(uint32_t(world_.UserData(h)));
        }
        return f;
    }

private:
    host::PhysicsWorld world_;
    std::vector<host::ColliderHandle> handles_;
    std::vector<host::ColliderHandle> hits_;
};

// --- Box2D --------------------------------------------------------------

#if IDLE_HAVE_BOX2D

// Sensors on dynamic bodies without gravity, placed by SetTransform each
// frame: the sensor contacts are then evaluated at exactly the positions
// our world sees. Sleeping is off, since a sleeping pair's contact is not
// re-evaluated however its bodies are moved.
class Box2DEngine {
public:
    explicit Box2DEngine(const Crowd& crowd) : world_(b2Vec2(0.f, 0.f)) {
        world_.SetContactListener(&listener_);
        for (size_t i = 0; i < crowd.position.size(); ++i) {
            b2BodyDef bd;
            bd.type = b2_dynamicBody;
            bd.allowSleep = false;
            bd.position.Set(crowd.position[i].x, crowd.position[i].y);
            b2Body* body = world_.CreateBody(&bd);
            b2CircleShape circle;
            circle.m_radius = crowd.radius[i];
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.isSensor = true;
            fd.density = 1.f;
            fd.userData.pointer = i;
            body->CreateFixture(&fd);
            bodies_.push_back(body);
            radius_.push_back(crowd.radius[i]);
        }
        world_.Step(kDt, 8, 3);
    }

    FrameResult Frame(const Crowd& crowd, const std::vector<Vec2>& centres) {
        for (size_t i = 0; i < bodies_.size(); ++i)
            bodies_[i]->SetTransform(b2Vec2(crowd.position[i].x, crowd.position[i].y), 0.f);
        listener_.began = 0;
        world_.Step(kDt, 8, 3);
        FrameResult r;
        r.checksum = listener_.began;
        for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            r.checksum += c->GetFixtureA()->GetUserData().pointer + c->GetFixtureB()->GetUserData().pointer;
            ++r.contacts;
        }
        for (Vec2 centre : centres) {
            Query(centre, hits_);
            r.queryHits += hits_.size();
            if (!hits_.empty()) r.checksum += hits_.front();
        }
        return r;
    }

    Findings Find(const std::vector<Vec2>& centres) {
        Findings f;
        for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
            if (!c->IsTouching()) continue;
            auto a = uint32_t(c->GetFixtureA()->GetUserData().pointer);
            auto b = uint32_t(c->GetFixtureB()->GetUserData().pointer);
            f.touching.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(f.touching.begin(), f.touching.end());
        for (Vec2 c : centres) {
            Query(c, hits_);
            f.hits.push_back(hits_);
        }
        return f;
    }

private:
    struct Listener : b2ContactListener {
        void BeginContact(b2Contact*) override { ++began; }
        uint64_t began = 0;
    };
    struct Candidates : b2QueryCallback {
        bool ReportFixture(b2Fixture* f) override {
            found->push_back(uint32_t(f->GetUserData().pointer));
            return true;
        }
        std::vector<uint32_t>* found = nullptr;
    };

    // The broad phase's candidates, tested exactly and put in creation order
    // as ours returns them.
    void Query(Vec2 c, std::vector<uint32_t>& out) {
        candidates_.clear();
        Candidates cb;
        cb.found = &candidates_;
        b2AABB box;
        box.lowerBound.Set(c.x - kQueryRadius, c.y - kQueryRadius);
        box.upperBound.Set(c.x + kQueryRadius, c.y + kQueryRadius);
        world_.QueryAABB(&cb, box);
        out.clear();
        for (uint32_t i : candidates_) {
            b2Vec2 p = bodies_[i]->GetPosition();
            float dx = p.x - c.x, dy = p.y - c.y, rr = radius_[i] + kQueryRadius;
            if (dx * dx + dy * dy <= rr * rr) out.push_back(i);
        }
        std::sort(out.begin(), out.end());
    }

    b2World world_;
    Listener listener_;
    std::vector<b2Body*> bodies_;
    std::vector<float> radius_;
    std::vector<uint32_t> candidates_, hits_;
};

#endif

// Each engine is checked against the other one built afresh at the same
// positions, so that an engine that skips work (sleeping bodies, a stale
// grid) is caught rather than rewarded.
template <class Engine>
void RunFrames(benchmark::State& state, const Workload& work) {
    Crowd crowd(work);
    Engine engine(crowd);
    std::vector<Vec2> centres;
    uint64_t sum = 0, contacts = 0, queryHits = 0;
    int frame = 0;
    for (auto _ : state) {
        crowd.Advance();
        crowd.QueryCentres(frame, centres);
        const FrameResult r = engine.Frame(crowd, centres);
        sum += r.checksum;
        contacts += r.contacts;
        queryHits += r.queryHits;
#if IDLE_HAVE_BOX2D
        if (frame % kCheckEvery == 0) {
            state.PauseTiming();
            const bool oursUnderTest = std::is_same_v<Engine, OursEngine>;
            Findings tested = engine.Find(centres);
            Findings reference;
            if constexpr (std::is_same_v<Engine, OursEngine>) {
                Box2DEngine other(crowd);
                reference = other.Find(centres);
            } else {
                OursEngine other(crowd);
                reference = other.Find(centres);
            }
            std::string problem = Compare(crowd, centres, tested, reference, oursUnderTest ? "Box2D" : "ours");
            if (tested.touching.empty()) problem = "no contacts at all: the workload tests nothing";
            state.ResumeTiming();
            if (!problem.empty()) {
                state.SkipWithError(problem.c_str());
                break;
            }
        }
#endif
        ++frame;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * work.count);
    if (frame > 0) {
        state.counters["contacts"] = double(contacts) / frame;
        state.counters["hits"] = double(queryHits) / frame;
    }
}

bool Register() {
    for (const Workload& w : kWorkloads) {
        std::string base = std::string("Physics/") + w.name;
        benchmark::RegisterBenchmark((base + "/ours").c_str(),
                                     [w](benchmark::State& s) {
                                         s.counters["min_speedup"] = kRequiredSpeedup;
                                         RunFrames<OursEngine>(s, w);
                                     })
            ->Unit(benchmark::kMillisecond);
#if IDLE_HAVE_BOX2D
        benchmark::RegisterBenchmark((base + "/box2d").c_str(),
                                     [w](benchmark::State& s) { RunFrames<Box2DEngine>(s, w); })
            ->Unit(benchmark::kMillisecond);
#endif
    }
    return true;
}

[[maybe_unused]] const bool registered = Register();

}  // namespace
