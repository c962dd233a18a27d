/*
 * Lets the player change the stored settings, which live in the settings store and not in the
 * panel. An operation that changes a setting reads the stored value, works out the next one,
 * writes it back and ends in changed(), which applies the settings and rewrites the texts from the
 * store. Rebinding takes several frames: rebind() puts the action's name in listening_, update()
 * watches for a press, and bound() ends the wait. gamepad_ decides which bindings column the
 * texts, rebind, unbind and reset work on.
 */
#include "game/flow/settings_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio_system.h"
#include "engine/settings/settings.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/common/player_settings.h"
#include "game/level/control_layout.h"
#include "game/level/ui_controller.h"

namespace game {
namespace {

// changeSensitivity rounds with a factor of 10, the reciprocal of this step, so the two must
// change together.
constexpr float kSensitivityStep = 0.1f;
// changeDeadZone rounds with a factor of 20 (1 / 0.05), so the two must change together.
constexpr float kDeadZoneStep = 0.05f;

// Fixed-point text: 0.15 with 2 decimals gives "0.15". snprintf cuts a result longer than 31
// characters instead of writing past the buffer.
std::string fixed(float v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
    return text;
}

std::string upper(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter keeps bytes above 127 from reaching toupper as negative numbers,
    // which it does not accept.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// An unset handle is skipped, so a scene may leave out a text of the panel.
void setText(const md::Handle<md::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

// A controller button as the panel shows it ("A", "LB", "D-PAD UP").
std::string buttonLabel(std::optional<md::GamepadButton> button) {
    if (!button) return "NONE";
    switch (*button) {
        case md::GamepadButton::LeftShoulder: return "LB";
        case md::GamepadButton::RightShoulder: return "RB";
        case md::GamepadButton::DpadUp: return "D-PAD UP";
        case md::GamepadButton::DpadDown: return "D-PAD DOWN";
        case md::GamepadButton::DpadLeft: return "D-PAD LEFT";
        case md::GamepadButton::DpadRight: return "D-PAD RIGHT";
        // Only the names that need a shorter or spaced form are listed above; the other buttons
        // show the engine's name in capitals.
        default: return upper(md::gamepadButtonName(*button));
    }
}

// A volume setting as the sound hears it: 0..1, 1 while unset or unreadable.
float storedVolume(const md::Settings& s, const char* key) {
    const float v = s.getFloat(key, 1);
    // The finite test has to come first: clamp compares, each comparison with NaN is false, and so
    // NaN would pass through it.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

// A step along a row of choices, wrapping round at either end.
int stepped(int current, int step, int count) { return ((current + step) % count + count) % count; }

}  // namespace

void SettingsPanel::awake() {
    applyPlayerSettings(engine());
    keepReferenceSize();
}

void SettingsPanel::keepReferenceSize() {
    // The rows fill the screen at the reference size, so they stay whole at any UI scale: they
    // undo the scale (a player who set too large a scale can still set it back).
    if (auto* ui = md::UiSystem::of(engine()); ui && content) {
        // The inverse cancels the scale: at a UI scale of 1.25 the rows get 0.8, and 1.25 * 0.8 =
        // 1.
        const float s = 1 / ui->scale();
        content->transform().setLocalScale({s, s, 1});
    }
}

// The texts are rewritten before the panel is shown, since the settings may have changed elsewhere
// while it was closed.
void SettingsPanel::open() {
    listening_.clear();
    refresh();
    if (Panel) Panel->setActive(true);
}

// A rebind still waiting must end here: takesPresses() looks at listening_ and not at the panel,
// so it would stay true behind a closed panel.
void SettingsPanel::close() {
    listening_.clear();
    if (Panel) Panel->setActive(false);
}

// The last step of each operation that writes a setting. The settings are applied before
// keepReferenceSize reads the UI system's scale, and the texts come last, from what is now stored.
void SettingsPanel::changed() {
    applyPlayerSettings(engine());
    keepReferenceSize();
    refresh();
}

void SettingsPanel::changeControls(int step) {
    const ControlScheme order[] = {ControlScheme::Buttons, ControlScheme::Wheel, ControlScheme::Tilt};
    // With no stored choice the row starts from Buttons, the same fallback that refresh() shows.
    ControlScheme now = storedControlScheme(settings()).value_or(ControlScheme::Buttons);
    int at = static_cast<int>(std::find(std::begin(order), std::end(order), now) - std::begin(order));
    // Stepping back from Buttons (0) gives ((0 - 1) % 3 + 3) % 3 = 2, which is Tilt. The added
    // count is needed because % keeps the sign of a negative number.
    ControlScheme next = order[stepped(at, step, 3)];
    // The player's own choice is stored even in a level with a fixed layout; there
    // applyControlScheme shows the fixed one while this row shows the choice.
    storeControlScheme(settings(), next);
    // In a level the HUD changes with it.
    if (UIController::UC) applyControlScheme(*UIController::UC, next);
    changed();
}

void SettingsPanel::changeSensitivity(int step) {
    SteeringFeel f = SteeringFeel::read(settings());
    // Rounding to tenths stops float errors from adding up over many presses, and brings a value
    // between two steps back onto one: 1.04 and one step up give 1.14, stored as 1.1 if the limits
    // allow it.
    float v = std::clamp(std::round((f.sensitivity + static_cast<float>(step) * kSensitivityStep) * 10) / 10,
                         SteeringFeel::kMinSensitivity, SteeringFeel::kMaxSensitivity);
    settings().setFloat(player_keys::kSteerSensitivity, v);
    changed();
}

void SettingsPanel::changeDeadZone(int step) {
    SteeringFeel f = SteeringFeel::read(settings());
    // Rounding to twentieths keeps the value on multiples of 0.05: 0.12 and one step up give 0.17,
    // times 20 is 3.4, rounded 3, so 0.15.
    float v = std::clamp(std::round((f.deadZone + static_cast<float>(step) * kDeadZoneStep) * 20) / 20, 0.0f,
                         SteeringFeel::kMaxDeadZone);
    settings().setFloat(player_keys::kSteerDeadZone, v);
    changed();
}

void SettingsPanel::calibrateTilt() {
    // The way the player holds the device now steers straight.
    settings().setFloat(player_keys::kTiltNeutral, std::clamp(input().acceleration().x, -1.0f, 1.0f));
    changed();
}

void SettingsPanel::changeGraphics(int step) {
    int now = static_cast<int>(storedGraphicsPreset(settings()));
    // The step works on the enum's number, so GraphicsPreset's values must run 0, 1, 2; a fourth
    // preset needs the count changed here.
    auto next = static_cast<GraphicsPreset>(stepped(now, step, 3));
    // The preset is stored by name, unlike the number used for stepping.
    settings().setString(player_keys::kGraphicsPreset, graphicsPresetName(next));
    changed();
}

void SettingsPanel::toggleReducedMotion() {
    // The present state is read through the same helper that refresh() uses, so the press always
    // flips what the row shows.
    settings().setInt(player_keys::kReducedMotion, reducedMotion(settings()) ? 0 : 1);
    changed();
}

void SettingsPanel::toggleClayLook() {
    // A camera's ClayLookSwitch reads the setting every frame, so the look changes at once.
    settings().setInt(player_keys::kClayLook, clayLook(settings()) ? 0 : 1);
    changed();
}

void SettingsPanel::changeUiScale(int step) {
    // The sum is rounded to tenths before the limits are applied. changed() then resizes the rows
    // against the new scale, so the buttons just pressed keep their size.
    float v = std::clamp(std::round((storedUiScale(settings()) + static_cast<float>(step) * 0.1f) * 10) / 10,
                         kMinUiScale, kMaxUiScale);
    settings().setFloat(player_keys::kUiScale, v);
    changed();
}

// Rounds before it steps: a stored 0.37 counts as 4 tenths, so one step up gives 0.5 and one down
// 0.3. An unset volume counts as 1, so its first step down gives 0.9.
void SettingsPanel::changeVolume(const char* key, int step) {
    // Whole tens of per cent, so repeated steps land on 0 and 100 exactly.
    const float tenths =
        std::clamp(std::round(storedVolume(settings(), key) * 10) + static_cast<float>(step), 0.0f, 10.0f);
    settings().setFloat(key, tenths / 10);
    changed();
}

void SettingsPanel::changeMasterVolume(int step) { changeVolume(md::sound_settings::kMasterVolume, step); }
void SettingsPanel::changeMusicVolume(int step) { changeVolume(md::sound_settings::kMusicVolume, step); }
void SettingsPanel::changeEffectsVolume(int step) { changeVolume(md::sound_settings::kEffectsVolume, step); }

void SettingsPanel::toggleMute() {
    // The same setting the M key flips.
    md::Settings& s = settings();
    // Any stored number but 0 counts as muted, and the toggle writes only 0 or 1.
    s.setInt(md::sound_settings::kMuted, s.getInt(md::sound_settings::kMuted, 0) != 0 ? 0 : 1);
    changed();
}

// Action names arrive as plain text from the operations' callers, so a misspelt one is logged and
// refused before it can reach the stored bindings.
bool SettingsPanel::knownAction(const std::string& action) {
    for (const KeyAction& a : kKeyActions)
        if (a.name == action) return true;
    log().warning("SettingsPanel: no driving action \"" + action + "\"");
    return false;
}

// Only starts the wait; nothing is stored until a press arrives. A second call moves the wait to
// the new action, while an unknown name leaves an earlier wait as it was.
void SettingsPanel::rebind(std::string action) {
    if (!knownAction(action)) return;
    listening_ = std::move(action);
    refresh();
}

void SettingsPanel::unbind(const std::string& action) {
    if (!knownAction(action)) return;
    // Ends a pending rebind too, even one for another action.
    listening_.clear();
    if (gamepad_) bindButton(settings(), action, std::nullopt);
    else bindKey(settings(), action, md::Key::None);
    changed();
}

// Restores only the column shown; the other device's bindings stay as they are.
void SettingsPanel::resetKeys() {
    listening_.clear();
    if (gamepad_) resetButtonBindings(settings());
    else resetKeyBindings(settings());
    changed();
}

void SettingsPanel::toggleDevice() {
    // A wait begun for a key would otherwise go on as a wait for a button, as update() picks the
    // device by gamepad_.
    listening_.clear();
    gamepad_ = !gamepad_;
    // The column shown is not a stored setting, so the texts are rewritten without applying
    // anything.
    refresh();
}

// The frame number covers the rest of the frame in which bound() cleared listening_: a key taken
// in frame 120 gives true through frame 120 and false from 121. Before the first binding the empty
// optional equals no frame number.
bool SettingsPanel::takesPresses() const { return !listening_.empty() || boundInFrame_ == time().frameCount(); }

void SettingsPanel::bound() {
    listening_.clear();
    boundInFrame_ = time().frameCount();
    changed();
}

// If several keys go down in one frame, the one with the lowest enum value wins. Escape is not
// tested here: update() must deal with it first, or it would be bound like any other key.
void SettingsPanel::listenForKey() {
    // Escape keeps the binding as it was; any other key that goes down becomes the new one.
    for (int k = 1; k < static_cast<int>(md::Key::Count); ++k) {
        auto key = static_cast<md::Key>(k);
        if (!input().keyDown(key)) continue;
        bindKey(settings(), listening_, key);
        return bound();
    }
}

void SettingsPanel::listenForButton() {
    // Back (as Escape) keeps the binding; Start stays the button that presses the panels' buttons.
    using B = md::GamepadButton;
    if (input().gamepadButtonDown(B::Back)) {
        listening_.clear();
        return refresh();
    }
    for (size_t i = 0; i < md::kGamepadButtons; ++i) {
        auto button = static_cast<B>(i);
        // Start is passed over without ending the wait, so another button can still be pressed for
        // the action.
        if (button == B::Back || button == B::Start || !input().gamepadButtonDown(button)) continue;
        bindButton(settings(), listening_, button);
        return bound();
    }
}

void SettingsPanel::update() {
    // While the panel is hidden presses are not taken, though a waiting action stays waiting.
    if (listening_.empty() || !Panel || !Panel->activeInHierarchy()) return;
    // Tested before the device is chosen, so Escape on the keyboard also ends a wait for a
    // controller button.
    if (input().keyDown(md::Key::Escape)) {
        listening_.clear();
        return refresh();
    }
    if (gamepad_) listenForButton();
    else listenForKey();
}

// Rewrites each text from the store, so it can be called at any time and in any state of the
// panel.
void SettingsPanel::refresh() {
    const md::Settings& s = settings();
    setText(controlsValue, upper(controlSchemeName(storedControlScheme(s).value_or(ControlScheme::Buttons))));
    SteeringFeel f = SteeringFeel::read(s);
    setText(sensitivityValue, fixed(f.sensitivity, 1));
    setText(deadZoneValue, fixed(f.deadZone, 2));
    setText(tiltValue, "upright at " + fixed(f.tiltNeutral, 2) + " g");
    setText(graphicsValue, upper(graphicsPresetName(storedGraphicsPreset(s))));
    setText(motionValue, reducedMotion(s) ? "ON" : "OFF");
    setText(clayValue, clayLook(s) ? "ON" : "OFF");
    // lround, because a plain cast would drop the fraction and show a product just under 110 as
    // 109.
    setText(uiScaleValue, std::to_string(static_cast<int>(std::lround(storedUiScale(s) * 100))) + " %");
    auto percent = [&](const char* key) {
        return std::to_string(static_cast<int>(std::lround(storedVolume(s, key) * 100))) + " %";
    };
    setText(masterVolumeValue, percent(md::sound_settings::kMasterVolume));
    setText(musicVolumeValue, percent(md::sound_settings::kMusicVolume));
    setText(effectsVolumeValue, percent(md::sound_settings::kEffectsVolume));
    setText(muteValue, s.getInt(md::sound_settings::kMuted, 0) != 0 ? "MUTED" : "ON");
    // Stops at the shorter of the two lists, so a scene may have fewer rows than there are
    // actions. Row i belongs to action i, so the scene's order must match kKeyActions.
    for (size_t i = 0; i < keyValues.size() && i < kKeyActions.size(); ++i) {
        const char* action = kKeyActions[i].name;
        std::string shown = gamepad_ ? buttonLabel(boundButton(s, action)) : upper(md::keyName(boundKey(s, action)));
        // The waiting row shows the request in place of its binding; the next refresh after the
        // wait puts the binding back.
        if (listening_ == action) shown = gamepad_ ? "press a button" : "press a key";
        setText(keyValues[i], shown);
    }
    setText(deviceValue, gamepad_ ? "GAMEPAD" : "KEYS");
    setText(resetLabel, gamepad_ ? "RESET BUTTONS" : "RESET KEYS");
    std::string ask = gamepad_
                          ? "Press the controller button for " + listening_ + " (Back or Escape keeps the one it has)"
                          : "Press the key for " + listening_ + " (Escape keeps the one it has)";
    // Outside a wait the prompt is emptied, and the sentence built above, which has no action name
    // then, is not shown.
    setText(prompt, listening_.empty() ? "" : ask);
}

// These names are how the scene reaches the texts and operations, so renaming one also means
// changing the scenes that use it. changeVolume is left out because it takes a settings key; the
// three volume operations supply it.
void SettingsPanel::reflect(md::Reflector<SettingsPanel>& r) {
    r.field<&SettingsPanel::Panel>("Panel")
        .field<&SettingsPanel::content>("content")
        .field<&SettingsPanel::controlsValue>("controlsValue")
        .field<&SettingsPanel::sensitivityValue>("sensitivityValue")
        .field<&SettingsPanel::deadZoneValue>("deadZoneValue")
        .field<&SettingsPanel::tiltValue>("tiltValue")
        .field<&SettingsPanel::graphicsValue>("graphicsValue")
        .field<&SettingsPanel::motionValue>("motionValue")
        .field<&SettingsPanel::clayValue>("clayValue")
        .field<&SettingsPanel::uiScaleValue>("uiScaleValue")
        .field<&SettingsPanel::masterVolumeValue>("masterVolumeValue")
        .field<&SettingsPanel::musicVolumeValue>("musicVolumeValue")
        .field<&SettingsPanel::effectsVolumeValue>("effectsVolumeValue")
        .field<&SettingsPanel::muteValue>("muteValue")
        .field<&SettingsPanel::prompt>("prompt")
        .field<&SettingsPanel::deviceValue>("deviceValue")
        .field<&SettingsPanel::resetLabel>("resetLabel")
        .field<&SettingsPanel::keyValues>("keyValues")
        .op<&SettingsPanel::open>("open")
        .op<&SettingsPanel::close>("close")
        .op<&SettingsPanel::changeControls>("changeControls")
        .op<&SettingsPanel::changeSensitivity>("changeSensitivity")
        .op<&SettingsPanel::changeDeadZone>("changeDeadZone")
        .op<&SettingsPanel::calibrateTilt>("calibrateTilt")
        .op<&SettingsPanel::changeGraphics>("changeGraphics")
        .op<&SettingsPanel::toggleReducedMotion>("toggleReducedMotion")
        .op<&SettingsPanel::toggleClayLook>("toggleClayLook")
        .op<&SettingsPanel::changeUiScale>("changeUiScale")
        .op<&SettingsPanel::changeMasterVolume>("changeMasterVolume")
        .op<&SettingsPanel::changeMusicVolume>("changeMusicVolume")
        .op<&SettingsPanel::changeEffectsVolume>("changeEffectsVolume")
        .op<&SettingsPanel::toggleMute>("toggleMute")
        .op<&SettingsPanel::rebind>("rebind")
        .op<&SettingsPanel::unbind>("unbind")
        .op<&SettingsPanel::resetKeys>("resetKeys")
        .op<&SettingsPanel::toggleDevice>("toggleDevice");
}

}  // namespace game
