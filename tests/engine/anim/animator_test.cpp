// Animators: transitions on parameters, triggers used up, events at the right moment of a clip
// (and their speed), layers played by name, the enabled switch, and clips keying transforms.
#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "tests/support/test_engine.h"

using namespace md;
using TestEngine = md::test::EngineTestEngine;

namespace {

// Takes the animation events sent to its object, with the scaled time of each. `Initial` and
// `AnimStop` hand over from one animated object to the next, as the cut scenes do.
struct Receiver : Behaviour {
    // record() adds to both lists together, so calls[i] and times[i] describe the same event. Mark
    // keeps its argument in the text, as in "Mark 7".
    std::vector<std::string> calls;
    std::vector<double> times;
    // With the default, Initial() only records. Set to false, the object switches its own animator
    // off from inside the event.
    bool initialAnim = true;
    // Not owned. Null means the clip ends without a handover, so tests that ignore AnimStop can
    // leave it alone.
    Animator* next = nullptr;

    void AnimEnd() { record("AnimEnd"); }
    void Mark(int n) { record("Mark " + std::to_string(n)); }
    // Called from a clip event, so the animator is switched off in the middle of its own step.
    void Initial() {
        record("Initial");
        if (!initialAnim) gameObject().get<Animator>()->setEnabled(false);
    }
    // The call is recorded first, then this animator goes off before the next comes on. The
    // animator still has to deliver other events due at the same moment after this returns.
    void AnimStop() {
        record("AnimStop");
        gameObject().get<Animator>()->setEnabled(false);
        if (next) next->setEnabled(true);
    }
    // The time kept is that of the frame delivering the event, not the event's time in the clip.
    // An event at 0 s is therefore recorded one frame in.
    void record(std::string call) {
        calls.push_back(std::move(call));
        times.push_back(time().time());
    }

    // The strings given here are what an event's "op" is matched against, so they must agree with
    // the controllers' JSON in these tests.
    static void reflect(Reflector<Receiver>& r) {
        r.op<&Receiver::AnimEnd>("AnimEnd")
            .op<&Receiver::Mark>("Mark")
            .op<&Receiver::Initial>("Initial")
            .op<&Receiver::AnimStop>("AnimStop");
    }
};

// Handed to the test engine so that Receiver is a registered class. A controller whose event names
// an operation that no registered class has is refused.
void registerReceiver(Registry& r) { r.add<Receiver>("Receiver"); }

// The expected values also count on this being the step of run() when none is given: run(0.5) is
// 30 frames. It is not exact in binary, hence the small tolerances on times.
constexpr float kFrame = 1.0f / 60;

// gtest builds a new fixture for each test, so the clock, the log, the scene and the controller
// count start afresh every time.
class AnimatorTest : public ::testing::Test {
protected:
    TestEngine t{registerReceiver};
    int added_ = 0;

