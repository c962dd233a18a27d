// The settings panel: each setting stored, in effect at once and kept for the next run, and the
// keyboard bindings rebound by a key press, unbound with NONE and reset.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/graphics/render_settings.h"
#include "engine/log/log.h"
#include "engine/scene/content_library.h"
#include "engine/settings/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/common/player_settings.h"
#include "game/flow/settings_panel.h"
#include "game/level/ui_controller.h"
#include "packages/vehicle/chase_camera.h"
#include "tests/support/folder_test.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

// The shipped HUD (with its settings panel) and a chase camera.
const char* kLevel = R"({"objects": [
  {"template": "HUD"},
  {"name": "Level", "components": [{"type": "GameManager", "_threeStars": 60, "_twoStars": 90}]},
  {"name": "Camera", "components": [{"type": "ChaseCamera"}]}
]})";

// Two runs of the game are two engines over the one database in the folder: a test lets the first
// engine go out of scope before it makes the second. What the second run sees can then have come
// only through the stored settings.
class SettingsPanelTest : public md::test::FolderTest {
protected:
    // An engine on the settings database of `dir`, as one run of the game.
    std::unique_ptr<test::TestEngine> run() {
        // The empty registration function is spelled out with its type because make_unique
        // forwards its arguments and cannot deduce one from plain braces.
        auto t = std::make_unique<test::TestEngine>(std::function<void(Registry&)>{}, MD_SOURCE_CONTENT,
                                                    Settings::open(dir, log));
        t->load(kLevel, "Level-1", 1);
        t->frames(1);
        return t;
    }
    // Looked up anew in the engine it is given, so a test cannot go on using the first run's
    // panel. It throws because ASSERT_ macros work only in functions that return void; the
    // framework reports the exception as a failed test.
    static game::SettingsPanel& panel(test::TestEngine& t) {
        auto* p = t->findObjectOfType<game::SettingsPanel>();
        if (!p) throw std::runtime_error("no settings panel");
        return *p;
    }

    Log log;
};

}  // namespace

TEST_F(SettingsPanelTest, EachSettingIsStoredInEffectAtOnceAndKeptForTheNextRun) {
    {
        auto t = run();
        game::SettingsPanel& p = panel(*t);
        p.open();
        EXPECT_TRUE(p.Panel->activeInHierarchy());
        p.changeControls(1);  // buttons -> wheel, on the HUD at once
        EXPECT_TRUE(game::UIController::UC->steeringWheel->activeInHierarchy());
        // Fifteen presses are more than the range holds, so the text below reads "2.0" and the
        // next run reads back exactly 2.
        for (int i = 0; i < 15; ++i) p.changeSensitivity(1);  // held at its top
        p.changeDeadZone(1);
        p.changeDeadZone(1);
        (*t)->input().setAcceleration({0.25f, 0, -0.97f});
        // The reading has to be set before this call: its x of 0.25 becomes the neutral tilt,
        // shown as "upright at 0.25 g" and read back as tiltNeutral in the next run.
        p.calibrateTilt();
        p.changeGraphics(1);  // high wraps round to low
        EXPECT_FLOAT_EQ((*t)->quality().particleDensity, 0.3f);
        EXPECT_FLOAT_EQ((*t)->quality().resolutionScale, 0.5f);
        // Read from the live render settings and not from the stored preset, so this shows that
        // the change reached the loaded scene.
        EXPECT_FLOAT_EQ(RenderSettings::current(t->engine()).fogEnd, 150);
        p.toggleReducedMotion();
        EXPECT_TRUE((*t)->findObjectOfType<pkg::ChaseCamera>()->calm);
        p.changeUiScale(1);
        p.changeUiScale(1);
        EXPECT_FLOAT_EQ(UiSystem::of(t->engine())->scale(), 1.2f);
        EXPECT_EQ(p.uiScaleValue->text, "120 %");
        EXPECT_EQ(p.sensitivityValue->text, "2.0");
        EXPECT_EQ(p.deadZoneValue->text, "0.10");
        EXPECT_EQ(p.tiltValue->text, "upright at 0.25 g");
    }
    // The next run reads them back and puts them in effect when its level starts.
    auto t = run();
    // Up to the next open() the panel of this run stays untouched: the HUD, quality, camera and UI
    // scale have to come from the stored values alone.
    const Settings& s = (*t)->settings();
    EXPECT_EQ(s.getString("ControlScheme"), "wheel");
    game::SteeringFeel feel = game::SteeringFeel::read(s);
    EXPECT_FLOAT_EQ(feel.sensitivity, 2);
    EXPECT_FLOAT_EQ(feel.deadZone, 0.1f);
    EXPECT_FLOAT_EQ(feel.tiltNeutral, 0.25f);
    EXPECT_EQ(s.getString("GraphicsPreset"), "low");
    EXPECT_EQ(s.getInt("ReducedMotion"), 1);
    EXPECT_TRUE(game::UIController::UC->steeringWheel->activeInHierarchy());
    EXPECT_FLOAT_EQ((*t)->quality().fogDistance, 0.5f);
    EXPECT_TRUE((*t)->findObjectOfType<pkg::ChaseCamera>()->calm);
    EXPECT_FLOAT_EQ(UiSystem::of(t->engine())->scale(), 1.2f);
    panel(*t).open();
    EXPECT_EQ(panel(*t).graphicsValue->text, "LOW");
    EXPECT_EQ(panel(*t).motionValue->text, "ON");
}

