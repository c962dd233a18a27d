/*
 * Passes a scene's request on to the live `SC_Manager`, if any.
 */
#include "game/flow/rate_us_request.h"

#include "game/flow/sc_manager.h"

namespace game {

void RateUsRequest::Request() {
    if (SC_Manager::SC_Instance) SC_Manager::SC_Instance->RateUsPanelEvent();
}

}  // namespace game
