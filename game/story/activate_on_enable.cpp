#include "game/story/activate_on_enable.h"

namespace game {

void ActivateOnEnable::onEnable() { startRoutine("StartAnim", StartAnim()); }

md::Routine ActivateOnEnable::StartAnim() {
    co_await md::endOfFrame();  // after the enabling frame's other steps
    if (PanelTweenStart) PanelTweenStart->play();
}

}  // namespace game
