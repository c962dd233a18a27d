#pragma once
// An input timeline: one event a line, "<seconds> <event> <arguments>", '#' starts a comment.
//   0.5 key down W     2.0 key up W     3.0 click Start     3.5 press RaceBtn     5.0 release RaceBtn
//   4.0 tilt 0.2 0 -0.9     6.0 screenshot out/a.png     7.0 focus lost     8.0 focus gained
//   7.0 drag SteeringWheel/Grip 100 0 0.5     8.0 click "Play Again"     9.0 quit
// Replays of recorded runs use a few more, which scripts may use too:
//   touch 3 began 0.25 0.8   a finger (id, phase began/moved/ended/canceled) at fractions of the
//                            screen from its top-left corner
//   mouse move 0.5 0.5       mouse down 0     mouse up 0     (buttons 0 primary, 1, 2)
//   axis Horizontal -0.4     a virtual axis held by a game controller (0 lets go)
//   frame 0.0166667          the frame time of the frames from here on
//   end                      the recorded run ended here
// A line without a time starts a section whose times count from a scene's start:
//   scene Level-3 seed 1     the events below wait for the next start of Level-3 and count from
//                            it; with a seed, that start is made as a run begun at the scene with
//                            --seed 1 makes it (random source, clocks, the fixed step's phase)
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/math/vec.h"

namespace app {

struct TimelineEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        Click,
        Press,
        Release,
        Drag,
        Tilt,
        Screenshot,
        Quit,
        FocusLost,
        FocusGained,
        Touch,
        MouseMove,
        MouseButton,
        Axis,
        Frame,
        End
    };
    double time = 0;
    Kind kind = Kind::Quit;
    md::Key key = md::Key::None;
    std::string element;  // click, press, release, drag: an element's name or path; screenshot: a file
    md::Vec3 tilt;
    md::Vec2 drag;           // drag: the finger's move in the 1280 x 720 reference space (y up)
    double dragSeconds = 0;  // drag: how long the move takes
    int id = 0;              // touch: the finger; mouse button: the button
    md::TouchPhase phase = md::TouchPhase::Began;
    bool down = false;    // mouse button
    double x = 0, y = 0;  // touch, mouse move: fractions of the screen
    double value = 0;     // axis: the value held; frame: the frame time
    std::string axis;     // axis: its name
    int line = 0;
    size_t section = 0;  // the section it belongs to; its time counts from that section's start
};

// Where the times of a part of a timeline count from: the run's start (the first section), or
// the next start of a scene after the section before began.
struct TimelineSection {
    std::string scene;             // empty for the run's start
    std::optional<uint64_t> seed;  // start the scene as a run begun at it with this --seed
    int line = 0;
};

struct Timeline {
    std::vector<TimelineEvent> events;  // by section, then in time order (equal times keep their order)
    std::vector<TimelineSection> sections = {TimelineSection{}};
    std::string error;  // "file:line: what is wrong", empty when good
};

Timeline parseTimeline(const std::string& text, const std::string& fileName);
Timeline readTimeline(const std::string& path);

}  // namespace app
