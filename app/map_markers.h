#pragma once
// What the map view outlines and labels in a scene, read from its objects: every trigger volume
// (checkpoints, finishes and hazards told apart by what they do), every vehicle spawn point, and
// every waypoint path (an object whose name begins with "Path": its children, in order, are the
// waypoints). Shapes lie on the ground plane, x to the east and z to the north, in metres.
#include <string>
#include <vector>

namespace md {
class Engine;
}

namespace app {

struct MapPoint {
    float x = 0, z = 0;
};

enum class MarkerKind {
    Trigger,     // any other trigger volume, labelled with its object's name
    Checkpoint,  // a RespawnTrigger's volume, numbered in scene order
    Finish,      // a volume whose event completes the level
    Hazard,      // a fire volume that fails the level
    Spawn,       // where a vehicle selector puts the player's vehicle
    Path,        // a route through waypoints
};

struct MapMarker {
    MarkerKind kind = MarkerKind::Trigger;
    std::string label;
    // A volume's outline (closed), a path's waypoints (open), or a spawn point's one point.
    std::vector<MapPoint> points;
    float heading = 0;   // spawn points: degrees clockwise from north
    bool active = true;  // inactive objects are shown too, marked so
};

// The part of the ground the map covers: every drawn mesh and every marker, with a margin.
struct MapBounds {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    float top = 0;  // the highest point of any mesh, for the camera above it
    float width() const { return maxX - minX; }
    float depth() const { return maxZ - minZ; }
};

std::vector<MapMarker> findMapMarkers(const md::Engine& engine);
MapBounds groundBounds(const md::Engine& engine, const std::vector<MapMarker>& markers);

}  // namespace app
