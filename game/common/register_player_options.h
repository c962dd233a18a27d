#pragma once
// Registers the classes of what a player keeps and sets: level records on the menu and the panels,
// the control choice, the settings panel, keyboard and gamepad menus, pausing on focus loss.
namespace md {
class Registry;
}

namespace game {

void registerPlayerOptions(md::Registry& registry);

}  // namespace game
