// The lifecycle and frame order every script relies on.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "tests/support/test_engine.h"

using namespace md;
using TestEngine = md::test::EngineTestEngine;

namespace {

// Every script below appends to this one list, so its order is the order in which the engine
// called the hooks. It outlives each engine and each test, so it must be emptied before a
// comparison: the fixture does so in SetUp, and tests clear it again after setup frames to leave
// only the frame under test.
std::vector<std::string> trace;

// Turns each hook into a line "<hook> <label>", so a test can compare a whole frame with one
// expected list. The label comes from the scene JSON through reflect, or from labelled() for
// objects made in code.
struct Recorder : Behaviour {
    std::string label;
    bool deactivateOnAwake = false;
    void awake() override { trace.push_back("awake " + label); }
    void onEnable() override { trace.push_back("enable " + label); }
    void start() override { trace.push_back("start " + label); }
    void fixedUpdate() override { trace.push_back("fixed " + label); }
    void update() override { trace.push_back("update " + label); }
    void lateUpdate() override { trace.push_back("late " + label); }
    void onDisable() override { trace.push_back("disable " + label); }
    void onDestroy() override { trace.push_back("destroy " + label); }
    static void reflect(Reflector<Recorder>& r) { r.field<&Recorder::label>("label"); }
};

// Defines no per-frame hook at all: must cost nothing and never be called.
struct Quiet : Behaviour {};

// Looks for "Late" during its own awake and keeps the result, so a test can tell after the load
// whether an object further down the file could already be found at that moment.
struct Finder : Behaviour {
    Handle<GameObject> seen;
    void awake() override { seen = engine().find("Late"); }
};

struct Routines : Behaviour {
    void start() override { startRoutine("steps", steps()); }
    // Each co_await suspends the routine, and the line after it is written only once the engine
    // resumes it. Where those lines fall among the Recorder's shows the point of the frame at
    // which each kind of wait ends.
    Routine steps() {
        trace.push_back("routine begins");
        co_await nextFrame();
        trace.push_back("routine next frame");
        co_await endOfFrame();
        trace.push_back("routine end of frame");
    }
};

// At its destroy, notes whether `before` is still there and whether `after` can no longer be found.
struct Witness : Behaviour {
    std::string label;
    Handle<GameObject> before;
    std::string after;
    void onDestroy() override {
        // A suffix appears only when the order is broken: " before-alive" if the handle still
        // points to an object, " after-missing" if the named object cannot be found. With the
        // right order the line is just "destroy b". An empty `after` skips the search.
        trace.push_back("destroy " + label + (before ? " before-alive" : "") +
                        (after.empty() || engine().find(after) ? "" : " after-missing"));
    }
    static void reflect(Reflector<Witness>& r) {
        r.field<&Witness::label>("label").field<&Witness::before>("before").field<&Witness::after>("after");
    }
};

// Its own override of the recorder's update: the pass must call it, not the recorder's.
struct LoudRecorder : Recorder {
    void update() override { trace.push_back("loud " + label); }
};

// Another class with an update, which may disable a behaviour that has not had its turn yet.
struct Echo : Behaviour {
    std::string label;
    Component* disables = nullptr;
    // Writes its line before disabling the other behaviour, so its own turn shows in the trace
    // whatever the disabling does to the rest of the pass.
    void update() override {
        trace.push_back("echo " + label);
        if (disables) disables->setEnabled(false);
    }
};

// The names given here are the ones the scenes use as a component's "type" and the ones the
// registry is searched by, so the two must match.
void registerTestClasses(Registry& r) {
    r.add<LoudRecorder>("LoudRecorder");
    r.add<Echo>("Echo");
    r.add<Recorder>("Recorder");
    r.add<Witness>("Witness");
    r.add<Quiet>("Quiet");
    r.add<Finder>("Finder");
    r.add<Routines>("Routines");
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { trace.clear(); }
    // GoogleTest builds a new fixture for each test, so every test starts with an engine of its
    // own that knows the classes above.
    TestEngine t{registerTestClasses};
};

// A behaviour of class T on an object of its own, both named `label`.
template <class T>
T& labelled(TestEngine& t, const std::string& label) {
    // The label is set only after addComponent returns, so a hook that runs inside that call
    // writes a line with an empty label. Callers clear the trace before they compare anything.
    T& c = t->createObject(label).addComponent<T>();
    c.label = label;
    return c;
}

// Copies the lines that do not start with the prefix. rfind with position 0 can match only at the
// very start, so the prefix "late" removes "late p" but leaves "update p" alone.
std::vector<std::string> without(const std::vector<std::string>& v, const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& s : v)
        if (s.rfind(prefix, 0) != 0) out.push_back(s);
    return out;
}

}  // namespace

