#pragma once
// Moves its object (a helicopter, a boat on its route, a kinematic body) along a smooth curve
// through waypoints at `speed`, once or round and round (`loop`), turned to face along the path.
// The waypoints are the active children of the `path` object, in order; the curve passes through
// each of them (a Catmull-Rom spline, evened out so the speed is steady). Each time the object
// reaches a waypoint, `waypointEvent` fires, and so does that waypoint's own `reachedEvent`
// when it carries a Waypoint; a Waypoint marked as a stop holds the object there for its
// `waitTime`. At the end of a path that does not loop, `finishedEvent` fires.
//
// With a Rigidbody on the object (kinematic, so nothing pushes it off its path) it moves in the
// physics steps, so what it hits is hit at the speed it moves; without one, in every frame.
//
//   {"type": "PathFollower", "path": "ChopperRoute", "speed": 14, "loop": true}
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/behaviour.h"
#include "engine/registry/custom_events.h"
#include "engine/registry/registry.h"

namespace pkg {

class PathFollower : public md::Behaviour {
public:
    md::Handle<md::GameObject> path;
    float speed = 10;  // metres per second along the curve
    bool loop = true;
    bool playOnStart = true;
    bool faceAlong = true;  // turn to face along the path
    bool keepLevel = true;  // ... keeping level (heading only), as a helicopter or a boat does
    md::CustomEvents waypointEvent;
    md::CustomEvents finishedEvent;

    void play();
    void pause();
    // Back to the first waypoint, then play.
    void restart();
    void setSpeed(float metresPerSecond);
    void setPath(md::GameObject* newPath);

    bool playing() const { return playing_; }
    // The waypoint reached last, counted from 0 (-1 before the first).
    int lastWaypoint() const { return reached_; }
    // Metres along the curve from the first waypoint.
    float distance() const { return distance_; }
    float length() const { return samples_.empty() ? 0 : samples_.back().length; }

    void start() override;
    void update() override;
    void fixedUpdate() override;
    void describe(nlohmann::json& out) const override;

    static void reflect(md::Reflector<PathFollower>& r);

private:
    struct Sample {
        int segment = 0;
        float t = 0;       // within the segment
        float length = 0;  // metres from the start of the curve
    };
    void build();
    int segmentCount() const;
    md::Vec3 control(int index) const;  // waypoint positions, wrapped or clamped past the ends
    md::Vec3 at(int segment, float t) const;
    md::Vec3 tangent(int segment, float t) const;
    void locate(float distance, int& segment, float& t) const;
    float waypointDistance(int waypoint) const;
    void advance(float dt);
    void reach(int waypoint);
    void place();

    std::vector<md::Vec3> points_;
    std::vector<Sample> samples_;
    float distance_ = 0;
    int reached_ = -1;
    bool playing_ = false;
    float waitLeft_ = 0;
    bool waitingForPlay_ = false;
    int laps_ = 0;
};

}  // namespace pkg
