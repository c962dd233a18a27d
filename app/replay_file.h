#pragma once
// A replay: the input timeline of one level run, with a header saying what it needs to play the
// same again. Text, in the data folder's replays/ as Level-N-<date>.timeline:
//
//   # missiondrive replay of Level-1, recorded 2026-12-24 18:40:12 UTC
//   replay 1                         the format
//   version 0.1.0                    the game that recorded it
//   level Level-1 1                  the scene and its build index
//   seed 1234567890                  the random source at the level's start
//   clock 40.5 40.5 0.0133 1         time, unscaled time, fixed-step remainder, time scale
//   setting ControlScheme wheel      a stored setting the level reads as it starts
//   0 frame 0.0166666675             then the timeline: frame times, keys, fingers, tilt...
//   0.0166666675 touch 1 began 0.5 0.8
//   12.5 end
//
// Times are seconds since the level's start, written so they read back exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/timeline.h"
#include "engine/core/time.h"

namespace app {

struct ReplayHeader {
    std::string version;
    std::string level;
    int buildIndex = 0;
    uint64_t seed = 0;
    md::Time::Snapshot clock;
    std::vector<std::pair<std::string, std::string>> settings;  // key, stored string value
};

struct Replay {
    ReplayHeader header;
    Timeline timeline;
    std::string error;  // "file:line: what is wrong", or why it is refused; empty when good
};

// The header lines, ending with a newline; `recorded` is the date for the opening comment.
std::string replayHeaderText(const ReplayHeader& h, const std::string& recorded);
// A number as the shortest text that reads back as the same double.
std::string exactNumber(double v);

Replay parseReplay(const std::string& text, const std::string& fileName, const std::string& runningVersion);
Replay readReplay(const std::string& path, const std::string& runningVersion);

}  // namespace app
