/*
 * Moves an object at an even speed along a smooth curve through the active children of a path
 * object. build samples the curve into a table of running lengths, and locate uses it to turn a
 * distance travelled into a segment and a curve parameter. advance adds speed times time to that
 * distance, lets reach fire events and set waits for the waypoints passed, and then place moves
 * the object. Positions are copied when the table is built, so later changes to the path show only
 * after another build, such as restart makes.
 */
#include "packages/motion/path_follower.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "packages/vehicle/waypoint.h"

namespace pkg {
namespace {

// Samples per segment for measuring the curve: enough that the speed along it is even to
// a fraction of a percent on the bends a level has.
constexpr int kSamplesPerSegment = 64;

// The curve is at p1 for t = 0 and at p2 for t = 1, so it passes through the waypoints; p0 and p3
// only shape the bend.
md::Vec3 catmullRom(md::Vec3 p0, md::Vec3 p1, md::Vec3 p2, md::Vec3 p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}

// The derivative of catmullRom by t. Its length is not 1 and can be zero, so place checks and
// normalises it.
md::Vec3 catmullRomSlope(md::Vec3 p0, md::Vec3 p1, md::Vec3 p2, md::Vec3 p3, float t) {
    const float t2 = t * t;
    return ((p2 - p0) + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * (2 * t) + (p1 * 3 - p0 - p2 * 3 + p3) * (3 * t2)) * 0.5f;
}

}  // namespace

void PathFollower::build() {
    points_.clear();
    samples_.clear();
    if (path)
        for (const auto& c : path->children())
            if (c->activeSelf()) points_.push_back(c->transform().position());
    const int segments = segmentCount();
    float length = 0;
    md::Vec3 last = points_.empty() ? md::Vec3{} : points_.front();
    // This zero sample keeps the table from being empty and puts the end of segment s at index (s
    // + 1) * kSamplesPerSegment, which waypointDistance relies on.
    samples_.push_back({0, 0, 0});
    for (int s = 0; s < segments; ++s)
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            const float t = static_cast<float>(k) / kSamplesPerSegment;
            const md::Vec3 p = at(s, t);
            length += (p - last).length();
            last = p;
            samples_.push_back({s, t, length});
        }
}

int PathFollower::segmentCount() const {
    const int n = static_cast<int>(points_.size());
    if (n < 2) return 0;
    return loop ? n : n - 1;
}

// A loop wraps the index, so with 4 points -1 gives point 3 and 4 gives point 0. An open path
// repeats its end point instead. There must be at least one point.
md::Vec3 PathFollower::control(int index) const {
    const int n = static_cast<int>(points_.size());
    if (loop) return points_[static_cast<size_t>(((index % n) + n) % n)];
    return points_[static_cast<size_t>(std::clamp(index, 0, n - 1))];
}

md::Vec3 PathFollower::at(int segment, float t) const {
    return catmullRom(control(segment - 1), control(segment), control(segment + 1), control(segment + 2), t);
}

md::Vec3 PathFollower::tangent(int segment, float t) const {
    return catmullRomSlope(control(segment - 1), control(segment), control(segment + 1), control(segment + 2), t);
}

void PathFollower::locate(float d, int& segment, float& t) const {
    auto it =
        std::lower_bound(samples_.begin(), samples_.end(), d, [](const Sample& s, float v) { return s.length < v; });
    if (it == samples_.begin()) {
        segment = 0;
        t = 0;
        return;
    }
    if (it == samples_.end()) it = samples_.end() - 1;
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    const float span = b.length - a.length;
    // Coinciding waypoints give samples of equal length; a share of 1 avoids dividing by zero.
    const float share = span > 0 ? std::clamp((d - a.length) / span, 0.0f, 1.0f) : 1;
    segment = b.segment;
    // A segment's start has no sample of its own: the previous sample is then the end of the
    // segment before, with t = 1, which is t = 0 in this one.
    const float from = a.segment == b.segment ? a.t : 0;
    t = from + (b.t - from) * share;
}

float PathFollower::waypointDistance(int waypoint) const {
    // Segment `waypoint` starts at that waypoint: the first sample of it is one step in.
    if (waypoint <= 0) return 0;
    // Waypoint 2 is read at index 128, the last sample of segment 1. The waypoint may not exceed
    // the segment count.
    return samples_[static_cast<size_t>(waypoint * kSamplesPerSegment)].length;
}

void PathFollower::start() {
    build();
    if (playOnStart) restart();
}

void PathFollower::play() {
    // Ends an open-ended stop at a waypoint; a timed wait is left to run out. After a pause, play
    // goes on from the stored distance.
    if (waitingForPlay_) {
        waitingForPlay_ = false;
        waitLeft_ = 0;
    }
    if (samples_.empty() || points_.size() < 2) build();
    if (points_.size() < 2) {
        log().warning(gameObject().path() + ": a PathFollower needs a path of two waypoints or more");
        return;
    }
    playing_ = true;
}

void PathFollower::pause() { playing_ = false; }

