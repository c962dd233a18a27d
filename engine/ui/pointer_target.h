#pragma once
// A component that pointers act on: buttons, the steering wheel, on-screen pedals. The UI
// routes a pointer to the nearest object at or above the element it hit that carries pointer
// targets; every enabled target there that accepts the pointer gets, for that pointer:
//   down  when it goes down over the element,
//   drag  every later frame while it stays down (its position, wherever it has moved to),
//   up    when it goes up, wherever it is; `over` tells whether it went up over the same
//         object (a click) or elsewhere, or was cancelled (no click).
// A target that accepted the down gets its up even if it was disabled or hidden meanwhile;
// only its destruction drops it.
#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace md {

struct PointerEventData {
    int pointerId = 0;
    Vec2 screenPosition;  // pixels, origin top-left
    Vec2 canvasPosition;  // canvas space, origin bottom-left
};

class PointerTarget : public Component {
public:
    // Whether a pointer going down presses it now (canvas groups are checked by the UI).
    virtual bool acceptsPointer() const { return true; }
    virtual void onPointerDown(const PointerEventData& /*e*/) {}
    virtual void onPointerDrag(const PointerEventData& /*e*/) {}
    virtual void onPointerUp(const PointerEventData& /*e*/, bool /*over*/) {}
};

}  // namespace md