TEST_F(SettingsPanelTest, TheSoundRowsChangeTheirKeysAreHeardAtOnceAndKeptForTheNextRun) {
    {
        auto t = run();
        AudioSystem* audio = AudioSystem::install(t->engine(), AudioOutput::Memory);
        // An ASSERT, because the pointer is dereferenced further down.
        ASSERT_NE(audio, nullptr);
        game::SettingsPanel& p = panel(*t);
        p.open();
        EXPECT_EQ(p.masterVolumeValue->text, "100 %");
        // The row names the state of the sound, not of the mute: "ON" is audible and "MUTED" is
        // silent.
        EXPECT_EQ(p.muteValue->text, "ON");
        // A press at the top must not be saved up. If it counted as 110 %, the three steps down
        // would end at 80 % and not at the expected 70 %.
        p.changeMasterVolume(1);  // held at 100 %
        for (int i = 0; i < 3; ++i) p.changeMasterVolume(-1);
        for (int i = 0; i < 12; ++i) p.changeMusicVolume(-1);  // held at 0
        // One step down leaves 90 %. The channel's volume is the master's times its own, 0.7 * 0.9
        // = 0.63, which the mix has to report below.
        p.changeEffectsVolume(-1);
        EXPECT_EQ(p.masterVolumeValue->text, "70 %");
        EXPECT_EQ(p.musicVolumeValue->text, "0 %");
        EXPECT_EQ(p.effectsVolumeValue->text, "90 %");
        // The mix uses them from the next frame on.
        EXPECT_NEAR(audio->channelVolume(AudioChannel::Effects), 0.63f, 1e-5);
        EXPECT_FLOAT_EQ(audio->channelVolume(AudioChannel::Music), 0);
        // Muting silences the channels but leaves the volumes stored: the next run finds
        // SoundMuted at 1 beside a master volume that is still 0.7.
        p.toggleMute();
        EXPECT_EQ(p.muteValue->text, "MUTED");
        EXPECT_TRUE(audio->muted());
        EXPECT_FLOAT_EQ(audio->channelVolume(AudioChannel::Effects), 0);
    }
    // No audio system is installed by the test this time, so this half is about the stored keys
    // and the panel's texts.
    auto t = run();
    const Settings& s = (*t)->settings();
    EXPECT_FLOAT_EQ(s.getFloat("MasterVolume"), 0.7f);
    EXPECT_FLOAT_EQ(s.getFloat("MusicVolume"), 0);
    EXPECT_FLOAT_EQ(s.getFloat("EffectsVolume"), 0.9f);
    EXPECT_EQ(s.getInt("SoundMuted"), 1);
    game::SettingsPanel& p = panel(*t);
    p.open();
    EXPECT_EQ(p.effectsVolumeValue->text, "90 %");
    p.toggleMute();  // unmutes, as M would
    EXPECT_EQ((*t)->settings().getInt("SoundMuted"), 0);
    EXPECT_EQ(p.muteValue->text, "ON");
}

