#pragma once
// The player's control layout: the steering arrows with the pedals ("buttons"), the steering wheel
// with the pedals ("wheel"), or tilt steering with the tilt layout's pedals ("tilt"). The one in
// use is kept in the settings store under "ControlScheme", so each level, a restart and the next
// level start on it; the HUD's switches change it in play and keep the new choice.
#include <optional>
#include <string_view>

namespace md {
class Settings;
}

namespace game {

class UIController;

enum class ControlScheme { Buttons, Wheel, Tilt };

inline constexpr const char* kControlSchemeKey = "ControlScheme";

std::string_view controlSchemeName(ControlScheme scheme);
std::optional<ControlScheme> controlSchemeFromName(std::string_view name);

// None until the player has chosen (the first run asks).
std::optional<ControlScheme> storedControlScheme(const md::Settings& settings);
void storeControlScheme(md::Settings& settings, ControlScheme scheme);

// Shows and hides the HUD's controls for the layout and sets the level manager's tilt flag; on a
// HUD with a fixed layout (UIController.fixedControlScheme) that one, whatever was asked.
void applyControlScheme(UIController& hud, ControlScheme scheme);
// The layout the HUD shows now: the wheel when it is shown, else tilt when the flag is set.
ControlScheme shownControlScheme(const UIController& hud);

}  // namespace game
