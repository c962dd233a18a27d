#pragma once
// `missiondrive --scene NAME --map FILE.png`: the scene drawn from straight above (orthographic,
// north up, the whole ground in view) into a picture of its own size, with every trigger volume,
// checkpoint, finish, spawn point and waypoint path of map_markers.h outlined and labelled on it.
// It opens its own offscreen GL context, so it needs no window and no renderer in the run.
#include <filesystem>
#include <string>

namespace md {
class Engine;
}

namespace app {

// How large the map is drawn: whole pixels a metre, so that the longer side stays within
// kMapLongestSide (a ground larger than that gets fewer than one pixel a metre).
constexpr int kMapLongestSide = 1600;
constexpr int kMapMostPixelsPerMetre = 8;
float mapPixelsPerMetre(float width, float depth);

// Writes the picture; "" when it was written, else what went wrong.
std::string drawMap(md::Engine& engine, const std::filesystem::path& file);

}  // namespace app
