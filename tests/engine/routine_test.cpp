// Routines, their waits, and delayed calls by name.
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "tests/support/test_engine.h"

using namespace md;
using TestEngine = md::test::EngineTestEngine;

namespace {

// Records the frame number at which each step of a routine ran.
struct Waiter : Behaviour {
    std::vector<uint64_t> resumedAt;
    int calls = 0;
    int repeats = 0;

    // Member coroutines keep `this` and their arguments in the coroutine frame, so the waiter has
    // to outlive any suspended run of them.
    Routine scaled(float s) {
        co_await seconds(s);
        resumedAt.push_back(time().frameCount());
    }
    Routine real(float s) {
        co_await realSeconds(s);
        resumedAt.push_back(time().frameCount());
    }
    Routine forever() {
        for (;;) {
            co_await seconds(0.1f);
            resumedAt.push_back(time().frameCount());
        }
    }
    // The repeat pattern: each run starts a fresh run of itself and ends.
    Routine again() {
        co_await seconds(1);
        ++repeats;
        // The next run starts while this one is still executing its last statement, so for a
        // moment both exist under one name. Once this body returns only the new run is left.
        startRoutine("again", again());
    }
    Routine deactivatesItsOwnObject() {
        co_await nextFrame();
        // This call ends the very routine that is making it. Execution still carries on to the
        // next co_await, and the routine is not resumed from there.
        gameObject().setActive(false);
        co_await nextFrame();
        resumedAt.push_back(999);  // never reached
    }
    void Ping() { ++calls; }
    // `invoke` looks operations up by this registered string, so "Ping" is found and "Pong" gives
    // a warning.
    static void reflect(Reflector<Waiter>& r) { r.op<&Waiter::Ping>("Ping"); }
};

// Routines waiting a frame that begin their waits at different steps of the frame.
struct FrameStepper : Behaviour {
    std::vector<std::string> trace;
    uint64_t startInUpdateOf = 0;  // the frame whose update starts a routine
    void note(const std::string& what) { trace.push_back(what + " " + std::to_string(time().frameCount())); }
    Routine everyFrame() {
        for (;;) {
            note("loop");
            co_await nextFrame();
        }
    }
    Routine fromUpdate() {
        co_await nextFrame();
        note("from update");
    }
    Routine fromEndOfFrame() {
        co_await endOfFrame();
        co_await nextFrame();
        note("from end of frame");
    }
    void update() override {
        if (time().frameCount() == startInUpdateOf) startRoutine(fromUpdate());
    }
};

void registerTestClasses(Registry& r) {
    r.add<Waiter>("Waiter");
    r.add<FrameStepper>("FrameStepper");
}

class RoutineTest : public ::testing::Test {
protected:
    // The object is made on first use and the engine owns it; `w` only points at it. `w` is not
    // cleared when the object is destroyed, so a test must not call waiter() after that.
    Waiter& waiter() {
        if (!w) w = &t->createObject("W").addComponent<Waiter>();
        return *w;
    }
    TestEngine t{registerTestClasses};
    Waiter* w = nullptr;
};

}  // namespace

// Frames of 0.1 s: frame n ends with time = n / 10.
struct WaitCase {
    const char* what;
    float seconds;
    float timeScale;
    uint64_t expectedFrame;  // 0: not resumed within 20 frames
};

TEST_F(RoutineTest, ScaledWaitsResumeInTheFirstFrameThatReachesTheirMoment) {
    // A wait counts from the time of the frame it begins in. One second begun at 0.1 is due at
    // 1.1, which is frame 11. At half speed a frame adds 0.05, so the wait begins at 0.05, is due
    // at 0.55, and ends in frame 11 as well.
    for (WaitCase c : {WaitCase{"one second", 1.0f, 1, 11}, WaitCase{"zero lasts until the next frame", 0, 1, 2},
                       WaitCase{"zero also at time scale 0", 0, 0, 2},
                       WaitCase{"stands still at time scale 0", 0.5f, 0, 0}, WaitCase{"half speed", 0.5f, 0.5f, 11}}) {
        // Each case gets its own engine, so frame numbers start again and no time scale carries
        // over.
        TestEngine local{registerTestClasses};
        auto& wt = local->createObject("W").addComponent<Waiter>();
        local->time().setTimeScale(c.timeScale);
        local->tick(0.1f);  // frame 1; the wait begins during it
        wt.startRoutine(wt.scaled(c.seconds));
        local.frames(19, 0.1f);
        if (c.expectedFrame == 0) EXPECT_TRUE(wt.resumedAt.empty()) << c.what;
        else EXPECT_EQ(wt.resumedAt, std::vector<uint64_t>{c.expectedFrame}) << c.what;
    }
}

