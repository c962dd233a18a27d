// The game controller and the tilt stand-in, mapped to the controls the game reads (no window
// needed: the pad's state is given as the window would report it).
#include <gtest/gtest.h>

#include "app/device_input.h"
#include "engine/settings/settings.h"
#include "engine/ui/text.h"
#include "game/common/player_settings.h"
#include "game/flow/settings_panel.h"
#include "packages/crossinput/cross_input.h"
#include "tests/support/test_engine.h"

namespace app {
namespace {

using md::GamepadButton;
using md::GamepadState;
using md::Key;

GamepadState with(std::initializer_list<GamepadButton> held) {
    GamepadState pad;
    pad.connected = true;
    for (GamepadButton b : held) pad.buttons[static_cast<size_t>(b)] = true;
    return pad;
}

TEST(GamepadControls, SticksAndTriggersHoldTheOnScreenControlsAxesAndLetGoAtRest) {
    md::test::TestEngine t;
    GamepadControls controls(t.engine());
    auto& cross = pkg::CrossInput::of(t.engine());
    GamepadState pad = with({});
    pad.leftX = -0.5f;
    pad.rightTrigger = 0.8f;
    pad.leftTrigger = 0.2f;
    controls.apply(pad);
    EXPECT_FLOAT_EQ(cross.axis("Horizontal"), -0.5f);
    EXPECT_FLOAT_EQ(cross.axis("Accelerate"), 0.8f);
    EXPECT_FLOAT_EQ(cross.axis("Brake"), 0.2f);
    EXPECT_FLOAT_EQ(cross.axis("Vertical"), 0.6f);
    EXPECT_FALSE(cross.axisHeld("Spray"));
    pad.rightX = 0.4f;
    pad.rightY = -0.3f;  // pushed up
    pad.buttons[static_cast<size_t>(GamepadButton::RightShoulder)] = true;
    controls.apply(pad);
    EXPECT_FLOAT_EQ(cross.axis("TurretHorizontal"), 0.4f) << "the water cannon";
    EXPECT_FLOAT_EQ(cross.axis("TurretVertical"), 0.3f);
    EXPECT_FLOAT_EQ(cross.axis("LookHorizontal"), 0.4f) << "the chase camera's look round";
    EXPECT_FLOAT_EQ(cross.axis("LookVertical"), 0.3f);
    EXPECT_FLOAT_EQ(cross.axis("Spray"), 1.0f);
    // An on-screen arrow held at the same time adds to the stick, as two arrows would.
    auto arrow = cross.newSource();
    cross.holdAxis("Horizontal", arrow, -1);
    EXPECT_FLOAT_EQ(cross.axis("Horizontal"), -1.0f);
    cross.releaseAxis("Horizontal", arrow);
    // At rest the pad holds nothing: the keyboard reads through again.
    controls.apply(with({}));
    EXPECT_FALSE(cross.axisHeld("Horizontal"));
    EXPECT_FALSE(cross.axisHeld("Accelerate"));
    EXPECT_FALSE(cross.axisHeld("Spray"));
    t.engine().input().queueKey(Key::W, true);
    t.frames(1);
    EXPECT_FLOAT_EQ(cross.axis("Accelerate"), 1.0f);
}

TEST(GamepadControls, AReturnToNeutralLastsOnlyUntilTheNextFrameOfAStickStillHeld) {
    md::test::TestEngine t;
    GamepadControls controls(t.engine());
    auto& cross = pkg::CrossInput::of(t.engine());
    GamepadState pad = with({});
    pad.rightTrigger = 1;
    controls.apply(pad);
    cross.returnToNeutral("Accelerate");
    EXPECT_FALSE(cross.axisHeld("Accelerate"));
    controls.apply(pad);
    EXPECT_FLOAT_EQ(cross.axis("Accelerate"), 1.0f);
}

TEST(GamepadControls, ButtonsAreTheKeysTheGameReads) {
    struct Case {
        GamepadButton button;
        Key key;
    };
    const Case cases[] = {{GamepadButton::A, Key::Space},
                          {GamepadButton::B, Key::LeftShift},
                          {GamepadButton::X, Key::L},
                          {GamepadButton::Y, Key::E},
                          {GamepadButton::RightShoulder, Key::Return},
                          {GamepadButton::Back, Key::Escape},
                          {GamepadButton::DpadLeft, Key::Left},
                          {GamepadButton::DpadUp, Key::Up}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        md::test::TestEngine t;
        GamepadControls controls(t.engine());
        md::Input& input = t.engine().input();
        controls.apply(with({c.button}));
        t.frames(1);
        EXPECT_TRUE(input.keyDown(c.key));
        controls.apply(with({c.button}));  // still held: no second press
        t.frames(1);
        EXPECT_TRUE(input.key(c.key));
        EXPECT_FALSE(input.keyDown(c.key));
        controls.apply(with({}));
        t.frames(1);
        EXPECT_TRUE(input.keyUp(c.key));
    }
}

// A canvas with a pause button and a start panel whose button covers it.
constexpr const char* kPanels = R"({"objects": [
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Btn_Pause", "components": [{"type": "RectTransform", "size": [200, 200]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Counter", "type": "Text", "op": "setText", "arg": "paused"}]}]},
    {"name": "Level_Start", "children": [{"name": "Panel_Anim", "children": [
      {"name": "Start", "components": [{"type": "RectTransform", "size": [300, 300]}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Counter", "type": "Text", "op": "setText", "arg": "started"}]}]}]}]},
    {"name": "Counter", "components": [{"type": "RectTransform"}, {"type": "Text", "raycastTarget": false}]}
  ]}]})";

TEST(GamepadControls, StartClicksTheShownButtonThatGoesOnThroughTheHitTest) {
    md::test::TestEngine t;
    t.load(kPanels);
    GamepadControls controls(t.engine());
    auto text = [&] { return t.engine().find("HUD/Counter")->get<md::Text>()->text; };
    auto pressStart = [&] {
        controls.apply(with({GamepadButton::Start}));
        t.frames(1);
        controls.apply(with({}));
        t.frames(1);
    };
    pressStart();
    EXPECT_EQ(text(), "started");  // the start panel first; the pause button under it is not reached
    t.engine().find("HUD/Level_Start")->setActive(false);
    pressStart();
    EXPECT_EQ(text(), "paused");
    // Held, Start clicks once.
    t.engine().find("HUD/Counter")->get<md::Text>()->setText("");
    controls.apply(with({GamepadButton::Start}));
    t.frames(1);
    controls.apply(with({GamepadButton::Start}));
    t.frames(1);
    controls.apply(with({GamepadButton::Start}));
    t.frames(1);
    EXPECT_EQ(text(), "paused");
}

// A level's HUD, whose settings panel binds the controller's buttons.
constexpr const char* kHudLevel = R"({"objects": [
  {"template": "HUD"},
  {"name": "Level", "components": [{"type": "GameManager", "_threeStars": 60, "_twoStars": 90}]}
]})";