void PathFollower::restart() {
    build();
    distance_ = 0;
    reached_ = -1;
    laps_ = 0;
    waitLeft_ = 0;
    waitingForPlay_ = false;
    // With too few points play gives the warning, so it is written in one place.
    if (points_.size() < 2) return play();
    place();
    // Set before reach, which honours a stop at the first waypoint only while playing.
    playing_ = true;
    reach(0);
}

void PathFollower::setSpeed(float metresPerSecond) { speed = std::max(0.0f, metresPerSecond); }

void PathFollower::setPath(md::GameObject* newPath) {
    path = newPath;
    restart();
}

void PathFollower::update() {
    // An object with a Rigidbody advances in fixedUpdate instead, so just one of the two callbacks
    // moves it.
    if (!gameObject().get<md::Rigidbody>()) advance(time().deltaTime());
}

void PathFollower::fixedUpdate() {
    if (gameObject().get<md::Rigidbody>()) advance(time().fixedDeltaTime());
}

void PathFollower::advance(float dt) {
    if (!playing_ || samples_.size() < 2) return;
    if (waitingForPlay_) return;
    if (waitLeft_ > 0) {
        // A wait uses up whole steps: 0.05 s left at steps of 0.02 takes three of them, and
        // movement resumes on the fourth.
        waitLeft_ -= dt;
        return;
    }
    const float total = length();
    distance_ += speed * dt;
    // Each waypoint passed in this step, in order (a slow frame may pass more than one).
    for (int guard = static_cast<int>(points_.size()) + 1; guard > 0 && playing_; --guard) {
        // The guard bounds the waypoints handled in one step, so a loop of coinciding points, with
        // length 0, still ends. A handler that pauses the follower ends it through playing_.
        const int next = reached_ + 1;
        const bool lapEnd = loop && next >= static_cast<int>(points_.size());
        const float mark = lapEnd ? total : waypointDistance(next);
        if (distance_ < mark) break;
        if (!loop && next == static_cast<int>(points_.size()) - 1) {
            distance_ = total;
            reach(next);
            // Playing is cleared and the object placed before finishedEvent fires, so a handler
            // that calls restart is not overruled afterwards.
            playing_ = false;
            place();
            finishedEvent.fire();
            return;
        }
        if (lapEnd) {
            // The overshoot carries into the new lap: 40.5 on a lap of 40 continues at 0.5. The
            // lap is counted before reach, so its handlers see the new number.
            distance_ -= total;
            ++laps_;
            reached_ = -1;
            reach(0);
        } else {
            reach(next);
        }
        if (waitLeft_ > 0 || waitingForPlay_) {
            // A stop drops the overshoot, so the object rests exactly on the waypoint.
            distance_ = lapEnd ? 0 : mark;
            break;
        }
    }
    place();
}

void PathFollower::reach(int waypoint) {
    reached_ = waypoint;
    waypointEvent.fire();
    int n = 0;
    if (path)
        for (const auto& c : path->children()) {
            if (!c->activeSelf()) continue;
            // Counts active children as build does, so the index matches a point as long as the
            // same children are active.
            if (n++ != waypoint) continue;
            if (Waypoint* w = c->get<Waypoint>()) {
                w->reachedEvent.fire();
                if (w->stop && playing_) {
                    // A waitTime of 0 or less waits until play is called; 2.5 waits that many
                    // seconds.
                    waitingForPlay_ = w->waitTime <= 0;
                    waitLeft_ = std::max(w->waitTime, 0.0f);
                }
            }
            break;
        }
}

void PathFollower::place() {
    if (points_.size() < 2) return;
    int segment = 0;
    float t = 0;
    locate(distance_, segment, t);
    transform().setPosition(at(segment, t));
    if (!faceAlong) return;
    md::Vec3 ahead = tangent(segment, t);
    if (keepLevel) ahead.y = 0;
    // A vanishing direction, such as a vertical stretch with keepLevel, leaves the rotation as it
    // was.
    if (ahead.sqrLength() > 1e-6f) transform().setRotation(md::Quat::lookRotation(ahead.normalized()));
}

void PathFollower::describe(nlohmann::json& out) const {
    out["playing"] = playing_;
    out["waypoint"] = reached_;
    out["distance"] = distance_;
    out["laps"] = laps_;
}

void PathFollower::reflect(md::Reflector<PathFollower>& r) {
    r.field<&PathFollower::path>("path")
        .field<&PathFollower::speed>("speed")
        .field<&PathFollower::loop>("loop")
        .field<&PathFollower::playOnStart>("playOnStart")
        .field<&PathFollower::faceAlong>("faceAlong")
        .field<&PathFollower::keepLevel>("keepLevel")
        .field<&PathFollower::waypointEvent>("waypointEvent")
        .field<&PathFollower::finishedEvent>("finishedEvent")
        .op<&PathFollower::play>("play")
        .op<&PathFollower::pause>("pause")
        .op<&PathFollower::restart>("restart")
        .op<&PathFollower::setSpeed>("setSpeed")
        .op<&PathFollower::setPath>("setPath");
}

}  // namespace pkg
