// The small helpers that scenes are sequenced from: delayed event lists and object switches, a
// panel tween at the end of the enabling frame or after a delay, a character's six animation
// layers, the end of an animation relayed to an event list, and an object that removes itself.
#include "game/story/timed_helpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/controller_library.h"
#include "game/story/activate_deactive.h"
#include "game/story/timed_event.h"
#include "packages/uitween/panel_tween.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

// Small JSON scenes are loaded beside a probe object, and the helper under test is started at a
// known moment and stepped in fixed frames. Many checks come in pairs, one frame before the
// expected moment and then on it, which pins a delay to a single frame. Event lists report by
// calling Hit on the probe, LateLook observes a tween from inside a frame, and the other tests
// read objects or animators directly. load must run before probe is used, since it is what fills
// the pointer.
constexpr float kFrame = 1.0f / 64;  // exact in binary, so whole seconds are whole frames

// Counts the calls it gets, with the frame each came in.
class Probe : public Behaviour {
public:
    std::vector<uint64_t> callFrames;
    // The number comes from the same counter that the fixture's frame() reads, so a test can
    // compare the two directly.
    void Hit() { callFrames.push_back(engine().time().frameCount()); }
    static void reflect(Reflector<Probe>& r) { r.op<&Probe::Hit>("Hit"); }
};

// Enables `target` in its update when armed, and notes in its late update whether the panel's
// tween had started by then.
class LateLook : public Behaviour {
public:
    Handle<GameObject> target;
    Handle<pkg::PanelTween> tween;
    bool armed = false;
    bool enabledThisFrame = false;
    bool tweenRunningInLateUpdate = false;

    void update() override {
        // The flag is copied before armed is cleared, so it is true for just the one frame in
        // which the target is enabled.
        enabledThisFrame = armed;
        if (armed) target->setActive(true);
        armed = false;
    }
    void lateUpdate() override {
        // Guarded so that the result stays as it was in the enabling frame; later frames, when the
        // tween is running, must not overwrite it.
        if (enabledThisFrame) tweenRunningInLateUpdate = tween->isRunning();
    }
    static void reflect(Reflector<LateLook>& r) {
        r.field<&LateLook::target>("target").field<&LateLook::tween>("tween");
    }
};

class TimedHelpersTest : public ::testing::Test {
protected:
    // The two test behaviours are registered when the engine is built, before any scene is loaded,
    // because the JSON refers to them by these type names.
    TimedHelpersTest()
        : t([](Registry& r) {
              r.add<Probe>("Probe");
              r.add<LateLook>("LateLook");
          }) {}

    // `objects`: the scene's objects after a probe "Probe", as JSON with a leading comma.
    void load(const std::string& objects) {
        t.load(R"({"objects": [{"name": "Probe", "components": [{"type": "Probe"}]})" + objects + "]}");
        probe = t->find("Probe")->get<Probe>();
    }
    // The lookup throws std::runtime_error when no such object exists, which the removal test uses
    // to tell whether its object is still there.
    GameObject& root(const std::string& name) { return t.object(name); }
    void run(double seconds) { t.run(seconds, kFrame); }
    uint64_t frame() { return t->time().frameCount(); }

    test::TestEngine t;
    // Null until load has run, and taken anew from the scene on each load; the fixture does not
    // own it.
    Probe* probe = nullptr;
};

// An event list with one entry, which calls Hit on the probe. As this is a plain character
// pointer, it is wrapped in std::string where it would otherwise be added to a string literal,
// which does not compile.
const char* kProbeEvent = R"([{"target": "Probe", "type": "Probe", "op": "Hit"}])";

}  // namespace

TEST_F(TimedHelpersTest, ATimedEventWithNoWaitFiresOnTheNextFrameAndAgainOnEachEnabling) {
    load(R"(, {"name": "Timer", "active": false, "components": [{"type": "TimedEvent", "waitTime": 0,
              "triggerEvent": )" +
         std::string(kProbeEvent) + "}]}");
    t.frames(1, kFrame);
    // Read between frames, so this is the last frame completed before the enabling, and the call
    // is expected in the one after it.
    uint64_t enabledIn = frame();
    root("Timer").setActive(true);
    EXPECT_TRUE(probe->callFrames.empty());
    t.frames(1, kFrame);
    EXPECT_EQ(probe->callFrames, (std::vector<uint64_t>{enabledIn + 1}));

    // No frame runs during these switches, so the zero wait of the first enabling is still pending
    // when the object is switched off. Had it survived, the final count would be 3: the earlier
    // call, this one, and the one due after 2 s.
    root("Timer").setActive(false);
    root("Timer").setActive(true);
    root("Timer").get<game::TimedEvent>()->waitTime = 2;
    root("Timer").setActive(false);
    root("Timer").setActive(true);
    run(2);
    EXPECT_EQ(probe->callFrames.size(), 2u);  // the first of the two enablings was cut short
}

