#include "game/story/timed_event.h"

namespace game {

void TimedEvent::onEnable() { startRoutine("_wait", _wait()); }

md::Routine TimedEvent::_wait() {
    co_await md::seconds(waitTime);  // a wait of 0 still lasts until the next frame
    triggerEvent.fire();
}

}  // namespace game