    // An object "Rig" with a child "Body", whose animator runs the controller given as JSON.
    Animator& animatorWith(const std::string& controllerJson, bool withReceiver = true) {
        // Counted up before use, so the first controller of a test is "Controller1", the name
        // quoted in the expected warnings. A new name per call keeps controllers in one test
        // apart.
        std::string name = "Controller" + std::to_string(++added_);
        ControllerLibrary& library = AnimationSystem::of(t.engine()).controllers();
        auto errors = library.add(name, nlohmann::json::parse(controllerJson));
        // Adds a failure without stopping the test, so every mistake in a test's own JSON is shown
        // with its path.
        for (auto& e : errors) ADD_FAILURE() << e.toString();
        // find() needs somewhere to put errors. The list is not read, as add() has already given
        // the same ones above.
        std::vector<ContentError> none;
        GameObject& rig = t->createObject("Rig");
        t->createObject("Body", &rig);
        if (withReceiver) rig.addComponent<Receiver>();
        Animator& a = rig.addComponent<Animator>();
        // The controller's start state is entered at once: currentState() can be read before any
        // frame has run.
        a.setController(ControllerRef(library.find(name, none)));
        return a;
    }
    // Dereferenced without a check, so use it only on animators made with withReceiver left true.
    Receiver& receiver(Animator& a) { return *a.gameObject().get<Receiver>(); }
    GameObject& body(Animator& a) { return *a.gameObject().findChild("Body"); }
};

// Two states and one transition between them, with every kind of parameter declared.
std::string fromToController(const std::string& condition) {
    // The condition text is pasted inside the array, so a caller can pass several objects
    // separated by commas. "To" has no transitions, so once entered it stays the current state.
    // Speed starts at 1, which makes "less than 0.5" false until a test sets it.
    return R"({"parameters": [{"name": "Speed", "type": "float", "default": 1},
                              {"name": "Counter", "type": "int"},
                              {"name": "Open", "type": "bool"},
                              {"name": "Hit", "type": "trigger"}],
               "layers": [{"states": [{"name": "From", "transitions": [{"to": "To", "conditions": [)" +
           condition + R"(]}]}, {"name": "To"}]}]})";
}

}  // namespace

// Each case builds a new rig, sets its parameters before the first frame and looks at the state
// after exactly one frame.
TEST_F(AnimatorTest, TransitionsAreTakenWhenTheirConditionsHold) {
    struct Case {
        const char* condition;
        std::function<void(Animator&)> set;
        bool taken;
    };
    // Leaves the declared defaults: Speed 1, Counter 0, Open false and Hit unset.
    auto none = [](Animator&) {};
    // Conditions are tried on both sides of their limit. Speed 0.5 against "greater 0.5" is not
    // taken, so the comparison is strict, and Counter -1 shows that "notEqual" works below zero.
    const Case cases[] = {
        {R"({"param": "Speed", "op": "greater", "value": 0.5})", [](Animator& a) { a.setFloat("Speed", 0.6f); }, true},
        {R"({"param": "Speed", "op": "greater", "value": 0.5})", [](Animator& a) { a.setFloat("Speed", 0.5f); }, false},
        {R"({"param": "Speed", "op": "less", "value": 0.5})", [](Animator& a) { a.setFloat("Speed", 0.4f); }, true},
        {R"({"param": "Speed", "op": "less", "value": 0.5})", none, false},
        {R"({"param": "Counter", "op": "equals", "value": 2})", [](Animator& a) { a.setInteger("Counter", 2); }, true},
        {R"({"param": "Counter", "op": "equals", "value": 2})", [](Animator& a) { a.setInteger("Counter", 3); }, false},
        {R"({"param": "Counter", "op": "notEqual", "value": 0})", [](Animator& a) { a.setInteger("Counter", -1); },
         true},
        {R"({"param": "Counter", "op": "notEqual", "value": 0})", none, false},
        {R"({"param": "Counter", "op": "greater", "value": 3})", [](Animator& a) { a.setInteger("Counter", 4); }, true},
        {R"({"param": "Open", "op": "true"})", [](Animator& a) { a.setBool("Open", true); }, true},
        {R"({"param": "Open", "op": "false"})", none, true},
        {R"({"param": "Open", "op": "false"})", [](Animator& a) { a.setBool("Open", true); }, false},
        {R"({"param": "Hit"})", [](Animator& a) { a.setTrigger("Hit"); }, true},
        {R"({"param": "Hit"})", none, false},
        // Every condition of a transition must hold.
        {R"({"param": "Open", "op": "true"}, {"param": "Counter", "op": "equals", "value": 1})",
         [](Animator& a) { a.setBool("Open", true); }, false},
    };
    // Rigs of earlier cases stay in the scene and keep stepping. That does no harm, as each check
    // goes through the reference returned for its own rig.
    for (const Case& c : cases) {
        Animator& a = animatorWith(fromToController(c.condition));
        c.set(a);
        t.frames(1);
        EXPECT_EQ(a.currentState(), c.taken ? "To" : "From") << c.condition;
    }
    // Setting a parameter through the setter of its own type must not warn.
    EXPECT_TRUE(t.log().messages(LogLevel::Warning).empty());
}

TEST_F(AnimatorTest, AnIntParameterPicksTheStateByItsValue) {
    // The cut-scene pattern: "Counter" 1 to 4 picks one of four clips, from whatever state.
    std::string anyState;
    // Builds the array's elements, with a comma before all but the first. For n = 2 it adds a
    // comma, then a transition to "Clip2" with the condition Counter equals 2.
    for (int n = 1; n <= 4; ++n)
        anyState += std::string(n > 1 ? "," : "") + R"({"to": "Clip)" + std::to_string(n) +
                    R"(", "conditions": [{"param": "Counter", "op": "equals", "value": )" + std::to_string(n) + "}]}";
    Animator& a = animatorWith(R"({"parameters": [{"name": "Counter", "type": "int"}],
        "clips": {"Dance": {"length": 2, "loop": true}},
        "layers": [{"default": "Idle", "states": [{"name": "Idle"},
            {"name": "Clip1", "clip": "Dance"}, {"name": "Clip2", "clip": "Dance"},
            {"name": "Clip3", "clip": "Dance"}, {"name": "Clip4", "clip": "Dance"}],
          "anyState": [)" + anyState +
                               "]}]}");
    EXPECT_EQ(a.currentState(), "Idle");
    // The last step sets 0, for which there is no transition, so "Clip4" stays. It has then been
    // current for two runs of 30 frames, the first of which entered it, leaving 59/60 s of a 2 s
    // clip, or about 0.492.
    const std::pair<int, const char*> steps[] = {{0, "Idle"}, {3, "Clip3"}, {1, "Clip1"}, {4, "Clip4"}, {0, "Clip4"}};
    for (auto [value, state] : steps) {
        a.setInteger("Counter", value);
        t.run(0.5);
        EXPECT_EQ(a.currentState(), state) << "Counter " << value;
        // Unlike a trigger, an int keeps its value after a transition has tested it.
        EXPECT_EQ(a.getInteger("Counter"), value);
    }
    // Holding a value does not restart the state it picked: 59 frames since it was entered.
    EXPECT_NEAR(a.normalizedTime(), 59 * kFrame / 2, 1e-4);
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionThatTestsIt) {
    // Only "Patrol" tests the trigger. "Caught" leaves by its exit time alone, at the end of its
    // 0.5 s clip.
    Animator& a = animatorWith(R"({"parameters": [{"name": "Hit", "type": "trigger"}],
        "clips": {"Walk": {"length": 1, "loop": true}, "Caught": {"length": 0.5}},
        "layers": [{"states": [
            {"name": "Patrol", "clip": "Walk", "transitions": [{"to": "Caught", "conditions": [{"param": "Hit"}]}]},
            {"name": "Caught", "clip": "Caught", "transitions": [{"to": "Patrol", "exitTime": 1}]}]}]})");
    a.setTrigger("Hit");
    // getBool() also reads triggers: true while set and not yet used.
    EXPECT_TRUE(a.getBool("Hit"));
    t.frames(1);
    EXPECT_EQ(a.currentState(), "Caught");
    // Taking the transition clears the trigger. Otherwise "Patrol" would go straight back to
    // "Caught" on its return below.
    EXPECT_FALSE(a.getBool("Hit"));
    t.run(0.5);  // the clip ends and the exit-time transition takes it back, for good
    EXPECT_EQ(a.currentState(), "Patrol");
    t.run(1);
    EXPECT_EQ(a.currentState(), "Patrol");

    // A trigger no transition of the current state tests waits for one that does.
    t.frames(1);
    a.setTrigger("Hit");
    t.frames(1);
    EXPECT_EQ(a.currentState(), "Caught");
    // Set while in "Caught", which does not test it, so it has to last through the 30 frames until
    // the exit time.
    a.setTrigger("Hit");
    t.run(0.5);
    EXPECT_EQ(a.currentState(), "Patrol");
    // The frame that returns to "Patrol" does not also take the next transition. The trigger is
    // still set here and is used in the following frame.
    EXPECT_TRUE(a.getBool("Hit"));
    t.frames(1);
    EXPECT_EQ(a.currentState(), "Caught");
    EXPECT_FALSE(a.getBool("Hit"));

    // Reset before a frame has passed, it is never used.
    t.run(0.5);
    ASSERT_EQ(a.currentState(), "Patrol");
    // Both calls come before a step, so no transition ever sees the trigger set.
    a.setTrigger("Hit");
    a.resetTrigger("Hit");
    t.frames(2);
    EXPECT_EQ(a.currentState(), "Patrol");
}

TEST_F(AnimatorTest, EventsCallTheNamedOperationAtTheirTimeScaledByTheSpeed) {
    struct Case {
        float speed;
        const char* stateSpeed;     // the state's own speed multiplies the animator's
        std::vector<double> times;  // of "Mark 7", then "AnimEnd"
    };
    // The speeds multiply: an event at 2 s fires after 2 / (0.5 x 2) = 2 s, but after 2 / 0.5 = 4
    // s when the state's own speed is 1. If either speed is 0, the clip never moves and nothing
    // fires.
    const Case cases[] = {{1, "1", {1.0, 2.0}}, {2, "1", {0.5, 1.0}},    {0.5f, "1", {2.0, 4.0}},
                          {0, "1", {}},         {0.5f, "2", {1.0, 2.0}}, {1, "0", {}}};
    for (const Case& c : cases) {
        Animator& a = animatorWith(std::string(R"({"clips": {"Swing": {"length": 2, "events": [
            {"time": 1, "op": "Mark", "arg": 7}, {"time": 2, "op": "AnimEnd"}]}},
            "layers": [{"states": [{"name": "Swing", "clip": "Swing", "speed": )") +
                                   c.stateSpeed + "}]}]}");
        a.setSpeed(c.speed);
        // The clock runs on from case to case, so times are measured from here.
        double start = t->time().time();
        // Long enough for the slowest case, whose last event comes at 4 s. The clip does not loop,
        // so the extra time must add no events.
        t.run(5, kFrame);
        Receiver& r = receiver(a);
        // An ASSERT, because the loop below indexes both lists by the expected size.
        ASSERT_EQ(r.times.size(), c.times.size()) << "speed " << c.speed << " x " << c.stateSpeed;
        for (size_t i = 0; i < c.times.size(); ++i) {
            EXPECT_EQ(r.calls[i], i == 0 ? "Mark 7" : "AnimEnd");
            EXPECT_NEAR(r.times[i] - start, c.times[i], 1e-4) << "speed " << c.speed << " x " << c.stateSpeed;
        }
        t->destroy(a.gameObject());
        t.frames(1);
    }
}

TEST_F(AnimatorTest, AnEventCanHandOverToTheNextAnimatorAndEveryEventAtThatMomentStillFires) {
    // The first object's clip ends by switching its own animator off and the second one on; the
    // second, not the one that plays from the start, switched itself off at its first step.
    constexpr float kStep = 1.0f / 64;  // exact in binary, so 1 s lands on a frame
    // Both events are due at 1 s. The first one listed switches the animator off, and the second
    // must be delivered all the same.
    Animator& first = animatorWith(R"({"clips": {"Go": {"length": 1,
        "curves": [{"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}],
        "events": [{"time": 1, "op": "AnimStop"}, {"time": 1, "op": "AnimEnd"}]}},
        "layers": [{"states": [{"name": "Go", "clip": "Go"}]}]})");
    // Keyed so that z equals the clip's time in seconds, which lets the checks below read the
    // clock from the pose.
    Animator& second = animatorWith(R"({"clips": {"Go": {"length": 2,
        "curves": [{"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [2, [0, 0, 2]]]}],
        "events": [{"time": 0, "op": "Initial"}]}},
        "layers": [{"states": [{"name": "Go", "clip": "Go"}]}]})");
    // Both fields must be set before the first frame, since the start event "Initial" fires in the
    // first step.
    receiver(first).next = &second;
    receiver(second).initialAnim = false;

    t.run(0.5, kStep);
    EXPECT_FALSE(second.enabled());
    // Exactly 0: the step in which the animator was switched off wrote no moved pose, although the
    // clip's time had advanced by that step.
    EXPECT_EQ(body(second).transform().localPosition().z, 0);
    t.run(0.5, kStep);
    EXPECT_EQ(receiver(first).calls, (std::vector<std::string>{"AnimStop", "AnimEnd"}));
    EXPECT_NEAR(receiver(first).times[1], 1.0, 1e-6);
    EXPECT_TRUE(second.enabled());
    // Only that this value stays put is checked, and exactly, since a switched-off animator must
    // not write the pose again.
    const float held = body(first).transform().localPosition().y;

    // 32 steps. Added to the one step the second took before it went off, they give z = 32/64 +
    // 1/64. The tolerance is far smaller than a step, so one too many or too few would show.
    t.run(0.5, kStep);
    EXPECT_EQ(body(first).transform().localPosition().y, held);
    EXPECT_NEAR(first.normalizedTime(), 1.0, 1e-6);
    // The second goes on from its first step, and its start event does not fire again.
    EXPECT_NEAR(body(second).transform().localPosition().z, 0.5 + kStep, 1e-4);
    EXPECT_EQ(receiver(second).calls, std::vector<std::string>{"Initial"});
}

TEST_F(AnimatorTest, ALoopingClipFiresItsEventsEveryRound) {
    Animator& a = animatorWith(R"({"clips": {"Spin": {"length": 2, "loop": true, "events": [
        {"time": 0, "op": "Mark", "arg": 0}, {"time": 1.5, "op": "Mark", "arg": 1}]}},
        "layers": [{"states": [{"name": "Spin", "clip": "Spin"}]}]})");
    // Rounds begin at 0, 2 and 4 s. The run stops just on the last event, 4 + 1.5 = 5.5 s, so an
    // event due on the final frame must be included.
    t.run(5.5, kFrame);
    Receiver& r = receiver(a);
    const std::vector<double> expected = {0, 1.5, 2, 3.5, 4, 5.5};
    ASSERT_EQ(r.times.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(r.calls[i], i % 2 == 0 ? "Mark 0" : "Mark 1");
        // The start event fires in the first step, when the clip's time first moves.
        EXPECT_NEAR(r.times[i], expected[i] == 0 ? kFrame : expected[i], 1e-4);
    }
}