TEST_F(SettingsPanelTest, TheClayLookRowSwitchesTheStoredChoiceAndShowsItAsStored) {
    // Through the row's own button, so the template's wiring is tested with it. A camera's
    // ClayLookSwitch follows the stored value every frame (tests/game/controls/screen_effects_test.cpp).
    {
        auto t = run();
        game::SettingsPanel& p = panel(*t);
        p.open();
        EXPECT_EQ(p.clayValue->text, "OFF");
        Button& row = *t->object("Content/Clay").get<Button>();
        // Fires the calls wired to the button in the template, as a click would, where
        // p.toggle-style calls would pass even with the wiring gone.
        row.onClick.fire();
        EXPECT_EQ((*t)->settings().getInt("ClayLook"), 1);
        EXPECT_EQ(p.clayValue->text, "ON");
        row.onClick.fire();
        EXPECT_EQ((*t)->settings().getInt("ClayLook"), 0);
        EXPECT_EQ(p.clayValue->text, "OFF");
        // A value the game does not know counts as off, and the row turns it on.
        (*t)->settings().setInt("ClayLook", 7);
        // The 7 was written past the panel, so it is opened again to read the stored value.
        p.open();
        EXPECT_EQ(p.clayValue->text, "OFF");
        // The row switches from what it shows: 7 reads as off, so the press stores 1 and not 0.
        row.onClick.fire();
        EXPECT_EQ((*t)->settings().getInt("ClayLook"), 1);
    }
    auto t = run();
    game::SettingsPanel& p = panel(*t);
    p.open();
    EXPECT_EQ(p.clayValue->text, "ON");
}

TEST_F(SettingsPanelTest, TheWheelAndTiltSteerPastTheDeadZoneWithTheSensitivity) {
    struct Case {
        float sensitivity, deadZone, in, out;
    };
    // The expected values are (|in| - deadZone) / (1 - deadZone) * sensitivity, held at 1, with
    // the sign of the input. For -0.6 past a dead zone of 0.2 that is 0.4 / 0.8 = 0.5, so -0.5;
    // -0.8 at sensitivity 2 would be -1.6 and is held at -1. Full input still gives full steering.
    for (Case c : {Case{1, 0, 0.4f, 0.4f}, Case{1, 0.2f, 0.1f, 0}, Case{1, 0.2f, -0.6f, -0.5f}, Case{1, 0.2f, 1, 1},
                   Case{2, 0, 0.3f, 0.6f}, Case{2, 0, -0.8f, -1}}) {
        game::SteeringFeel f{c.sensitivity, c.deadZone, 0};
        EXPECT_NEAR(f.shape(c.in), c.out, 1e-6) << c.sensitivity << " " << c.deadZone << " " << c.in;
    }
}

TEST_F(SettingsPanelTest, AKeyIsReboundByPressingItNoneUnbindsAndResetRestores) {
    auto t = run();
    game::SettingsPanel& p = panel(*t);
    p.open();
    Input& in = (*t)->input();
    // Holds the key for one frame, reads the axis, and releases it with a frame of its own, so
    // that the key cannot leak into the next reading.
    auto axisWith = [&](Key k, const char* axis) {
        in.queueKey(k, true);
        t->frames(1);
        float v = in.axis(axis);
        in.queueKey(k, false);
        t->frames(1);
        return v;
    };

    p.rebind("SteerLeft");
    EXPECT_EQ(p.keyValues[2]->text, "press a key");
    in.queueKey(Key::J, true);
    t->frames(1);
    // J must be up again before the checks, or the readings for other keys on this axis would
    // include it.
    in.queueKey(Key::J, false);
    t->frames(1);
    EXPECT_EQ((*t)->settings().getString("Key.SteerLeft"), "J");
    EXPECT_EQ(p.keyValues[2]->text, "J");
    EXPECT_EQ(axisWith(Key::J, "Horizontal"), -1);
    // A was the key for this action until now, as the reset at the end shows, so rebinding
    // replaces the old key and does not add a second one.
    EXPECT_EQ(axisWith(Key::A, "Horizontal"), 0);
    EXPECT_EQ(axisWith(Key::Left, "Horizontal"), -1);  // the arrows stay

    p.rebind("Fire");  // Escape keeps the binding it had
    in.queueKey(Key::Escape, true);
    t->frames(1);
    in.queueKey(Key::Escape, false);
    t->frames(1);
    EXPECT_EQ(game::boundKey((*t)->settings(), "Fire"), Key::L);
    // An empty name means the panel has stopped waiting for a key, so a later press is not taken
    // as a binding.
    EXPECT_EQ(p.listening(), "");

    p.unbind("Brake");
    EXPECT_EQ(p.keyValues[1]->text, "NONE");
    // Unbinding takes away the letter key alone; the down arrow on the same axis still brakes.
    EXPECT_EQ(axisWith(Key::S, "Brake"), 0);
    EXPECT_EQ(axisWith(Key::Down, "Brake"), 1);

    p.resetKeys();
    EXPECT_EQ(axisWith(Key::A, "Horizontal"), -1);
    EXPECT_EQ(axisWith(Key::S, "Brake"), 1);
    // Reset removes the stored key and does not write the default into it, so the binding falls
    // back to the game's own.
    EXPECT_FALSE((*t)->settings().hasKey("Key.SteerLeft"));
}
