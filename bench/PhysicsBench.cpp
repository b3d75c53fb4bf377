// The trigger-physics world against two Box2D set-ups on the same crowd of
// moving circles: each frame moves every circle, steps, reads the contacts
// and asks 200 circle queries. "/b2world" is a Box2D world of sensors;
// "/b2broad" is Box2D's broad phase alone with a pair cache and exact circle
// tests, which is what a game needing only overlaps would build on it. Names
// end in "/ours" or the engine's name so that the bench main can print one
// ratio per workload and engine.
//
// Every engine of a workload times the same frames: the same warm-up frames
// first, then a fixed number of timed frames (one benchmark iteration each).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "bench/BenchOptions.h"
#include "host/physics/PhysicsWorld.h"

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
// Timed frames checked against another engine: the first, every so often,
// and the last.
constexpr int kCheckEvery = 64;
// Required speed-up over every other engine, read by the bench main. The
// broad phase alone is the nearest; the Box2D world is far slower.
// Judged on the median frame of each, crowd by crowd.
constexpr double kRequiredSpeedup = 3.0;

struct Workload {
    const char* name;
    int count;
    float speed;    // multiple of the normal speed
    bool cluster;   // all crowded in a small disc around the gunner
    int warmUp;     // frames run before timing starts
    int timed;      // frames timed
    // How far the Box2D broad phase's fat bounds reach beyond a circle, tuned
    // for each motion by a sweep from 0.1 to 0.8 (its own default is 0.1);
    // the sweep also kept its default of stretching the bounds along the
    // motion.
    float fatMargin;
};