TEST_F(AnimatorTest, SpeedZeroFreezesThePoseTheEventsAndTheTransitionsUntilItIsRaised) {
    // The curve makes y twice the clip's time in seconds, so y = 1 means the clip stands at 0.5 s.
    Animator& a = animatorWith(R"({"parameters": [{"name": "Hit", "type": "trigger"}],
        "clips": {"Burst": {"length": 2,
        "curves": [{"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [2, [0, 4, 0]]]}],
        "events": [{"time": 1, "op": "AnimEnd"}]}},
        "layers": [{"states": [{"name": "Burst", "clip": "Burst", "transitions": [{"to": "Rest", "conditions": [{"param": "Hit"}]}]},
                               {"name": "Rest"}]}]})");
    t.run(0.5);
    a.setSpeed(0);
    // Game time goes on for these 2 s while the clip stands still.
    t.run(2);
    EXPECT_NEAR(body(a).transform().localPosition().y, 1.0, 1e-4);
    EXPECT_NEAR(a.normalizedTime(), 0.25, 1e-4);
    EXPECT_TRUE(receiver(a).calls.empty());
    a.setSpeed(1);
    t.run(0.5);
    ASSERT_EQ(receiver(a).calls.size(), 1u);
    // The clip reaches its event at 1 s after 0.5 s of play, 2 s frozen and 0.5 s more, so the
    // game clock reads 3.
    EXPECT_NEAR(receiver(a).times[0], 3.0, 1e-4);
    // The game's time scale freezes it the same way, and a trigger set meanwhile waits.
    t->time().setTimeScale(0);
    a.setTrigger("Hit");
    t.run(1);
    EXPECT_NEAR(a.normalizedTime(), 0.5, 1e-4);
    EXPECT_EQ(a.currentState(), "Burst");
    t->time().setTimeScale(1);
    // The first frame in which time moves again takes the waiting trigger.
    t.frames(1);
    EXPECT_EQ(a.currentState(), "Rest");
    EXPECT_FALSE(a.getBool("Hit"));
}

// The controller itself loads without errors because Receiver is registered. The operation is
// missing only on this object, which shows when the event fires.
TEST_F(AnimatorTest, AnEventNoComponentTakesIsReportedEachTimeItFires) {
    Animator& a =
        animatorWith(R"({"clips": {"Wave": {"length": 1, "loop": true, "events": [{"time": 0.5, "op": "AnimEnd"}]}},
        "layers": [{"states": [{"name": "Wave", "clip": "Wave"}]}]})",
                     false);
    // Two rounds of a 1 s loop pass 0.5 s twice, hence two warnings, not one.
    t.run(2);
    auto warnings = t.log().messages(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0],
              "Animator on \"Rig\": animations/Controller1.json: clips.Wave.events[0]: the event \"AnimEnd\" at "
              "0.5 s of clip \"Wave\" found no component of this object with an operation \"AnimEnd\" taking "
              "no argument");
    // An event that nothing takes does not stop the animator.
    EXPECT_EQ(a.currentState(), "Wave");
}

