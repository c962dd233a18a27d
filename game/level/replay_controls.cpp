/*
 * The two objects are set once, at start, from what the platform reports then; watching only
 * passes on a request.
 */
#include "game/level/replay_controls.h"

namespace game {

void ReplayControls::start() {
    if (replayMark) replayMark->setActive(platform().replaying());
    if (watchButton) watchButton->setActive(platform().replayAvailable());
}

void ReplayControls::watchReplay() { platform().requestReplay(); }

}  // namespace game