TEST_F(RoutineTest, RealTimeWaitsRunWhileTheGameIsFrozen) {
    t->time().setTimeScale(0);
    t->tick(0.1f);
    waiter().startRoutine(waiter().real(1.0f));
    t.frames(15, 0.1f);
    EXPECT_EQ(waiter().resumedAt, std::vector<uint64_t>{11});
}

TEST_F(RoutineTest, StartingRunsTheRoutineAtOnceUpToItsFirstWait) {
    bool ran = false;
    // The body reaches `ran` through the closure, so the closure must exist whenever the body
    // runs. No frame is run after the start, so the body does not resume once this local is gone.
    auto routine = [&]() -> Routine {
        ran = true;
        co_await nextFrame();
    };
    waiter().startRoutine(routine());
    EXPECT_TRUE(ran);
}

TEST_F(RoutineTest, NextFrameWaitsResumeInTheFollowingFrameInTheOrderTheyBegan) {
    auto& s = t->createObject("S").addComponent<FrameStepper>();
    s.startRoutine(s.everyFrame());      // begins its waits between frames, then at step 4
    s.startRoutine(s.fromEndOfFrame());  // begins its wait at step 8 of frame 1
    s.startInUpdateOf = 1;               // begins its wait at step 3 of frame 1
    t.frames(2, 0.1f);
    EXPECT_EQ(s.trace,
              (std::vector<std::string>{"loop 0", "loop 1", "from update 2", "loop 2", "from end of frame 2"}));
}

TEST_F(RoutineTest, RoutinesEndWhenTheObjectIsDeactivatedButNotWhenTheBehaviourIsDisabled) {
    waiter().startRoutine("loop", waiter().forever());
    t.frames(3, 0.1f);
    waiter().setEnabled(false);
    t.frames(3, 0.1f);
    EXPECT_EQ(waiter().resumedAt.size(), 6u);  // disabling does not stop it
    waiter().gameObject().setActive(false);
    t.frames(3, 0.1f);
    EXPECT_EQ(waiter().resumedAt.size(), 6u);
    EXPECT_FALSE(waiter().isRoutineRunning("loop"));
    waiter().gameObject().setActive(true);
    t.frames(3, 0.1f);
    EXPECT_EQ(waiter().resumedAt.size(), 6u);  // not restarted by reactivation
}

TEST_F(RoutineTest, ARoutineMayDeactivateItsOwnObject) {
    waiter().startRoutine(waiter().deactivatesItsOwnObject());
    t.frames(4, 0.1f);
    EXPECT_TRUE(waiter().resumedAt.empty());
    EXPECT_FALSE(waiter().gameObject().activeSelf());
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothingAndWarns) {
    waiter().gameObject().setActive(false);
    waiter().startRoutine("late", waiter().scaled(0));
    t.frames(2, 0.1f);
    EXPECT_TRUE(waiter().resumedAt.empty());
    EXPECT_EQ(t.log().messages(LogLevel::Warning).size(), 1u);
}

TEST_F(RoutineTest, StopByNameEndsOnlyThoseOfThatName) {
    waiter().startRoutine("a", waiter().forever());
    waiter().startRoutine("a", waiter().forever());
    waiter().startRoutine("b", waiter().forever());
    waiter().stopRoutine("a");
    t.frames(2, 0.1f);
    // Both "a" routines were running side by side, so had they survived, two frames would have
    // given 6 entries instead of 2.
    EXPECT_EQ(waiter().resumedAt.size(), 2u);  // only "b", once a frame
    waiter().stopAllRoutines();
    t.frames(2, 0.1f);
    EXPECT_EQ(waiter().resumedAt.size(), 2u);
}