TEST_F(AnimatorTest, EachLayerPlaysItsOwnStateOnItsOwnClock) {
    Animator& a = animatorWith(R"({
        "clips": {"Wave": {"length": 1, "curves": [{"path": "Body", "property": "euler", "keys": [[0, [0, 0, 0]], [1, [0, 0, 90]]]}]},
                  "Walk": {"length": 2, "curves": [{"path": "Body/Leg", "property": "position", "keys": [[0, [0, 0, 0]], [2, [0, 0, 2]]]}]}},
        "layers": [{"name": "Arms", "default": "Null", "states": [{"name": "Null"}, {"name": "Wave", "clip": "Wave"}]},
                   {"name": "Legs", "default": "Null", "states": [{"name": "Null"}, {"name": "Walk", "clip": "Walk"}]}]})");
    // Made after the controller was set but before "Walk" plays. Its path "Body/Leg" is followed
    // from the animator's object.
    GameObject& leg = t->createObject("Leg", &body(a));
    a.play("Wave", 0);
    t.run(0.5);
    a.play("Walk", 1);
    // "Wave" has now played 1.25 s of a 1 s clip and "Walk" 0.75 s of a 2 s clip. The normalized
    // time of a clip that does not loop goes on past 1, though its pose holds.
    t.run(0.75);
    EXPECT_EQ(a.currentState(0), "Wave");
    EXPECT_EQ(a.currentState(1), "Walk");
    EXPECT_NEAR(a.normalizedTime(0), 1.25, 1e-3);
    EXPECT_NEAR(a.normalizedTime(1), 0.375, 1e-3);
    EXPECT_NEAR(body(a).transform().localEulerAngles().z, 90, 1e-3);  // held at the end of a clip that does not loop
    EXPECT_NEAR(leg.transform().localPosition().z, 0.75, 1e-3);

    // Playing "Null" on one layer leaves the other running; a state that is not there changes nothing.
    a.play("Null", 0);
    a.play("Run", 1);
    a.play("Wave", 6);
    // Brings "Walk" to 1 s of 2, unaffected by the refused plays.
    t.run(0.25);
    EXPECT_EQ(a.currentState(0), "Null");
    EXPECT_NEAR(a.normalizedTime(1), 0.5, 1e-3);
    auto warnings = t.log().messages(LogLevel::Warning);
    // One for each refused play. Going to "Null", a state without a clip, is no mistake.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Animator on \"Rig\": play(\"Run\", 1): the layer \"Legs\" has no such state");
    EXPECT_EQ(warnings[1],
              "Animator on \"Rig\": play(\"Wave\", 6): the controller \"Controller1\" has no layer 6 (it has 2)");

    // Playing a state again starts it over.
    a.play("Walk", 1, 0.25f);
    t.frames(1);
    EXPECT_NEAR(a.normalizedTime(1), 0.25 + kFrame / 2, 1e-4);
}