TEST(GamepadControls, AButtonIsReboundOnTheSettingsPanelByPressingItNoneUnbindsAndResetRestores) {
    md::test::TestEngine t({}, MD_SOURCE_CONTENT);
    t.load(kHudLevel, "Level-1", 1);
    t.frames(1);
    GamepadControls controls(t.engine());
    auto& cross = pkg::CrossInput::of(t.engine());
    auto* panel = t.engine().findObjectOfType<game::SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    // What the axis reads while the button is held, once it is let go again.
    auto axisWith = [&](GamepadButton b, const char* axis) {
        controls.apply(with({b}));
        t.frames(1);
        float v = cross.axis(axis);
        controls.apply(with({}));
        t.frames(1);
        return v;
    };
    auto press = [&](GamepadButton b) {
        controls.apply(with({b}));
        t.frames(1);
        controls.apply(with({}));
        t.frames(1);
    };
    // The defaults: X fires, A is the hand-brake, the shoulder is no driving button.
    EXPECT_EQ(axisWith(GamepadButton::X, "Fire"), 1);
    EXPECT_EQ(axisWith(GamepadButton::A, "Jump"), 1);
    EXPECT_EQ(axisWith(GamepadButton::LeftShoulder, "Accelerate"), 0);

    panel->open();
    panel->toggleDevice();
    EXPECT_EQ(panel->deviceValue->text, "GAMEPAD");
    EXPECT_EQ(panel->keyValues[5]->text, "X");
    panel->rebind("Fire");
    EXPECT_EQ(panel->keyValues[5]->text, "press a button");
    press(GamepadButton::LeftShoulder);
    EXPECT_EQ(panel->listening(), "");
    EXPECT_EQ(t.engine().settings().getString("Pad.Fire"), "LeftShoulder");
    EXPECT_EQ(panel->keyValues[5]->text, "LB");
    EXPECT_EQ(axisWith(GamepadButton::LeftShoulder, "Fire"), 1);
    EXPECT_EQ(axisWith(GamepadButton::X, "Fire"), 0);
    EXPECT_EQ(axisWith(GamepadButton::A, "Jump"), 1) << "the others keep theirs";

    panel->rebind("Accelerate");  // Back keeps the binding it had (none)
    press(GamepadButton::Back);
    EXPECT_FALSE(game::boundButton(t.engine().settings(), "Accelerate"));
    panel->rebind("Accelerate");  // a button for a pedal holds its axes as the trigger would
    press(GamepadButton::X);
    EXPECT_EQ(axisWith(GamepadButton::X, "Accelerate"), 1);
    EXPECT_EQ(axisWith(GamepadButton::X, "Vertical"), 1);

    panel->unbind("Handbrake");
    EXPECT_EQ(panel->keyValues[4]->text, "NONE");
    EXPECT_EQ(axisWith(GamepadButton::A, "Jump"), 0);
    t.engine().input().queueKey(Key::Space, true);  // the keyboard's binding is its own
    t.frames(1);
    EXPECT_EQ(t.engine().input().axis("Jump"), 1);
    t.engine().input().queueKey(Key::Space, false);
    t.frames(1);

    panel->resetKeys();  // the gamepad column: its buttons only
    EXPECT_FALSE(t.engine().settings().hasKey("Pad.Fire"));
    EXPECT_EQ(axisWith(GamepadButton::X, "Fire"), 1);
    EXPECT_EQ(axisWith(GamepadButton::X, "Accelerate"), 0);
    EXPECT_EQ(axisWith(GamepadButton::A, "Jump"), 1);
    EXPECT_EQ(axisWith(GamepadButton::LeftShoulder, "Fire"), 0);
    // The menus' buttons are not the player's to bind away: B is still back, the d-pad the arrows.
    controls.apply(with({GamepadButton::B, GamepadButton::DpadUp}));
    t.frames(1);
    EXPECT_TRUE(t.engine().input().keyDown(Key::Backspace));
    EXPECT_TRUE(t.engine().input().keyDown(Key::Up));
}

