#pragma once
// The full-screen fades through black that the menu and the start-up overlay share.
namespace md {
class Image;
}

namespace game {

// Makes `screen` black at drawn opacity `from` and cross-fades it to `to` over `seconds` of
// scaled time (so the fade stands still while the game is frozen).
void fadeBlack(md::Image& screen, float from, float to, float seconds);

}  // namespace game