TEST_F(AnimatorTest, ADisabledAnimatorOrAnInactiveObjectStandsStillAndGoesOnWhenBack) {
    // y equals the clip's time in seconds, so the pose and the normalized time check the same
    // clock in two ways.
    Animator& a = animatorWith(R"({"clips": {"Lift": {"length": 4,
        "curves": [{"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [4, [0, 4, 0]]]}],
        "events": [{"time": 1, "op": "AnimEnd"}]}},
        "layers": [{"states": [{"name": "Lift", "clip": "Lift"}]}]})");
    t.run(0.5);
    a.setEnabled(false);
    t.run(1);
    EXPECT_NEAR(body(a).transform().localPosition().y, 0.5, 1e-4);
    EXPECT_NEAR(a.normalizedTime(), 0.125, 1e-4);
    EXPECT_TRUE(receiver(a).calls.empty());
    a.setEnabled(true);
    // 0.5 s before the pause and 0.25 s after it make 0.75; the second spent switched off is not
    // caught up.
    t.run(0.25);
    EXPECT_NEAR(body(a).transform().localPosition().y, 0.75, 1e-4);

    a.gameObject().setActive(false);
    t.run(1);
    a.gameObject().setActive(true);
    // The clip has now played 0.5 + 0.25 + 0.25 = 1 s, although 3 s have passed. That is 0.25 of
    // its length, and its event fires for the first time on this last frame.
    t.run(0.25);
    EXPECT_NEAR(a.normalizedTime(), 0.25, 1e-4);
    EXPECT_EQ(receiver(a).calls.size(), 1u);
}

