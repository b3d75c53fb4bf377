// The frame: the order of its phases, the scaled clock, delayed calls,
// routines, deferred destruction and events bound to components.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/physics/Collider.h"
#include "host/scene/Event.h"
#include "host/scene/GameObject.h"
#include "host/scene/Ref.h"
#include "host/scene/Routine.h"
#include "host/scene/Scene.h"

namespace {

using Lines = std::vector<std::string>;

// A component whose hooks each test fills in. Everything a hook captures
// must outlive the scene, because OnDestroy runs when the scene goes.
class Probe : public host::ComponentOf<Probe> {
public:
    static constexpr std::string_view kTypeName = "Probe";
    // Steps are asked for here, before any hook is set, because tests fill in onStep after
    // AddComponent has returned. Update looks at the hook on each call, so one set or replaced
    // later still takes effect.
    Probe() { WantsStep(); }

    // A hook left empty is skipped by the override that would run it. Those checks are needed,
    // since calling an empty std::function throws std::bad_function_call, and most probes set only
    // one or two hooks.
    std::function<void(Probe&)> onStart, onDestroy;
    std::function<void(Probe&, float)> onStep;
    std::function<void(Probe&, host::Collider&)> onContact;
    std::function<void(Probe&, bool)> onActivity;
    // Notices are opt-in: a probe that sets onActivity without calling this is told nothing, which
    // the Deaf probe in the activity test relies on.
    void HearActivity() { WantsActivityNotices(); }

protected:
    void OnBecameActive() override {
        if (onActivity) onActivity(*this, true);
    }
    void OnBecameInactive() override {
        if (onActivity) onActivity(*this, false);
    }
    void Start() override {
        if (onStart) onStart(*this);
    }
    void Update(float dt) override {
        if (onStep) onStep(*this, dt);
    }
    void OnContactStart(host::Collider&, host::Collider& other) override {
        if (onContact) onContact(*this, other);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};

// Counts its own destruction, so a test sees a routine's frame being freed.
struct Released {
    // Held by reference, so the counter must outlive the routine's frame. Tests declare their
    // counters before the scene, which is destroyed first and may still hold suspended routines.
    int& count;
    ~Released() { ++count; }
};

// The loop has no end, so the guard's destructor can run only when the suspended coroutine is
// destroyed; `released` therefore counts freed frames. `ticks` goes up once inside StartRoutine
// and once per resume: after three running frames it is 4.
host::Routine Ticker(int& ticks, int& released) {
    Released guard{released};
    for (;;) {
        ++ticks;
        co_await host::NextFrame{};
    }
}

// `frame` is written only after the wait, so a caller that starts it at 0 can read 0 as "has not
// resumed": frame numbers seen inside a step begin at 1.
host::Routine WaitThenNote(host::Scene& scene, float seconds, uint64_t& frame) {
    co_await host::WaitSeconds{seconds};
    frame = scene.FrameCount();
}

// `waits` is taken by value because a coroutine keeps its parameters in its own frame, while the
// caller's temporary list is gone once StartRoutine's statement ends. A reference would dangle at
// the first resume. With an empty list the routine finishes without suspending.
host::Routine NoteEachWait(host::Scene& scene, std::vector<float> waits, std::vector<uint64_t>& frames) {
    for (float w : waits) {
        co_await host::WaitSeconds{w};
        frames.push_back(scene.FrameCount());
    }
}

// The line before the wait shows when the routine is started, the one after it when it is resumed.
// `name` is a copy for the same reason as the waits above.
host::Routine LogAround(Lines& log, std::string name, float seconds) {
    log.push_back(name + " first");
    co_await host::WaitSeconds{seconds};
    log.push_back(name + " resumed");
}

// Makes an object with one probe that logs "<frame> start <name>" and "<frame> step <name>". The
// hooks copy `name`, as they outlive this call, but refer to `log`, which the caller must keep
// alive. Callers may replace either hook on the returned probe before it first runs.
Probe& AddProbe(host::Scene& scene, const std::string& name, Lines& log, host::GameObject* parent = nullptr) {
    auto& obj = scene.CreateObject(name, parent);
    auto& p = obj.AddComponent<Probe>();
    p.onStart = [&log, name](Probe& self) {
        log.push_back(std::to_string(self.GetScene().FrameCount()) + " start " + name);
    };
    p.onStep = [&log, name](Probe& self, float) {
        log.push_back(std::to_string(self.GetScene().FrameCount()) + " step " + name);
    };
    return p;
}

// -------------------------------------------------------------- frame order

TEST(SceneFrameOrder, OneStepRunsItsPhasesInOrder) {
    Lines log;
    host::Scene scene;
    auto addBody = [&](const std::string& name) -> Probe& {
        auto& obj = scene.CreateObject(name);
        obj.AddComponent<host::Collider>().SetCircle(1.f);
        auto& p = obj.AddComponent<Probe>();
        p.onStart = [&log, name](Probe&) { log.push_back("start " + name); };
        p.onStep = [&log, name](Probe&, float) { log.push_back("step " + name); };
        p.onContact = [&log, name](Probe&, host::Collider&) { log.push_back("contact " + name); };
        return p;
    };
    // Both bodies stay at the origin with circles of radius 1, so they overlap and their contact
    // starts in the first step.
    Probe& a = addBody("A");
    addBody("B");
    a.HearActivity();
    a.onActivity = [&log](Probe&, bool on) { log.push_back(on ? "became active A" : "became inactive A"); };
    auto& victim = scene.CreateObject("Victim").AddComponent<Probe>();
    victim.onDestroy = [&log](Probe&) { log.push_back("freed Victim"); };
    // Replaces the hook set by addBody. Victim is destroyed in the middle of the steps, yet "freed
    // Victim" has to be the last line, after the delayed call and the routine: destruction is put
    // off to the end of the frame.
    a.onStep = [&log, &victim](Probe&, float) {
        log.push_back("step A");
        victim.Object().Destroy();
    };
    // The call and the routine both wait 0.05 s, less than the 0.1 s step below, so both fall due
    // in that one frame and show that delayed calls run before routines.
    scene.Invoke(a, 0.05f, [&log] { log.push_back("delayed call"); });
    a.StartRoutine(LogAround(log, "routine", 0.05f));
    ASSERT_EQ(log, Lines{"routine first"});
    log.clear();

    scene.Step(0.1f);

    EXPECT_EQ(log, (Lines{"became active A", "start A", "start B", "contact A", "contact B", "step A", "step B",
                          "delayed call", "routine resumed", "freed Victim"}));
}

// What a component hears of its liveness: at the start of the next frame,
// for itself, its object and every parent above, and only a real change.
TEST(SceneFrameOrder, ActivityNoticesComeAtTheNextFrameForEveryChangeAboveAComponent) {
    Lines log;
    host::Scene scene;
    host::GameObject& top = scene.CreateObject("Top");
    host::GameObject& mid = scene.CreateObject("Mid", &top);
    auto hear = [&](host::GameObject& o) -> Probe& {
        auto& p = o.AddComponent<Probe>();
        p.HearActivity();
        const std::string name = o.Name();
        p.onActivity = [&log, &scene, name](Probe&, bool on) {
            log.push_back(std::to_string(scene.FrameCount()) + (on ? " on " : " off ") + name);
        };
        return p;
    };
    // Low's probe is created before Mid's, and the first frame tells them in that order. A later
    // change at Top is told from the top down instead, Mid before Low, as the first two cases
    // expect.
    Probe& low = hear(scene.CreateObject("Low", &mid));
    hear(mid);
    Probe& deaf = scene.CreateObject("Deaf", &mid).AddComponent<Probe>();  // did not ask
    deaf.onActivity = [&log](Probe&, bool) { log.push_back("told Deaf"); };
    scene.Step(0.1f);
    EXPECT_EQ(log, (Lines{"1 on Low", "1 on Mid"})) << "made live: told before its start";

    // The cases share one scene, and each starts from the state the one before it left, so their
    // order matters. Low is disabled, then its object is switched off, then it is enabled again:
    // the last two bring no notice because Low was already not live and stays so. Only switching
    // its object on makes it live.
    struct Case {
        const char* name;
        std::function<void()> change;
        Lines heard;
    } cases[] = {
        {"a grandparent off", [&] { top.SetActive(false); }, {"off Mid", "off Low"}},
        {"a grandparent on again", [&] { top.SetActive(true); }, {"on Mid", "on Low"}},
        {"the component disabled", [&] { low.SetEnabled(false); }, {"off Low"}},
        {"its object off while disabled", [&] { low.Object().SetActive(false); }, {}},
        {"enabled while its object is off", [&] { low.SetEnabled(true); }, {}},
        {"its object on", [&] { low.Object().SetActive(true); }, {"on Low"}},
        {"off and on within a frame", [&] { mid.SetActive(false), mid.SetActive(true); }, {}},
        {"a parent off, then removed", [&] { mid.SetActive(false), low.Destroy(); }, {"off Mid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.change();
        // The streamed text is evaluated only when the check fails, which is when the log has a
        // line; front() on an empty vector would be undefined.
        EXPECT_TRUE(log.empty()) << "told at once: " << log.front();
        scene.Step(0.1f);
        Lines heard;
        // The frame number is put in after the step, because a notice carries the number of the
        // frame that delivers it, not of the frame in which the change was made.
        for (const std::string& line : c.heard) heard.push_back(std::to_string(scene.FrameCount()) + " " + line);
        EXPECT_EQ(log, heard);
    }
}

TEST(SceneFrameOrder, StepsRunInComponentCreationOrder) {
    Lines log;
    host::Scene scene;
    auto& x = AddProbe(scene, "x1", log).Object();
    AddProbe(scene, "y1", log);
    // It has no onStart hook, so no "start x2" line is expected. Its step comes after y1 although
    // its object is older: the order goes by component, not by object.
    auto& x2 = x.AddComponent<Probe>();  // a later component of an earlier object
    x2.onStep = [&log](Probe& self, float) { log.push_back(std::to_string(self.GetScene().FrameCount()) + " step x2"); };
    AddProbe(scene, "z1", log, &x);  // a child steps by its creation, not its parent's
    scene.Step(0.1f);
    scene.Step(0.1f);
    EXPECT_EQ(log, (Lines{"1 start x1", "1 start y1", "1 start z1", "1 step x1", "1 step y1", "1 step x2",
                          "1 step z1", "2 step x1", "2 step y1", "2 step x2", "2 step z1"}));
}

TEST(SceneFrameOrder, ComponentsCreatedDuringAFrameStartAndStepInTheNext) {
    Lines log;
    host::Scene scene;
    Probe& spawner = AddProbe(scene, "spawner", log);
    spawner.onStep = [&](Probe& self, float) {
        log.push_back(std::to_string(scene.FrameCount()) + " step spawner");
        // Spawns in frame 1 only; without this each later frame would add more probes and the
        // expected lines would not hold.
        if (scene.FrameCount() != 1) return;
        AddProbe(scene, "fromStep", log);
        // A zero delay falls due in the same frame but after the steps, so this probe is made
        // after fromStep. Frame 2 then starts the three newcomers in the order they were created:
        // in a start, in a step, in a delayed call.
        scene.Invoke(self, 0.f, [&] { AddProbe(scene, "fromDelayedCall", log); });
    };
    spawner.onStart = [&](Probe&) {
        log.push_back(std::to_string(scene.FrameCount()) + " start spawner");
        // Created while starts run: starts in the next frame too.
        Probe& late = AddProbe(scene, "fromStart", log);
        // The hook can still be replaced here because the new probe does not start in the running
        // start phase. What it creates in turn during frame 2's starts has to wait for frame 3.
        late.onStart = [&log](Probe& self) {
            log.push_back(std::to_string(self.GetScene().FrameCount()) + " start fromStart");
            AddProbe(self.GetScene(), "fromStartOfStart", log);
        };
    };
    for (int i = 0; i < 3; ++i) scene.Step(0.1f);

    EXPECT_EQ(log, (Lines{"1 start spawner", "1 step spawner",  //
                          "2 start fromStart", "2 start fromStep", "2 start fromDelayedCall", "2 step spawner",
                          "2 step fromStart", "2 step fromStep", "2 step fromDelayedCall",  //
                          "3 start fromStartOfStart", "3 step spawner", "3 step fromStart", "3 step fromStep",
                          "3 step fromDelayedCall", "3 step fromStartOfStart"}));
}

// -------------------------------------------------------------- time scale

struct ScaleCase {
    float scale;
    uint64_t frame;  // 0: never within the run
};

TEST(SceneFrameTimeScale, DelayedCallsAndWaitsFireSoonerOrLaterWithTheScale) {
    // 0.5 s at 0.1 s a frame: frame 5 at scale 1, frame 3 at scale 2
    // (0.6 >= 0.5), frame 10 at scale 0.5 and never while stopped.
    const ScaleCase cases[] = {{1.f, 5}, {2.f, 3}, {0.5f, 10}, {0.f, 0}};
    // Both counters begin at 0 and are written only when the call or the routine runs, so at scale
    // 0 they must still be 0 after 30 frames. At scale 0.5 those frames cover 1.5 s, well past the
    // delay.
    for (const ScaleCase& c : cases) {
        uint64_t invoked = 0, resumed = 0;
        host::Scene scene;
        scene.SetTimeScale(c.scale);
        auto& owner = scene.CreateObject("Owner").AddComponent<Probe>();
        scene.Invoke(owner, 0.5f, [&] { invoked = scene.FrameCount(); });
        owner.StartRoutine(WaitThenNote(scene, 0.5f, resumed));
        for (int i = 0; i < 30; ++i) scene.Step(0.1f);
        EXPECT_EQ(invoked, c.frame) << "delayed call at scale " << c.scale;
        EXPECT_EQ(resumed, c.frame) << "routine at scale " << c.scale;
    }
}

TEST(SceneFrameTimeScale, StoppedClockHaltsRoutinesButStepsRunWithZero) {
    int ticks = 0, released = 0;
    std::vector<float> dts;
    host::Scene scene;
    scene.SetTimeScale(0.f);
    auto& owner = scene.CreateObject("Owner").AddComponent<Probe>();
    owner.onStep = [&](Probe&, float dt) { dts.push_back(dt); };
    owner.StartRoutine(Ticker(ticks, released));
    // The first tick comes from StartRoutine itself, which runs the routine up to its first wait
    // even with the clock stopped.
    ASSERT_EQ(ticks, 1);
    for (int i = 0; i < 4; ++i) scene.Step(0.1f);
    EXPECT_EQ(ticks, 1) << "a routine waiting for the next frame must wait while the clock stands";
    EXPECT_EQ(dts, (std::vector<float>{0.f, 0.f, 0.f, 0.f}));
    EXPECT_EQ(scene.DeltaTime(), 0.f);
    EXPECT_FLOAT_EQ(scene.UnscaledDeltaTime(), 0.1f);
    EXPECT_EQ(scene.Time(), 0.0);
    // Frames are counted by steps, not by clock time: four steps at scale 0 leave Time() at 0
    // while the count reaches 4.
    EXPECT_EQ(scene.FrameCount(), 4u);

    scene.SetTimeScale(1.f);
    scene.Step(0.1f);
    EXPECT_EQ(ticks, 2);
    EXPECT_FLOAT_EQ(dts.back(), 0.1f);
    // Negative scales clamp to a stopped clock.
    scene.SetTimeScale(-1.f);
    EXPECT_EQ(scene.TimeScale(), 0.f);
}

TEST(SceneFrameTimeScale, StoppedClockHaltsEvenAZeroDelayCall) {
    int calls = 0;
    host::Scene scene;
    auto& owner = scene.CreateObject("Owner").AddComponent<Probe>();
    scene.SetTimeScale(0.f);
    // The call is due at clock 0, where the clock stands, so comparing times alone would run it at
    // once. It must be held because the clock is stopped, and then run exactly once in the first
    // frame that moves.
    scene.Invoke(owner, 0.f, [&] { ++calls; });
    for (int i = 0; i < 3; ++i) scene.Step(0.1f);
    EXPECT_EQ(calls, 0);
    scene.SetTimeScale(1.f);
    scene.Step(0.1f);
    EXPECT_EQ(calls, 1);
}

// ------------------------------------------------------------ delayed calls

TEST(SceneFrameDelayedCall, DueCallsRunInDueOrderThenScheduleOrder) {
    Lines log;
    host::Scene scene;
    auto& owner = scene.CreateObject("Owner").AddComponent<Probe>();
    scene.Invoke(owner, 0.3f, [&] { log.push_back("0.3"); });
    scene.Invoke(owner, 0.1f, [&] { log.push_back("0.1"); });
    scene.Invoke(owner, 0.2f, [&] { log.push_back("0.2 first"); });
    scene.Invoke(owner, 0.2f, [&] { log.push_back("0.2 second"); });
    scene.Invoke(owner, 5.f, [&] { log.push_back("later"); });
    // One step of 1 s makes four calls due together, so the order has to come from their due times
    // and not from the frames they fall in. The two at 0.2 are a tie, settled by which was
    // scheduled first. The call at 5 s stays pending.
    scene.Step(1.f);
    EXPECT_EQ(log, (Lines{"0.1", "0.2 first", "0.2 second", "0.3"}));
    EXPECT_EQ(scene.PendingInvokeCount(), 1u);
}

TEST(SceneFrameDelayedCall, CallsScheduledByDueCallsWaitForALaterFrame) {
    Lines log;
    host::Scene scene;
    auto& owner = scene.CreateObject("Owner").AddComponent<Probe>();
    // Both inner calls are already due when they are scheduled, yet must wait for frame 2;
    // otherwise a call that reschedules itself with no delay would keep the frame from ending. The
    // delay of -1 is due before the delay of 0, so "overdue" precedes "inner" although it was
    // scheduled second.
    scene.Invoke(owner, 0.f, [&] {
        log.push_back(std::to_string(scene.FrameCount()) + " outer");
        scene.Invoke(owner, 0.f, [&] { log.push_back(std::to_string(scene.FrameCount()) + " inner"); });
        scene.Invoke(owner, -1.f, [&] { log.push_back(std::to_string(scene.FrameCount()) + " overdue"); });
    });
    scene.Step(0.1f);
    EXPECT_EQ(log, (Lines{"1 outer"}));
    scene.Step(0.1f);
    EXPECT_EQ(log, (Lines{"1 outer", "2 overdue", "2 inner"}));
}

// The ways an owner can end, for the tests of what it leaves pending.
struct GoneOwner {
    const char* what;
    std::function<void(Probe& owner)> endOwner;
};
// The second row goes through Parent(), so a test using this table must create the owner's object
// under a parent.
const GoneOwner kGoneOwners[] = {
    {"its object destroyed", [](Probe& o) { o.Object().Destroy(); }},
    {"its parent destroyed", [](Probe& o) { o.Object().Parent()->Destroy(); }},
    {"the component removed", [](Probe& o) { o.Destroy(); }},
};

TEST(SceneFrameDelayedCall, CallOfAGoneOwnerNeverRuns) {
    for (const GoneOwner& c : kGoneOwners) {
        int ownerCalls = 0, otherCalls = 0;
        host::Scene scene;
        auto& parent = scene.CreateObject("Parent");
        auto& owner = scene.CreateObject("Owner", &parent).AddComponent<Probe>();
        auto& killer = scene.CreateObject("Killer").AddComponent<Probe>();
        // Due in frame 3 (0.3 >= 0.25) and in frame 5; the owner ends in a
        // step of frame 3, before that frame's delayed calls.
        scene.Invoke(owner, 0.25f, [&] { ++ownerCalls; });
        // The 0.25 call falls due in the very frame the owner ends, while its object may still be
        // resolvable; this one falls due two frames later, after the owner has been freed. Neither
        // may run.
        scene.Invoke(owner, 0.45f, [&] { ++ownerCalls; });
        // Shows that frame 3 does run its delayed calls, so a count of 0 for the owner is not just
        // a frame without any. Killer stands outside Parent and so survives each way of ending the
        // owner.
        scene.Invoke(killer, 0.25f, [&] { ++otherCalls; });
        killer.onStep = [&](Probe&, float) {
            if (scene.FrameCount() == 3) c.endOwner(owner);
        };
        for (int i = 0; i < 6; ++i) scene.Step(0.1f);
        EXPECT_EQ(ownerCalls, 0) << c.what;
        EXPECT_EQ(otherCalls, 1) << c.what;
    }
}

// ----------------------------------------------------------------- routines

TEST(SceneFrameRoutine, FirstStepRunsInsideStartRoutine) {
    int ticks = 0, released = 0;
    host::Scene scene;
    auto& owner = scene.CreateObject("Owner").AddComponent<Probe>();
    owner.StartRoutine(Ticker(ticks, released));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(scene.RunningRoutineCount(owner), 1u);
    for (int i = 0; i < 3; ++i) scene.Step(0.1f);
    // One tick in StartRoutine and one in each of three frames make 4.
    EXPECT_EQ(ticks, 4);  // then once per frame
}

TEST(SceneFrameRoutine, RoutineThatFinishesInItsFirstStepIsNotKept) {
    std::vector<uint64_t> frames;
    host::Scene scene;
    auto& owner = scene.CreateObject("Owner").AddComponent<Probe>();
    // With no waits the routine reaches its end inside StartRoutine, so nothing is left to resume
    // and the running count stays 0.
    owner.StartRoutine(NoteEachWait(scene, {}, frames));
    EXPECT_EQ(scene.RunningRoutineCount(owner), 0u);
    owner.StartRoutine(host::Routine{});  // an empty routine is ignored
    EXPECT_EQ(scene.RunningRoutineCount(owner), 0u);
    scene.Step(0.1f);
    EXPECT_TRUE(frames.empty());
}

TEST(SceneFrameRoutine, WaitSecondsResumesAtTheFirstFrameWhoseClockPassedIt) {
    std::vector<uint64_t> fromSetUp, fromStep;
    host::Scene scene;
    auto& owner = scene.CreateObject("Owner").AddComponent<Probe>();
    // From clock 0: 0.25 -> frame 3 (0.3); 0.2 more from 0.3 -> frame 5;
    // a wait shorter than a frame -> the next frame; 0 -> the next frame too
    // (a routine resumes at most once a frame).
    owner.StartRoutine(NoteEachWait(scene, {0.25f, 0.2f, 0.01f, 0.f}, fromSetUp));
    owner.onStep = [&](Probe& self, float) {
        // Started at clock 0.2: 0.3 more is due at 0.5.
        if (scene.FrameCount() == 2) self.StartRoutine(NoteEachWait(scene, {0.3f}, fromStep));
    };
    for (int i = 0; i < 10; ++i) scene.Step(0.1f);
    EXPECT_EQ(fromSetUp, (std::vector<uint64_t>{3, 5, 6, 7}));
    EXPECT_EQ(fromStep, (std::vector<uint64_t>{5}));
    EXPECT_EQ(scene.RunningRoutineCount(owner), 0u);
}

TEST(SceneFrameRoutine, StopAllRoutinesStopsEveryRoutineOfItsOwnerOnly) {
    int ticksA1 = 0, ticksA2 = 0, ticksB = 0, released = 0;
    host::Scene scene;
    auto& a = scene.CreateObject("A").AddComponent<Probe>();
    auto& b = scene.CreateObject("B").AddComponent<Probe>();
    a.StartRoutine(Ticker(ticksA1, released));
    a.StartRoutine(Ticker(ticksA2, released));
    b.StartRoutine(Ticker(ticksB, released));
    scene.Step(0.1f);
    a.StopAllRoutines();
    // Checked right after the stop, with no step in between: the frames of both routines of A are
    // destroyed at once, not at the end of a frame.
    EXPECT_EQ(released, 2) << "stopping a routine frees its frame";
    EXPECT_EQ(scene.RunningRoutineCount(a), 0u);
    EXPECT_EQ(scene.RunningRoutineCount(b), 1u);
    for (int i = 0; i < 3; ++i) scene.Step(0.1f);
    EXPECT_EQ(ticksA1, 2);
    EXPECT_EQ(ticksA2, 2);
    // B's count is 1 on starting, 1 from the step before the stop and 3 after it. A's two stay at
    // the 2 they had reached.
    EXPECT_EQ(ticksB, 5);
    // The owner can start routines again afterwards.
    a.StartRoutine(Ticker(ticksA1, released));
    scene.Step(0.1f);
    // A1 goes on from 2: the restart itself ticks to 3 and the next frame to 4.
    EXPECT_EQ(ticksA1, 4);
}

// Stops every routine of its owner (itself included) from inside, then keeps
// running to its next suspension, which must be its last.
host::Routine StopsItsOwner(Probe& owner, int stopAtStep, int& steps, int& released) {
    Released guard{released};
    for (;;) {
        ++steps;
        if (steps == stopAtStep) {
            // The caller is running at this point, and destroying a coroutine that is not
            // suspended is undefined. Its frame must therefore be kept until it reaches the
            // co_await below, and only then freed without being resumed.
            owner.StopAllRoutines();
            ++steps;  // the rest of this step still runs
        }
        co_await host::NextFrame{};
    }
}

TEST(SceneFrameRoutine, RoutineMayStopItsOwnersRoutinesFromInside) {
    struct Case {
        const char* what;
        int stopAtStep;  // 1: inside StartRoutine itself
    } cases[] = {{"during its first step", 1}, {"after resuming", 3}};
    for (const Case& c : cases) {
        int steps = 0, ticks = 0, released = 0;
        host::Scene scene;
        auto& owner = scene.CreateObject("Owner").AddComponent<Probe>();
        // Started before the stopping routine, so it is also resumed first in a frame. With
        // stopAtStep 3 it ticks on starting, in frame 1 and in frame 2, then is stopped later in
        // frame 2 with 3 ticks. Started second, it would be stopped one tick short.
        owner.StartRoutine(Ticker(ticks, released));  // a sibling, stopped along with it
        owner.StartRoutine(StopsItsOwner(owner, c.stopAtStep, steps, released));
        for (int i = 0; i < 5; ++i) scene.Step(0.1f);
        // One more than stopAtStep because of the increment after the stop. A higher number would
        // mean that the routine had been resumed again.
        EXPECT_EQ(steps, c.stopAtStep + 1) << c.what;
        EXPECT_EQ(ticks, c.stopAtStep) << c.what;
        EXPECT_EQ(released, 2) << c.what;
        EXPECT_EQ(scene.RunningRoutineCount(owner), 0u) << c.what;
    }
}

TEST(SceneFrameRoutine, RoutineOfAGoneOwnerNeverResumes) {
    for (const GoneOwner& c : kGoneOwners) {
        int ticks = 0, released = 0;
        host::Scene scene;
        auto& parent = scene.CreateObject("Parent");
        auto& owner = scene.CreateObject("Owner", &parent).AddComponent<Probe>();
        auto& killer = scene.CreateObject("Killer").AddComponent<Probe>();
        owner.StartRoutine(Ticker(ticks, released));
        // Ended by a step of frame 3, before that frame's routines run.
        killer.onStep = [&](Probe&, float) {
            if (scene.FrameCount() == 3) c.endOwner(owner);
        };
        for (int i = 0; i < 6; ++i) scene.Step(0.1f);
        // Three ticks: one in StartRoutine and one each in frames 1 and 2. Steps come before
        // routines, so the owner is already gone when frame 3 reaches them.
        EXPECT_EQ(ticks, 3) << c.what << ": ran in frames 1 and 2 only";
        // Read while the scene is still alive, so the routine's frame was freed because its owner
        // ended and not because the scene was torn down.
        EXPECT_EQ(released, 1) << c.what;
    }
}

host::Routine DestroysItsObject(Probe& owner, int& steps) {
    for (;;) {
        ++steps;
        // Step 1 runs inside StartRoutine and step 2 in the routine phase of frame 1, where the
        // object is destroyed. The routine then suspends as usual and must not reach step 3.
        if (steps == 2) {
            owner.Object().Destroy();
            // Its object is still there for the rest of the frame.
            EXPECT_EQ(owner.Object().Name(), "Owner");
        }
        co_await host::NextFrame{};
    }
}

TEST(SceneFrameRoutine, RoutineThatDestroysItsObjectEndsWithIt) {
    int steps = 0;
    host::Scene scene;
    auto& owner = scene.CreateObject("Owner").AddComponent<Probe>();
    host::ObjectRef ref(&owner.Object());
    owner.StartRoutine(DestroysItsObject(owner, steps));
    for (int i = 0; i < 4; ++i) scene.Step(0.1f);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(ref);
}

// -------------------------------------------------------------- destruction

TEST(SceneFrameDestroy, DestroyedObjectResolvesUntilTheEndOfTheFrame) {
    Lines seen;
    int freed = 0;
    host::Scene scene;
    auto& root = scene.CreateObject("Root");
    auto& victim = scene.CreateObject("Victim", &root);
    auto& kid = scene.CreateObject("Kid", &victim);
    auto& victimProbe = victim.AddComponent<Probe>();
    auto& kidProbe = kid.AddComponent<Probe>();
    victimProbe.onDestroy = [&](Probe&) { ++freed; };
    kidProbe.onDestroy = [&](Probe&) { ++freed; };
    const host::ObjectId victimId = victim.Id(), kidId = kid.Id();
    host::ObjectRef victimRef(&victim), kidRef(&kid);
    host::Ref<Probe> probeRef(&victimProbe), kidProbeRef(&kidProbe);

    // Looks the objects up by reference, by id and by path, and logs two lines: whether all of
    // these still find them, and whether both count as destroyed. It uses `victim` and `kid`
    // directly, so it may run only before they are freed at the end of the frame; this test
    // therefore steps once.
    auto look = [&](const std::string& when) {
        bool all = victimRef.Get() == &victim && kidRef.Get() == &kid && probeRef.Get() == &victimProbe &&
                   kidProbeRef.Get() == &kidProbe && scene.Find(victimId) == &victim && root.Find("Victim/Kid") == &kid;
        seen.push_back(when + (all ? " resolves" : " lost"));
        seen.push_back(when + (victim.IsDestroyed() && kid.IsDestroyed() ? " destroyed" : " alive"));
    };
    auto& killer = scene.CreateObject("Killer").AddComponent<Probe>();
    // Created after killer, so its step runs after the destruction within the same frame. The
    // delayed call below is bound to it too, since a call bound to the victim would be dropped.
    auto& later = scene.CreateObject("Later").AddComponent<Probe>();
    killer.onStep = [&](Probe&, float) {
        look("before");
        victim.Destroy();
        look("at once");
    };
    later.onStep = [&](Probe&, float) { look("later step"); };
    scene.Invoke(later, 0.f, [&] { look("delayed call"); });

    scene.Step(0.1f);

    EXPECT_EQ(seen, (Lines{"before resolves", "before alive", "at once resolves", "at once destroyed",
                           "later step resolves", "later step destroyed", "delayed call resolves",
                           "delayed call destroyed"}));
    EXPECT_EQ(freed, 2);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(kidRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(kidProbeRef);
    EXPECT_EQ(scene.Find(victimId), nullptr);
    EXPECT_EQ(scene.Find(kidId), nullptr);
    EXPECT_EQ(root.Find("Victim"), nullptr);
    EXPECT_EQ(root.ChildCount(), 0u);
}

TEST(SceneFrameDestroy, HandlerMayDestroyItsOwnObjectAndFinish) {
    int freed = 0;
    std::string nameAfter;
    host::Scene scene;
    auto& self = scene.CreateObject("Self").AddComponent<Probe>();
    // The hook works on its own object after destroying it, which holds because the object is
    // freed only at the end of the frame. The second step below checks that a double Destroy does
    // not free it again later.
    self.onStep = [&](Probe& me, float) {
        me.Object().Destroy();
        me.Object().Destroy();  // twice is harmless
        nameAfter = me.Object().Name();
        me.Object().SetName("renamed while dying");
    };
    self.onDestroy = [&](Probe&) { ++freed; };
    const size_t before = scene.LiveObjectCount();
    scene.Step(0.1f);
    scene.Step(0.1f);
    EXPECT_EQ(nameAfter, "Self");
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(scene.LiveObjectCount(), before - 1);
}

TEST(SceneFrameDestroy, ChildAndParentDestroyedTogetherInEitherOrderAreFreedOnce) {
    struct Case {
        const char* what;
        bool childFirst;
    } cases[] = {{"child first", true}, {"parent first", false}};
    for (const Case& c : cases) {
        int freed = 0;
        host::Scene scene;
        auto& parent = scene.CreateObject("Parent");
        auto& child = scene.CreateObject("Child", &parent);
        auto& grandchild = scene.CreateObject("Grandchild", &child);
        for (host::GameObject* o : {&parent, &child, &grandchild})
            o->AddComponent<Probe>().onDestroy = [&](Probe&) { ++freed; };
        // Just one of the two conditional calls runs, placing the child's destruction before or
        // after its parent's. Either way the child is marked twice, once by itself and once
        // through its parent, and must still be freed once.
        if (c.childFirst) child.Destroy();
        parent.Destroy();
        if (!c.childFirst) child.Destroy();
        EXPECT_TRUE(grandchild.IsDestroyed()) << c.what;
        scene.Step(0.1f);
        EXPECT_EQ(freed, 3) << c.what;
        EXPECT_EQ(scene.LiveObjectCount(), 0u) << c.what;
        // A further step would free the objects again if a second entry for the child had been
        // left waiting.
        scene.Step(0.1f);
        EXPECT_EQ(freed, 3) << c.what;
    }
}

TEST(SceneFrameDestroy, RefStaysNullWhenItsSlotGoesToANewObject) {
    host::Scene scene;
    auto& old = scene.CreateObject("Old");
    auto& oldProbe = old.AddComponent<Probe>();
    const host::ObjectId oldId = old.Id();
    host::ObjectRef ref(&old);
    host::Ref<Probe> probeRef(&oldProbe);
    old.Destroy();
    // The slot is given up only when the frame ends, so without this step the new object could not
    // take it over.
    scene.Step(0.1f);

    auto& fresh = scene.CreateObject("Fresh");
    fresh.AddComponent<Probe>();
    // Only a reused slot shows the generation check at work.
    ASSERT_EQ(fresh.Id().index, oldId.index);
    EXPECT_NE(fresh.Id(), oldId);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(scene.Find(oldId), nullptr);
    // Both references name the same slot index, so they can differ only by the generation in the
    // id. Comparing the index alone would make a stale reference equal to one to the new object.
    EXPECT_FALSE(ref == host::ObjectRef(&fresh));
    EXPECT_EQ(host::ObjectRef(&fresh).Get(), &fresh);
}

TEST(SceneFrameDestroy, ClearedSceneDoesNotHandOldIdsToNewObjects) {
    host::Scene scene;
    auto& old = scene.CreateObject("Old");
    host::ObjectRef ref(&old);
    const host::ObjectId oldId = old.Id();
    scene.Clear();
    // No step is needed here: Clear frees the objects at once, unlike Destroy, which waits for the
    // end of the frame.
    EXPECT_FALSE(ref);
    auto& fresh = scene.CreateObject("Fresh");
    EXPECT_NE(fresh.Id(), oldId);
    EXPECT_FALSE(ref) << "a reference from before Clear resolves to a new object";
}

TEST(SceneFrameDestroy, RemovedComponentStopsAtOnceWhileItsObjectLives) {
    int steps = 0, freed = 0;
    host::Scene scene;
    auto& obj = scene.CreateObject("Obj");
    auto& gone = obj.AddComponent<Probe>();
    auto& stays = obj.AddComponent<Probe>();
    gone.onStep = [&](Probe&, float) { ++steps; };
    gone.onDestroy = [&](Probe&) { ++freed; };
    host::Ref<Probe> goneRef(&gone), staysRef(&stays);
    scene.Step(0.1f);
    gone.Destroy();
    EXPECT_TRUE(gone.IsRemoved());
    // Removing a component empties references to it immediately, whereas a destroyed object and
    // its components still resolve until the frame ends. GetComponent passes over it at once too
    // and finds the second probe.
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(obj.GetComponent<Probe>(), &stays);
    scene.Step(0.1f);
    scene.Step(0.1f);
    // The one step is from the frame before the removal. OnDestroy still runs, and only once over
    // the two frames that follow.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(staysRef.Get(), &stays);
}

// ------------------------------------------------------------------- events

TEST(SceneFrameEvent, ListenersRunInTheOrderAdded) {
    Lines log;
    host::Scene scene;
    auto& owner = scene.CreateObject("Owner").AddComponent<Probe>();
    host::Event<int, const std::string&> ev;
    ev.AddListener([&](int n, const std::string& s) { log.push_back("free1 " + std::to_string(n) + s); });
    // A listener bound to a component keeps its place among the unbound ones, so binding changes
    // whether it is called but not when.
    ev.AddListener(owner, [&](int n, const std::string& s) { log.push_back("bound " + std::to_string(n) + s); });
    ev.AddListener([&](int n, const std::string& s) { log.push_back("free2 " + std::to_string(n) + s); });
    ev.Invoke(7, "x");
    EXPECT_EQ(log, (Lines{"free1 7x", "bound 7x", "free2 7x"}));
}

TEST(SceneFrameEvent, ListenerBoundToAGoneComponentIsSkipped) {
    Lines log;
    host::Scene scene;
    auto& removed = scene.CreateObject("A").AddComponent<Probe>();
    auto& destroyed = scene.CreateObject("B").AddComponent<Probe>();
    host::Event<> ev;
    ev.AddListener(removed, [&] { log.push_back("removed"); });
    ev.AddListener(destroyed, [&] { log.push_back("destroyed"); });
    ev.AddListener([&] { log.push_back("unbound"); });
    removed.Destroy();
    destroyed.Object().Destroy();
    // The first Invoke skips the removed component but still reaches the one whose object was
    // destroyed in this frame; after the step only the unbound listener is left. That gives
    // "destroyed", "unbound", then "unbound".
    ev.Invoke();
    scene.Step(0.1f);
    ev.Invoke();
    // A removed component is gone at once; a destroyed object's component at
    // the end of the frame.
    EXPECT_EQ(log, (Lines{"destroyed", "unbound", "unbound"}));
}

TEST(SceneFrameEvent, ListenerAddedDuringInvokeWaitsForTheNextInvoke) {
    Lines log;
    host::Event<> ev;
    int round = 0;
    ev.AddListener([&] {
        log.push_back("adder " + std::to_string(round));
        // Many, so that the list has to grow under the running Invoke.
        for (int i = 0; i < 64; ++i)
            ev.AddListener([&, i, added = round] {
                // Only the first of each 64 listeners logs, so a whole batch shows as one line.
                // `added` is a copy of the round in which the batch was made; reading `round` by
                // reference would give the current one instead.
                if (i == 0) log.push_back("added in " + std::to_string(added));
            });
    });
    ev.AddListener([&] { log.push_back("second " + std::to_string(round)); });
    ev.Invoke();
    round = 1;
    ev.Invoke();
    // The second Invoke runs the 64 listeners added by the first, hence one "added in 0", but not
    // the 64 it adds itself, so "added in 1" is absent.
    EXPECT_EQ(log, (Lines{"adder 0", "second 0", "adder 1", "second 1", "added in 0"}));
    // The two original listeners and 64 from each of the two rounds: new ones are listed at once
    // even though they are not called until the next Invoke.
    EXPECT_EQ(ev.ListenerCount(), 2u + 128u);
}

}  // namespace