TEST_F(TimedHelpersTest, ActivateDeactiveSwitchesEachListAfterItsOwnDelay) {
    load(R"(, {"name": "A", "active": false}, {"name": "B", "active": true},
        {"name": "Switch", "active": false, "components": [{"type": "ActivateDeactive",
          "_b_Activate": true, "_f_ActivateAfter": 2, "ActivaeObjects": ["A"],
          "_b_DeActivate": true, "_f_DeActivateAfter": 5, "DeActivaeObjects": ["B"]}]})");
    // Both delays count from this enabling, not one after the other: "A" is due at frame 128 (2 s)
    // and "B" at frame 320 (5 s), not at 7 s.
    root("Switch").setActive(true);
    run(2 - kFrame);
    EXPECT_FALSE(root("A").activeSelf());
    run(kFrame);
    EXPECT_TRUE(root("A").activeSelf());
    EXPECT_TRUE(root("B").activeSelf());
    run(3 - kFrame);
    EXPECT_TRUE(root("B").activeSelf());
    run(kFrame);
    EXPECT_FALSE(root("B").activeSelf());
}

TEST_F(TimedHelpersTest, ActivateDeactiveWithoutTheDeactivateFlagNeverDeactivates) {
    // The deactivation has a delay and a filled list but lacks its flag, so the flag alone must
    // hold it back. The activation with the same 1 s delay shows that the component did run.
    load(R"(, {"name": "A", "active": false}, {"name": "B", "active": true},
        {"name": "Switch", "components": [{"type": "ActivateDeactive",
          "_b_Activate": true, "_f_ActivateAfter": 1, "ActivaeObjects": ["A"],
          "_f_DeActivateAfter": 1, "DeActivaeObjects": ["B"]}]})");
    run(10);
    EXPECT_TRUE(root("A").activeSelf());
    EXPECT_TRUE(root("B").activeSelf());
}

TEST_F(TimedHelpersTest, ReEnablingActivateDeactiveSchedulesAgainWithoutCancellingTheFirst) {
    load(R"(, {"name": "A", "active": true},
        {"name": "Switch", "components": [{"type": "ActivateDeactive",
          "_b_DeActivate": true, "_f_DeActivateAfter": 3, "DeActivaeObjects": ["A"]}]})");
    run(1);
    // Unlike TimedEvent, whose wait ends when its object is switched off, the call already
    // scheduled here outlives the disabling.
    root("Switch").setActive(false);
    root("Switch").setActive(true);  // a second call due at 4 s; the first stays due at 3 s
    run(2);
    EXPECT_FALSE(root("A").activeSelf());
    // Shown again so that the second call, due one second later, has something to hide; without
    // this the last check would pass on the effect of the first call.
    root("A").setActive(true);
    run(1);
    EXPECT_FALSE(root("A").activeSelf());
}

TEST_F(TimedHelpersTest, ActivateOnEnablePlaysTheTweenAtTheEndOfTheEnablingFrame) {
    load(R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Panel", "components": [{"type": "RectTransform", "size": [400, 300]},
            {"type": "PanelTween", "duration": 0.5}]},
          {"name": "Opener", "active": false, "components": [{"type": "ActivateOnEnable", "PanelTweenStart": "Canvas/Panel"}]}]},
        {"name": "Look", "components": [{"type": "LateLook", "target": "Canvas/Opener", "tween": "Canvas/Panel"}]})");
    auto& tween = *t->find("Canvas/Panel")->get<pkg::PanelTween>();
    auto& look = *t->find("Look")->get<LateLook>();
    // One frame with nothing armed shows that the panel does not open by itself, so the later
    // opening comes from the opener.
    t.frames(1, kFrame);
    ASSERT_FALSE(tween.isOpen());
    // The opener is enabled from inside the next frame's update rather than from the test, because
    // the order within a frame is what matters: update enables it, late update finds the tween not
    // yet running, and the tween starts after that.
    look.armed = true;
    t.frames(1, kFrame);
    EXPECT_FALSE(look.tweenRunningInLateUpdate);  // not yet while the frame's steps run
    EXPECT_TRUE(tween.isOpen());                  // but by the end of that same frame
    EXPECT_TRUE(tween.isRunning());
}