TEST_F(AnimatorTest, AClipKeysItsObjectsTransformsAndActiveFlags) {
    // A curve without a "path", here the scale, keys the animator's own object.
    Animator& a = animatorWith(R"({"clips": {"Open": {"curves": [
        {"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [1, [1, 2, 3]], [2, [1, 2, 5]]]},
        {"path": "Body", "property": "euler", "keys": [[0, [0, 0, 0]], [2, [0, 270, 0]]]},
        {"property": "scale", "keys": [[1, [1, 1, 1]], [2, [2, 2, 2]]]},
        {"path": "Body/Light", "property": "active", "keys": [[0, false], [1.5, true]]}]}},
        "layers": [{"states": [{"name": "Open", "clip": "Open"}]}]})");
    GameObject& light = t->createObject("Light", &body(a));
    // Halfway from the first position key to the second, so y = 1. The scale's first key, at 1 s,
    // is still ahead.
    t.run(0.5);
    Transform& b = body(a).transform();
    EXPECT_NEAR(b.localPosition().y, 1, 1e-4);
    EXPECT_NEAR(a.transform().localScale().x, 1, 1e-4);  // before its first key, a curve holds that key's value
    EXPECT_FALSE(light.activeSelf());
    // At 1.5 s, z lies halfway from 3 to 5, and the "active" flag changes just as its key is
    // reached.
    t.run(1);
    EXPECT_NEAR(b.localPosition().z, 4, 1e-4);
    // 270 x 1.5 / 2: the angles are interpolated as plain numbers. Turning the short way to 270
    // would give 292.5 instead.
    EXPECT_NEAR(b.localEulerAngles().y, 202.5, 1e-3);
    EXPECT_NEAR(a.transform().localScale().y, 1.5, 1e-4);
    EXPECT_TRUE(light.activeSelf());
    t.run(3);  // past the end, the last keys hold
    // Compared exactly: past the last key, the pose is that key's own value.
    EXPECT_EQ(b.localPosition(), (Vec3{1, 2, 5}));
    EXPECT_NEAR(b.localEulerAngles().y, 270, 1e-3);
    EXPECT_EQ(a.transform().localScale(), (Vec3{2, 2, 2}));
    // A moved root carries the keyed parts with it: keys are local.
    a.transform().setPosition({10, 0, 0});
    t.frames(1);
    // The root's scale has reached 2, so the child's local x of 1 lies 2 from the root.
    EXPECT_NEAR(b.position().x, 10 + 2 * 1, 1e-3);
}