// Box2D's world takes a large part of a second per frame at ten thousand
// circles, which bounds the frames the larger workloads can afford.
const Workload kWorkloads[] = {
    {"N1000_normal", 1000, 1.f, false, 20, 200, 0.2f},   {"N10000_normal", 10000, 1.f, false, 5, 20, 0.2f},
    {"N1000_fast", 1000, 10.f, false, 20, 200, 0.1f},    {"N10000_fast", 10000, 10.f, false, 5, 20, 0.1f},
    {"N1000_cluster", 1000, 1.f, true, 20, 200, 0.3f},   {"N10000_cluster", 10000, 1.f, true, 5, 20, 0.3f},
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

// --- Box2D world ---------------------------------------------------------

#if IDLE_HAVE_BOX2D

// Sensors on dynamic bodies without gravity, placed by SetTransform each
// frame: the sensor contacts are then evaluated at exactly the positions
// our world sees. Sleeping is off, since a sleeping pair's contact is not
// re-evaluated however its bodies are moved.
class Box2DWorldEngine {
public:
    explicit Box2DWorldEngine(const Crowd& crowd) : world_(b2Vec2(0.f, 0.f)) {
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

// --- Box2D broad phase ----------------------------------------------------

// Box2D's dynamic tree with fat bounds, used as a game that needs only
// overlaps would: a proxy is re-inserted only when its circle leaves its fat
// bounds; the pairs the broad phase reports for re-inserted proxies join a
// sorted cache of pairs whose fat bounds overlap, and each frame the cached
// pairs get the exact circle test, which splits them into began and stayed
// by a merge with last frame's touching pairs. Queries take the tree's
// candidates, test them exactly and sort them into creation order.
class Box2DBroadEngine {
public:
    explicit Box2DBroadEngine(const Crowd& crowd, float fatMargin = 0.1f)
        // The tree adds its own extension to what it is given; the rest of
        // the margin is added here.
        : grow_(std::max(0.f, fatMargin - b2_aabbExtension)) {
        position_ = crowd.position;
        radius_ = crowd.radius;
        moved_.assign(position_.size(), 0);
        for (size_t i = 0; i < position_.size(); ++i)
            proxy_.push_back(broad_.CreateProxy(Grown(i), reinterpret_cast<void*>(uintptr_t(i))));
        UpdatePairs();
    }

    FrameResult Frame(const Crowd& crowd, const std::vector<Vec2>& centres) {
        std::fill(moved_.begin(), moved_.end(), uint8_t(0));
        for (size_t i = 0; i < position_.size(); ++i) {
            const Vec2 from = position_[i], to = crowd.position[i];
            position_[i] = to;
            const float r = radius_[i];
            b2AABB tight;
            tight.lowerBound.Set(to.x - r, to.y - r);
            tight.upperBound.Set(to.x + r, to.y + r);
            if (broad_.GetFatAABB(proxy_[i]).Contains(tight)) continue;
            moved_[i] = 1;
            broad_.MoveProxy(proxy_[i], Grown(i), b2Vec2(to.x - from.x, to.y - from.y));
        }
        UpdatePairs();
        FrameResult r;
        for (uint64_t p : began_) r.checksum += (p >> 32) ^ (p & 0xFFFFFFFFu);
        for (uint64_t p : stayed_) r.checksum += (p >> 32) + (p & 0xFFFFFFFFu);
        r.contacts = began_.size() + stayed_.size();
        for (Vec2 c : centres) {
            Query(c, hits_);
            r.queryHits += hits_.size();
            if (!hits_.empty()) r.checksum += hits_.front();
        }
        return r;
    }

    Findings Find(const std::vector<Vec2>& centres) {
        Findings f;
        for (uint64_t p : touching_) f.touching.emplace_back(uint32_t(p >> 32), uint32_t(p));
        for (Vec2 c : centres) {
            Query(c, hits_);
            f.hits.push_back(hits_);
        }
        return f;
    }

    // The pairs touching now, sorted: what a fresh engine at these positions
    // finds, for checking another engine.
    const std::vector<uint64_t>& Touching() const { return touching_; }

private:
    static uint64_t Key(uint32_t a, uint32_t b) { return uint64_t(std::min(a, b)) << 32 | std::max(a, b); }

    b2AABB Grown(size_t i) const {
        const float r = radius_[i] + grow_;
        b2AABB box;
        box.lowerBound.Set(position_[i].x - r, position_[i].y - r);
        box.upperBound.Set(position_[i].x + r, position_[i].y + r);
        return box;
    }

    struct PairCollector {
        void AddPair(void* a, void* b) { out->push_back(Key(uint32_t(uintptr_t(a)), uint32_t(uintptr_t(b)))); }
        std::vector<uint64_t>* out;
    };

    void UpdatePairs() {
        found_.clear();
        PairCollector collector{&found_};
        broad_.UpdatePairs(&collector);
        // A pair is reported again whenever one of its proxies is re-inserted.
        std::sort(found_.begin(), found_.end());
        found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
        // Cached pairs whose proxies both stayed put still overlap; the others
        // are kept while their fat bounds do.
        kept_.clear();
        for (uint64_t p : cache_) {
            const uint32_t a = uint32_t(p >> 32), b = uint32_t(p);
            if ((moved_[a] | moved_[b]) == 0 || broad_.TestOverlap(proxy_[a], proxy_[b])) kept_.push_back(p);
        }
        cache_.clear();
        std::set_union(kept_.begin(), kept_.end(), found_.begin(), found_.end(), std::back_inserter(cache_));

        previous_.swap(touching_);
        touching_.clear();
        for (uint64_t p : cache_) {
            const uint32_t a = uint32_t(p >> 32), b = uint32_t(p);
            const float dx = position_[a].x - position_[b].x, dy = position_[a].y - position_[b].y;
            const float rr = radius_[a] + radius_[b];
            if (dx * dx + dy * dy <= rr * rr) touching_.push_back(p);
        }
        began_.clear();
        stayed_.clear();
        size_t k = 0;
        for (uint64_t p : touching_) {
            while (k < previous_.size() && previous_[k] < p) ++k;
            if (k < previous_.size() && previous_[k] == p) stayed_.push_back(p);
            else began_.push_back(p);
        }
    }

    struct Candidates {
        bool QueryCallback(int32 proxyId) {
            found->push_back(uint32_t(uintptr_t(broad->GetUserData(proxyId))));
            return true;
        }
        const b2BroadPhase* broad;
        std::vector<uint32_t>* found;
    };

    void Query(Vec2 c, std::vector<uint32_t>& out) {
        candidates_.clear();
        Candidates cb{&broad_, &candidates_};
        b2AABB box;
        box.lowerBound.Set(c.x - kQueryRadius, c.y - kQueryRadius);
        box.upperBound.Set(c.x + kQueryRadius, c.y + kQueryRadius);
        broad_.Query(&cb, box);
        out.clear();
        for (uint32_t i : candidates_) {
            const float dx = position_[i].x - c.x, dy = position_[i].y - c.y, rr = radius_[i] + kQueryRadius;
            if (dx * dx + dy * dy <= rr * rr) out.push_back(i);
        }
        std::sort(out.begin(), out.end());
    }

    float grow_;
    b2BroadPhase broad_;
    std::vector<int32> proxy_;
    std::vector<Vec2> position_;
    std::vector<float> radius_;
    std::vector<uint8_t> moved_;
    std::vector<uint64_t> found_, kept_, cache_;
    std::vector<uint64_t> previous_, touching_, began_, stayed_;
    std::vector<uint32_t> candidates_, hits_;
};

#endif

template <class Engine>
void Build(std::optional<Engine>& engine, const Crowd& crowd, const Workload& work) {
#if IDLE_HAVE_BOX2D
    if constexpr (std::is_same_v<Engine, Box2DBroadEngine>) {
        engine.emplace(crowd, work.fatMargin);
        return;
    }
#endif
    (void)work;
    engine.emplace(crowd);
}

// Checks the engine's findings this frame against another engine built
// afresh at the same positions, so that an engine that skips work (sleeping
// bodies, a stale grid) is caught rather than rewarded. Empty when they agree.
template <class Engine>
std::string Check(Engine& engine, const Crowd& crowd, const std::vector<Vec2>& centres) {
#if IDLE_HAVE_BOX2D
    Findings tested = engine.Find(centres);
    if (tested.touching.empty()) return "no contacts at all: the workload tests nothing";
    if constexpr (std::is_same_v<Engine, OursEngine>) {
        Box2DBroadEngine other(crowd);
        return Compare(crowd, centres, tested, other.Find(centres), "Box2D");
    } else {
        OursEngine other(crowd);
        return Compare(crowd, centres, tested, other.Find(centres), "ours");
    }
#else
    (void)engine, (void)crowd, (void)centres;
    return {};
#endif
}

// The thread's own CPU time, in seconds: what other programs take of the
// processor on a shared machine does not count.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A smoke run times a single frame straight after the engine's first step.
int WarmUpFrames(const Workload& w) { return bench::SmokeRun() ? 0 : w.warmUp; }
int TimedFrames(const Workload& w) { return bench::SmokeRun() ? 1 : w.timed; }

// One benchmark iteration is one frame. The frames come in batches, each a
// whole run from a fresh crowd and engine: warm-up frames untimed, then the
// timed frames. However many batches the library asks for, every engine of a
// workload is timed over the same frames.
template <class Engine>
void RunFrames(benchmark::State& state, const Workload& work) {
    const int warmUp = WarmUpFrames(work), timed = TimedFrames(work);
    std::optional<Crowd> crowd;
    std::optional<Engine> engine;
    std::vector<Vec2> centres;
    std::vector<double> frameMs;  // each timed frame's CPU time
    uint64_t sum = 0, contacts = 0, queryHits = 0;
    int64_t frames = 0;
    bool firstBatch = true;
    while (state.KeepRunningBatch(timed)) {
        state.PauseTiming();
        crowd.emplace(work);
        Build(engine, *crowd, work);
        int frame = 0;
        auto next = [&] {
            crowd->Advance();
            crowd->QueryCentres(frame++, centres);
            return engine->Frame(*crowd, centres);
        };
        for (int i = 0; i < warmUp; ++i) sum += next().checksum;
        state.ResumeTiming();
        for (int t = 0; t < timed; ++t) {
            const double c0 = ThreadSeconds();
            const FrameResult r = next();
            frameMs.push_back((ThreadSeconds() - c0) * 1e3);
            sum += r.checksum;
            contacts += r.contacts;
            queryHits += r.queryHits;
            ++frames;
            // Every batch runs the same frames, so checking the first is enough.
            if (firstBatch && (t % kCheckEvery == 0 || t == timed - 1)) {
                state.PauseTiming();
                const std::string problem = Check(*engine, *crowd, centres);
                state.ResumeTiming();
                if (!problem.empty()) {
                    state.SkipWithError(problem.c_str());
                    break;
                }
            }
        }
        firstBatch = false;
    }
    benchmark::DoNotOptimize(sum);
    if (frames > 0) {
        state.counters["contacts"] = double(contacts) / double(frames);
        state.counters["hits"] = double(queryHits) / double(frames);
    }
    state.counters["frames"] = timed;
    if (!frameMs.empty()) {
        // The median frame: a frame slowed by another program's turn on the
        // processor moves it little, where it moves a mean.
        auto middle = frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 2);
        std::nth_element(frameMs.begin(), middle, frameMs.end());
        state.counters["cpu_median_ms"] = *middle;
    }
    // CPU time per circle and frame, the figure to compare across sizes.
    state.counters["per_circle"] = benchmark::Counter(
        double(work.count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <class Engine>
void Add(const std::string& name, const Workload& w, double minSpeedup = 0.0) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [w, minSpeedup](benchmark::State& s) {
                                     if (minSpeedup > 0.0) s.counters["min_speedup"] = minSpeedup;
                                     RunFrames<Engine>(s, w);
                                 })
        ->Unit(benchmark::kMillisecond);
}

bool Register() {
    for (const Workload& w : kWorkloads) {
        const std::string base = std::string("Physics/") + w.name;
        Add<OursEngine>(base + "/ours", w, kRequiredSpeedup);
#if IDLE_HAVE_BOX2D
        Add<Box2DBroadEngine>(base + "/b2broad", w);
        Add<Box2DWorldEngine>(base + "/b2world", w);
#endif
    }
    return true;
}

[[maybe_unused]] const bool registered = Register();

}  // namespace