TEST_F(TimedHelpersTest, AnimDelayPlaysItsOwnTweenAfterItsDelayWhenStarted) {
    struct Case {
        const char* name;
        std::string fields;
        std::string starter;  // more objects: what starts the routine
        bool opens;
    };
    const Case cases[] = {
        {"nothing starts it", "", "", false},
        {"started at the first frame", R"(, "startAtFirstFrame": true)", "", true},
        {"started by a scene event", "",
         R"(, {"name": "Starter", "components": [{"type": "TimedEvent", "waitTime": 0,
              "triggerEvent": [{"target": "Canvas/Panel", "type": "AnimDelay", "op": "StartAnim"}]}]})",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own engine, since a panel opened by one would still be open for the
        // next.
        test::TestEngine fresh;
        fresh.load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Panel", "components": [{"type": "RectTransform", "size": [400, 300]},
                {"type": "PanelTween", "duration": 0.5}, {"type": "AnimDelay", "delay": 2)" +
                   c.fields + "}]}]}" + c.starter + "]}");
        auto& tween = *fresh->find("Canvas/Panel")->get<pkg::PanelTween>();
        fresh.run(2 - kFrame, kFrame);
        EXPECT_FALSE(tween.isOpen());
        // Two frames rather than one, which ends at 2 s plus 1/64 s: a zero-wait TimedEvent fires
        // a frame after its enabling, so the delay may begin that much later than the load.
        fresh.run(2 * kFrame, kFrame);
        EXPECT_EQ(tween.isOpen(), c.opens);
        fresh.run(5, kFrame);
        EXPECT_EQ(tween.isOpen(), c.opens);  // it plays once per start
    }
}

TEST_F(TimedHelpersTest, AnimDelayWithoutATweenOnlyWarns) {
    load(R"(, {"name": "Lonely", "components": [{"type": "AnimDelay", "delay": 1, "startAtFirstFrame": true}]})");
    // The run goes past the 1 s delay, so the moment at which a tween would have been played is
    // covered too.
    run(2);
    EXPECT_TRUE(t.log().contains("AnimDelay on Lonely: the object has no PanelTween to play"));
}

namespace {

// Six layers, each resting in "Rest" at first, with a "Null" state and one named state.
const char* kCharacter = R"({"layers": [
    {"name": "Base", "default": "Rest", "states": [{"name": "Rest"}, {"name": "Null"}, {"name": "Idle"}]},
    {"name": "UnderBody", "default": "Rest", "states": [{"name": "Rest"}, {"name": "Null"}, {"name": "Walk"}]},
    {"name": "RightArm", "default": "Rest", "states": [{"name": "Rest"}, {"name": "Null"}, {"name": "Point"}]},
    {"name": "LeftArm", "default": "Rest", "states": [{"name": "Rest"}, {"name": "Null"}, {"name": "Wave"}]},
    {"name": "UpperBody", "default": "Rest", "states": [{"name": "Rest"}, {"name": "Null"}, {"name": "Lean"}]},
    {"name": "FullBody", "default": "Rest", "states": [{"name": "Rest"}, {"name": "Null"}, {"name": "Dance"}]}]})";

// The empty leftArm is the case of interest: its layer is expected in "Null", not left in "Rest".
const char* kLayerFields = R"("baseLayer": "Idle", "underBody": "Walk", "rightArm": "Point", "leftArm": "",
    "upperBody": "Lean", "fullBody": "Dance", "animatorSpeed": 0.5)";

// Lists the current state by layer index, so a name played on the wrong layer shows up as a
// mismatch in two places.
std::vector<std::string> states(const Animator& a) {
    std::vector<std::string> out;
    for (int layer = 0; layer < a.layerCount(); ++layer) out.push_back(a.currentState(layer));
    return out;
}

const std::vector<std::string> kPlayed{"Idle", "Walk", "Point", "Null", "Lean", "Dance"};

}  // namespace

