#pragma once
// Plays the input timeline's pointer events (click, press, release) into the engine as touches
// at the centre of the named UI element's rectangle on the screen, so they go through the same
// hit test as a finger: a covered or non-interactable button is not pressed.
//   click NAME    a finger goes down this frame and up the next frame
//   press NAME    a finger goes down and stays down
//   release NAME  the finger that `press NAME` put down goes up where it went down
//   drag NAME DX DY SECONDS  a finger goes down, moves by (DX, DY) canvas units (y up) in a
//                 straight line over SECONDS of frame time, one step each frame, then goes up
// NAME is an object's name or the end of its path ("Level_Pause/Btn_Resume"); it must name
// exactly one object under an enabled canvas: one active in the hierarchy, or else one hidden
// object, whose place is then tapped (so nothing there is pressed through it).
#include <string>
#include <vector>

#include "app/timeline.h"
#include "engine/math/vec.h"

namespace md {
class Engine;
class GameObject;
}  // namespace md

namespace app {

class PointerDriver {
public:
    explicit PointerDriver(md::Engine& engine) : engine_(engine) {}

    // Queues the event's touches; returns what is wrong with it ("click Start: ..."), or "".
    std::string apply(const TimelineEvent& e);
    // After each frame: lifts the fingers of the frame's clicks and moves the dragging ones, for
    // the next frame to see.
    void afterFrame();

private:
    struct HeldFinger {
        std::string path;  // the pressed object's path
        int touch = 0;
        md::Vec2 position;
    };

    struct Element {
        md::GameObject* object = nullptr;  // nullptr: not found, and `problem` says why
        md::Vec2 centre;                   // on the screen
    };
    Element findElement(const std::string& name, std::string& problem) const;

    struct DraggingFinger {
        int touch = 0;
        md::Vec2 from, by;  // screen pixels
        double startTime = 0;
        double seconds = 0;
        bool arrived = false;  // at the end of its move; it lifts at the next frame
    };
    void moveDrags();

    md::Engine& engine_;
    int lastTouch_ = 0;
    std::vector<DraggingFinger> drags_;
    std::vector<HeldFinger> held_;
    std::vector<HeldFinger> lifting_;  // clicks that go up after this frame
};

}  // namespace app
