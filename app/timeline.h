#pragma once
// An input timeline: one event a line, "<seconds> <event> <arguments>", '#' starts a comment.
//   0.5 key down W     2.0 key up W     3.0 click Start     3.5 press RaceBtn     5.0 release RaceBtn
//   4.0 tilt 0.2 0 -0.9     6.0 screenshot out/a.png     7.0 focus lost     8.0 focus gained
//   9.0 quit
#include <string>
#include <vector>

#include "engine/input/keys.h"
#include "engine/math/vec.h"

namespace app {

struct TimelineEvent {
    enum class Kind { KeyDown, KeyUp, Click, Press, Release, Tilt, Screenshot, Quit, FocusLost, FocusGained };
    double time = 0;
    Kind kind = Kind::Quit;
    md::Key key = md::Key::None;
    std::string element;  // click, press, release: an element's name or path; screenshot: a file
    md::Vec3 tilt;
    int line = 0;
};

struct Timeline {
    std::vector<TimelineEvent> events;  // in time order (lines with equal times keep their order)
    std::string error;                  // "file:line: what is wrong", empty when good
};

Timeline parseTimeline(const std::string& text, const std::string& fileName);
Timeline readTimeline(const std::string& path);

}  // namespace app