TEST_F(LifecycleTest, SceneLoadWakesEveryObjectInFileOrderBeforeAnyStart) {
    t.load(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a1"}, {"type": "Recorder", "label": "a2"}],
         "children": [{"name": "A child", "components": [{"type": "Recorder", "label": "child"}]}]},
        {"name": "B", "components": [{"type": "Recorder", "label": "b"}]}]})");
    // Awake and enable come as a pair for each component, so a1 is already enabled when a2 wakes.
    // The walk goes depth first: the child follows its parent's components and precedes the next
    // root.
    EXPECT_EQ(trace, (std::vector<std::string>{"awake a1", "enable a1", "awake a2", "enable a2", "awake child",
                                               "enable child", "awake b", "enable b"}));
    trace.clear();
    t->tick(0.01f);  // shorter than a fixed step: no fixedUpdate this frame
    EXPECT_EQ(trace,
              (std::vector<std::string>{"start a1", "start a2", "start child", "start b", "update a1", "update a2",
                                        "update child", "update b", "late a1", "late a2", "late child", "late b"}));
}

TEST_F(LifecycleTest, OneFrameRunsFixedStepsThenUpdateRoutinesLateUpdateAndEndOfFrame) {
    t.load(R"({"objects": [{"name": "R", "components": [{"type": "Recorder", "label": "r"}, {"type": "Routines"}]}]})");
    // This frame takes the start and the routine's first line out of the way and leaves the
    // routine waiting in nextFrame. The second tick, one fixed step long, then shows a plain
    // frame.
    t->tick(0.02f);
    trace.clear();
    t->tick(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"fixed r", "update r", "routine next frame", "late r",
                                               "routine end of frame"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    t.load(R"({"objects": [{"name": "R", "components": [{"type": "Recorder", "label": "r"}]}]})");
    t.frames(6, 1.0f / 60);  // 0.1 s: five fixed steps of 0.02 s
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "fixed r"), 5);
    trace.clear();
    // With time stopped no fixed step comes due, yet update still runs once in each of the ten
    // frames.
    t->time().setTimeScale(0);
    t.frames(10);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "fixed r"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "update r"), 10);
}

TEST_F(LifecycleTest, DeltaTimeIsCappedAndScaled) {
    t->tick(1.0f);
    EXPECT_FLOAT_EQ(t->time().deltaTime(), 1.0f / 3);
    t->time().setTimeScale(0.5f);
    t->tick(0.1f);
    EXPECT_FLOAT_EQ(t->time().deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(t->time().unscaledDeltaTime(), 0.1f);
    // The cap applies to both clocks and the scale to one: the 1 s frame adds 1/3 to each, then
    // the 0.1 s frame adds 0.05 to the scaled clock and 0.1 to the unscaled one.
    EXPECT_NEAR(t->time().time(), 1.0 / 3 + 0.05, 1e-6);
    EXPECT_NEAR(t->time().unscaledTime(), 1.0 / 3 + 0.1, 1e-6);
}

TEST_F(LifecycleTest, ActivationRunsAwakeOnceAndEnableEachTime) {
    t.load(R"({"objects": [{"name": "P", "active": false,
        "children": [{"name": "C", "components": [{"type": "Recorder", "label": "c"}]}]}]})");
    EXPECT_TRUE(trace.empty());  // inactive parent: nothing wakes
    // Taken by index because find() passes over inactive objects.
    GameObject* p = t->roots()[0].get();
    p->setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"awake c", "enable c"}));
    p->setActive(false);
    p->setActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"awake c", "enable c", "disable c", "enable c"}));
    t->tick(0.01f);
    // No frame ran while the object was switched on, off and on again, so its start was still
    // pending. Two enables must still lead to a single start.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "start c"), 1);
}