// The warning must come once over all 60 frames, and the curve for "Body" in the same clip must
// still play.
TEST_F(AnimatorTest, ACurveWhoseObjectIsMissingIsReportedOnceAndSkipped) {
    Animator& a = animatorWith(R"({"clips": {"Open": {"length": 1, "curves": [
        {"path": "Door", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 1, 0]]]},
        {"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 1, 0]]]}]}},
        "layers": [{"states": [{"name": "Open", "clip": "Open"}]}]})");
    t.run(1);
    EXPECT_NEAR(body(a).transform().localPosition().y, 1, 1e-4);
    EXPECT_EQ(
        t.log().messages(LogLevel::Warning),
        std::vector<std::string>{"Animator on \"Rig\": animations/Controller1.json: clips.Open.curves[0]: the clip "
                                 "\"Open\" keys the position of \"Door\", which is not below this object"});
}

TEST_F(AnimatorTest, ParametersThatAreNotThereOrOfAnotherTypeAreReported) {
    Animator& a = animatorWith(fromToController(R"({"param": "Hit"})"));
    a.setFloat("Counter", 2);
    a.setInteger("Count", 2);
    // The refused setFloat left the default of 0, and this read of an int adds no warning of its
    // own.
    EXPECT_EQ(a.getInteger("Counter"), 0);
    EXPECT_EQ(t.log().messages(LogLevel::Warning),
              (std::vector<std::string>{
                  "Animator on \"Rig\": setFloat(\"Counter\"): the parameter is int, not float",
                  "Animator on \"Rig\": setInteger(\"Count\"): the controller \"Controller1\" has no such parameter"}));
}

TEST_F(AnimatorTest, TheDumpShowsEachLayersStateAndTheParameters) {
    Animator& a = animatorWith(
        R"({"parameters": [{"name": "Counter", "type": "int", "default": 2}, {"name": "Hit", "type": "trigger"}],
        "clips": {"Fly": {"length": 4, "loop": true}},
        "layers": [{"name": "Base", "states": [{"name": "Fly", "clip": "Fly"}]}]})");
    a.setSpeed(0.5f);
    // At half speed, 1 s of game time is 0.5 s of the 4 s clip, or 0.125.
    t.run(1);
    nlohmann::json out;
    a.describe(out);
    ASSERT_EQ(out["layers"].size(), 1u);
    EXPECT_EQ(out["layers"][0]["name"], "Base");
    EXPECT_EQ(out["layers"][0]["state"], "Fly");
    EXPECT_NEAR(out["layers"][0]["normalizedTime"].get<double>(), 0.125, 1e-4);
    // Compares the whole object, so an extra parameter would fail too. An unset trigger is shown
    // as false.
    EXPECT_EQ(out["parameters"], nlohmann::json::parse(R"({"Counter": 2, "Hit": false})"));
}