TEST(TiltStandIn, LeansWithTheSteeringKeysAndLeavesATimelinesTiltAloneAtRest) {
    md::test::TestEngine t;
    md::Input& input = t.engine().input();
    TiltStandIn tilt;
    input.setAcceleration({0.2f, 0, -0.9f});  // what a timeline's "tilt" set
    tilt.apply(input, with({}), 0.1f);
    EXPECT_FLOAT_EQ(input.acceleration().x, 0.2f);
    input.queueKey(Key::D, true);
    t.frames(1);
    tilt.apply(input, with({}), 0.1f);
    EXPECT_NEAR(input.acceleration().x, TiltStandIn::kLeanRate * 0.1f, 1e-5f);
    for (int i = 0; i < 10; ++i) tilt.apply(input, with({}), 0.1f);
    EXPECT_FLOAT_EQ(input.acceleration().x, TiltStandIn::kFullLean);
    EXPECT_NEAR(input.acceleration().sqrLength(), 1.0f, 1e-5f);
    input.queueKey(Key::D, false);
    t.frames(1);
    GamepadState pad = with({});
    pad.leftX = -0.5f;  // the stick leans by how far it is pushed
    for (int i = 0; i < 10; ++i) tilt.apply(input, pad, 0.1f);
    EXPECT_FLOAT_EQ(input.acceleration().x, -0.5f * TiltStandIn::kFullLean);
    for (int i = 0; i < 10; ++i) tilt.apply(input, with({}), 0.1f);
    EXPECT_FLOAT_EQ(input.acceleration().x, 0.0f);
}

TEST(DeadZone, ReadsZeroInsideAndStretchesTheRestToTheFullRange) {
    EXPECT_EQ(md::withoutDeadZone(0.1f, 0.15f), 0.0f);
    EXPECT_EQ(md::withoutDeadZone(-0.15f, 0.15f), 0.0f);
    EXPECT_FLOAT_EQ(md::withoutDeadZone(1.0f, 0.15f), 1.0f);
    EXPECT_FLOAT_EQ(md::withoutDeadZone(-1.0f, 0.15f), -1.0f);
    EXPECT_NEAR(md::withoutDeadZone(0.575f, 0.15f), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace app