TEST_F(LifecycleTest, DisabledBehaviourGetsAwakeButNoEnableOrUpdates) {
    t.load(R"({"objects": [{"name": "O", "components": [{"type": "Recorder", "label": "o", "enabled": false}]}]})");
    t.frames(3, 0.02f);
    EXPECT_EQ(trace, std::vector<std::string>{"awake o"});
    auto* r = t->roots()[0]->get<Recorder>();
    r->setEnabled(true);
    // The start held back while the behaviour was disabled comes in the first frame after
    // enabling, ahead of that frame's fixed step.
    t->tick(0.02f);
    EXPECT_EQ(trace, (std::vector<std::string>{"awake o", "enable o", "start o", "fixed o", "update o", "late o"}));
}

TEST_F(LifecycleTest, FindAtAwakeSeesObjectsThatHaveNotWokenYet) {
    t.load(R"({"objects": [{"name": "Early", "components": [{"type": "Finder"}]},
                           {"name": "Late", "components": [{"type": "Recorder", "label": "late"}]},
                           {"name": "Hidden", "active": false}]})");
    EXPECT_TRUE(t->roots()[0]->get<Finder>()->seen);
    EXPECT_EQ(t->find("Hidden"), nullptr);
    EXPECT_EQ(t->findObjectOfType<Finder>(), t->roots()[0]->get<Finder>());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheChildren) {
    t.load(R"({"objects": [{"name": "P", "components": [{"type": "Recorder", "label": "p"}],
        "children": [{"name": "C", "components": [{"type": "Recorder", "label": "c"}]}]}]})");
    t->tick(0.01f);
    // Handles, not pointers, because they are tested after the objects are gone and then read as
    // false.
    Handle<GameObject> parent = t->roots()[0].get();
    Handle<GameObject> child = parent->findChild("C");
    trace.clear();
    t->destroy(*parent);
    EXPECT_TRUE(parent);  // still usable until the end of the frame
    t->tick(0.01f);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    // The per-frame lines are dropped so that only the teardown order is compared: the whole
    // subtree is disabled before the first destroy.
    auto stages = without(trace, "update");
    stages = without(without(stages, "late"), "fixed");
    EXPECT_EQ(stages, (std::vector<std::string>{"disable p", "disable c", "destroy p", "destroy c"}));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsInScaledTime) {
    GameObject& o = t->createObject("Temp");
    Handle<GameObject> h = &o;
    t->destroy(o, 0.5f);
    // 0.45 s of the 0.5 s delay pass here. The second at time scale 0 must not count, and the last
    // 0.1 s brings the total to 0.55 s.
    t.run(0.45, 0.05f);
    EXPECT_TRUE(h);
    t->time().setTimeScale(0);
    t.run(1.0, 0.05f);
    EXPECT_TRUE(h);
    t->time().setTimeScale(1);
    t.run(0.1, 0.05f);
    EXPECT_FALSE(h);
}

