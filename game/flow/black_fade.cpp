/*
 * Sets the colour and the starting opacity first, so that each cross-fade begins from a known
 * state.
 */
#include "game/flow/black_fade.h"

#include "engine/ui/image.h"

namespace game {

void fadeBlack(md::Image& screen, float from, float to, float seconds) {
    screen.color = md::Color::black();
    screen.setDrawnAlpha(from);
    screen.crossFadeAlpha(to, seconds);
}

}  // namespace game