TEST_F(TimedHelpersTest, PlayAnimationPutsEachLayerInItsStateAndAnEmptyNameInNull) {
    // The controller is added before the scene is loaded, because the Animator in that scene
    // refers to it by name.
    auto errors = AnimationSystem::of(t.engine()).controllers().add("Character", nlohmann::json::parse(kCharacter));
    ASSERT_TRUE(errors.empty()) << errors.front().message;
    load(R"(, {"name": "Hero", "active": false, "components": [{"type": "Animator", "controller": "Character"},
              {"type": "PlayAnimation", )" +
         std::string(kLayerFields) + "}]}");
    GameObject& hero = root("Hero");
    Animator& animator = *hero.get<Animator>();
    hero.setActive(true);
    EXPECT_EQ(states(animator), kPlayed);
    EXPECT_FLOAT_EQ(animator.speed(), 0.5f);
    auto& play = *hero.get<game::PlayAnimation>();
    // The list keeps the empty name as it was given; "Null" appears only in the animator's state,
    // so the replacement happens when the layer is played.
    EXPECT_EQ(play.selectedAnims, (std::vector<std::string>{"Idle", "Walk", "Point", "", "Lean", "Dance"}));
    EXPECT_EQ(play.animator.get(), &animator);

    // A second enabling plays the same six again, each on its own layer.
    for (int layer = 0; layer < 6; ++layer) animator.play("Rest", layer);
    // With the layers just put back to "Rest", the states can match again only if this enabling
    // really plays them.
    hero.setActive(false);
    hero.setActive(true);
    EXPECT_EQ(states(animator), kPlayed);
    // Six and not twelve: the names of the second enabling must not be appended to those of the
    // first.
    EXPECT_EQ(play.selectedAnims.size(), 6u);
    EXPECT_TRUE(t.log().messages(LogLevel::Warning).empty());
}

TEST_F(TimedHelpersTest, PlayAnimationUsesTheSceneAnimatorOnlyWhenTheObjectHasNone) {
    auto errors = AnimationSystem::of(t.engine()).controllers().add("Character", nlohmann::json::parse(kCharacter));
    ASSERT_TRUE(errors.empty()) << errors.front().message;
    load(R"(, {"name": "Body", "components": [{"type": "Animator", "controller": "Character"}]},
        {"name": "Rig", "active": false, "components": [{"type": "PlayAnimation", "animator": "Body", )" +
         std::string(kLayerFields) + R"(}]},
        {"name": "Empty", "active": false, "components": [{"type": "PlayAnimation", )" +
         kLayerFields + "}]}");
    // "Rig" has no Animator of its own, so the one named in its animator field, on "Body", has to
    // be played.
    root("Rig").setActive(true);
    EXPECT_EQ(states(*root("Body").get<Animator>()), kPlayed);

    root("Empty").setActive(true);  // no animator anywhere: nothing happens, nothing breaks
    EXPECT_FALSE(root("Empty").get<game::PlayAnimation>()->animator);
    EXPECT_TRUE(t.log().messages(LogLevel::Warning).empty());
}

TEST_F(TimedHelpersTest, TheEndOfTheCountdownAnimationFiresTheEndEvent) {
    auto errors =
        AnimationSystem::of(t.engine())
            .controllers()
            .add("Countdown",
                 nlohmann::json::parse(R"({"clips": {"Count": {"length": 3, "events": [{"time": 3, "op": "AnimEnd"}]}},
            "layers": [{"states": [{"name": "Count", "clip": "Count"}]}]})"));
    ASSERT_TRUE(errors.empty()) << errors.front().message;
    load(R"(, {"name": "Countdown", "components": [{"type": "Animator", "controller": "Countdown"},
              {"type": "_321", "animEndEvent": )" +
         std::string(kProbeEvent) + "}]}");
    // The clip's event sits exactly at its 3 s end, so after 191 frames it must not have fired,
    // and frame 192 must still reach it.
    run(3 - kFrame);
    EXPECT_TRUE(probe->callFrames.empty());
    run(kFrame);
    EXPECT_EQ(probe->callFrames.size(), 1u);
    // Eight seconds in all, past the 6 s mark at which a looping clip would have fired the event
    // again.
    run(5);
    EXPECT_EQ(probe->callFrames.size(), 1u);  // the clip does not loop
}

TEST_F(TimedHelpersTest, DestroyMeAfterRemovesItsObjectCountedFromItsFirstFrame) {
    load(R"(, {"name": "Spark", "active": false, "components": [{"type": "DestroyMeAfter", "DestroyAfter": 2}]})");
    run(5);  // hidden: no first frame yet, so nothing is counted
    root("Spark").setActive(true);
    run(2 - kFrame);
    EXPECT_NO_THROW(root("Spark"));
    // Two frames because the count starts at the object's first frame, not at setActive: the
    // removal may come one frame after the full 2 s from enabling.
    run(2 * kFrame);
    EXPECT_THROW(root("Spark"), std::runtime_error);
}