// Alone, and inside long runs of one class, where the pass fetches members ahead of their turn.
TEST(LifecycleUpdatePass, CallsEachBehavioursOwnOverrideInOrderAcrossClasses) {
    for (int crowd : {0, 40}) {
        SCOPED_TRACE("crowd " + std::to_string(crowd));
        TestEngine t{registerTestClasses};
        auto addCrowd = [&](const std::string& prefix) {
            for (int i = 0; i < crowd; ++i) labelled<Recorder>(t, prefix + std::to_string(i));
        };
        addCrowd("a");
        labelled<Recorder>(t, "r1");
        Echo& e1 = labelled<Echo>(t, "e1");
        // e2 is created right after e1, so it is switched off just before its turn. That is why
        // the expected list has no "echo e2".
        e1.disables = &labelled<Echo>(t, "e2");  // whose turn comes right after e1's
        labelled<Recorder>(t, "r2");
        labelled<LoudRecorder>(t, "l1");
        labelled<Recorder>(t, "r3");
        addCrowd("z");
        trace.clear();
        t->tick(0.01f);
        // The tick also writes start and late lines. Only the lines of the three update overrides
        // are kept, in the order they came.
        std::vector<std::string> updates, expected;
        for (const std::string& line : trace)
            if (line.rfind("update", 0) == 0 || line.rfind("echo", 0) == 0 || line.rfind("loud", 0) == 0)
                updates.push_back(line);
        for (int i = 0; i < crowd; ++i) expected.push_back("update a" + std::to_string(i));
        for (const char* line : {"update r1", "echo e1", "update r2", "loud l1", "update r3"}) expected.push_back(line);
        for (int i = 0; i < crowd; ++i) expected.push_back("update z" + std::to_string(i));
        EXPECT_EQ(updates, expected);
    }
}

TEST_F(LifecycleTest, HooksAClassDoesNotDefineAreNeverListed) {
    const ClassInfo* quiet = t.registry().find("Quiet");
    const ClassInfo* recorder = t.registry().find("Recorder");
    EXPECT_EQ(quiet->hooks, 0u);
    // Recorder also overrides awake, start and the enable and destroy hooks, but the mask holds
    // just the per-frame ones.
    EXPECT_EQ(recorder->hooks, unsigned(kFixedUpdate | kUpdate | kLateUpdate));
}

TEST_F(LifecycleTest, ASceneSwitchTearsTheOldObjectsDownInFileOrderEachGoneBeforeTheNext) {
    t.load(R"({"objects": [
        {"name": "A", "components": [{"type": "Witness", "label": "a", "after": "C"}]},
        {"name": "Kept"},
        {"name": "B", "components": [{"type": "Witness", "label": "b", "before": "A", "after": "C"}]},
        {"name": "C", "components": [{"type": "Witness", "label": "c", "before": "B"}]}]})");
    t->dontDestroyOnLoad(*t->find("Kept"));
    t->tick(0.01f);
    trace.clear();
    // The scripts check the order themselves: when b is destroyed, A must be gone and C still
    // there. Any breach lengthens a line and fails the comparison below.
    ASSERT_TRUE(t->loadSceneFromJson("Next", nlohmann::json::parse(R"({"objects": [{"name": "New"}]})")));
    // Each object is gone before the next hears its destroy; those still to go can be found.
    EXPECT_EQ(trace, (std::vector<std::string>{"destroy a", "destroy b", "destroy c"}));
    // The persistent object stays a root and comes before those of the new scene.
    ASSERT_EQ(t->roots().size(), 2u);
    EXPECT_EQ(t->roots()[0]->name(), "Kept");
    EXPECT_EQ(t->roots()[1]->name(), "New");
}

TEST_F(LifecycleTest, SceneSwitchHappensAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    t.load(R"({"objects": [{"name": "Old", "components": [{"type": "Recorder", "label": "old"}]},
                           {"name": "Kept", "components": [{"type": "Recorder", "label": "kept"}]}]})");
    Handle<GameObject> old = t->find("Old");
    Handle<GameObject> kept = t->find("Kept");
    t->dontDestroyOnLoad(*kept);
    t->tick(0.01f);
    // A second scene from JSON stands in for a scene file here.
    t->loadSceneFromJson("Next", nlohmann::json::parse(R"({"objects": [{"name": "New"}]})"));
    // No tick lies between the load and these checks: called outside a frame, loadSceneFromJson
    // has made the switch by the time it returns.
    EXPECT_FALSE(old);
    EXPECT_TRUE(kept);
    EXPECT_EQ(t->activeSceneName(), "Next");
    EXPECT_TRUE(kept->persistent());
    EXPECT_NE(t->find("New"), nullptr);
}