TEST_F(RoutineTest, TheRepeatPatternRunsAgainAndAgain) {
    waiter().startRoutine("again", waiter().again());
    // Five waits of one second end at about 5.0; the extra 0.05 leaves one frame to spare for
    // rounding.
    t.run(5.05, 0.05f);
    EXPECT_EQ(waiter().repeats, 5);
    EXPECT_EQ(t->scheduler().count(waiter(), "again"), 1);
}

TEST_F(RoutineTest, DestroyingTheBehaviourEndsItsRoutinesAndDelayedCalls) {
    waiter().startRoutine(waiter().forever());
    waiter().invoke("Ping", 0.5f);
    t->destroy(waiter().gameObject());
    t.frames(10, 0.1f);
    // The endless loop would still be asleep after ten frames, so zero shows that it was ended and
    // did not just finish.
    EXPECT_EQ(t->scheduler().sleepingCount(), 0u);
}

TEST_F(RoutineTest, InvokeCallsTheNamedOperationLaterEvenWhileInactive) {
    waiter().invoke("Ping", 0.5f);
    waiter().invoke("Ping", 1.0f);
    waiter().gameObject().setActive(false);
    // Stopping at 0.6 puts the cancel between the two calls: the one due at 0.5 has run, the one
    // due at 1.0 is still pending. The run after the cancel goes on to 1.6, well past that second
    // moment.
    t.run(0.6, 0.1f);
    EXPECT_EQ(waiter().calls, 1);
    waiter().cancelInvoke("Ping");
    t.run(1.0, 0.1f);
    EXPECT_EQ(waiter().calls, 1);
}

TEST_F(RoutineTest, InvokeOfAnUnknownOperationWarns) {
    waiter().invoke("Pong", 0.1f);
    EXPECT_EQ(t.log().messages(LogLevel::Warning).size(), 1u);
}

// A routine's frame comes from its engine's pool when it is a member routine of a component, and
// goes back there when the routine ends, however it ends; any other routine's frame comes from
// the heap.
TEST_F(RoutineTest, FramesOfMemberRoutinesComeFromTheEnginesPoolAndGoBack) {
    const SlotPool& pool = *t->scheduler().framePool();
    waiter().startRoutine(waiter().scaled(0.1f));    // ends by itself
    waiter().startRoutine("f", waiter().forever());  // stopped by name
    waiter().startRoutine(waiter().real(10));        // stopped with its object
    { Routine dropped = waiter().scaled(1); }        // never started
    auto lambda = [](int& n) -> Routine {
        ++n;
        co_await nextFrame();
    };
    int n = 0;
    waiter().startRoutine(lambda(n));
    EXPECT_EQ(pool.liveSlots(), 3U);
    t.frames(3, 0.1f);
    EXPECT_EQ(pool.liveSlots(), 2U);
    waiter().stopRoutine("f");
    t.frames(1, 0.1f);
    EXPECT_EQ(pool.liveSlots(), 1U);
    waiter().gameObject().setActive(false);
    EXPECT_EQ(pool.liveSlots(), 0U);
}

// A routine made but never started may outlive the engine whose pool holds its frame: the pool
// stays until that frame is freed (the sanitizers see any use of freed memory).
TEST(RoutinePoolTest, ARoutineNeverStartedMayOutliveItsEngine) {
    Routine kept;
    Routine keptToo;
    {
        TestEngine local{registerTestClasses};
        auto& w = local->createObject("W").addComponent<Waiter>();
        kept = w.scaled(1);
        keptToo = w.forever();
        w.startRoutine(w.forever());  // one still sleeping when the engine goes
    }
    kept = Routine();
    EXPECT_TRUE(static_cast<bool>(keptToo));
}

// Stopping by a name under which nothing was ever started stops nothing; names are shared
// between behaviours, but stopping by one stops only the caller's routines.
TEST_F(RoutineTest, StopByNameIsPerBehaviourAndIgnoresUnknownNames) {
    auto& other = t->createObject("O").addComponent<Waiter>();
    waiter().startRoutine("f", waiter().forever());
    other.startRoutine("f", other.forever());
    waiter().stopRoutine("never used");
    other.stopRoutine("f");
    EXPECT_TRUE(waiter().isRoutineRunning("f"));
    EXPECT_FALSE(other.isRoutineRunning("f"));
}
