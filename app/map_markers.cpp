/*
 * Walks a scene's object tree to collect map markers, and walks it again to measure the drawn
 * meshes. MarkerFinder visits a parent before its children and numbers checkpoints as it meets
 * them, so the order of the tree decides their labels. groundBounds takes the markers found
 * earlier, because a trigger may lie beyond every mesh, and returns the joint extent with a
 * margin. Positions are flattened to x and z; height survives only as the top of the meshes.
 */
#include "app/map_markers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "engine/registry/registry.h"
#include "game/mission/fire_place_triggers.h"
#include "game/mission/respawn_trigger.h"
#include "packages/vehicle/vehicle_selector.h"

namespace app {
namespace {

using md::Vec3;

constexpr float kMargin = 4;  // metres of ground shown beyond the outermost thing
constexpr int kCircleSides = 24;

MapPoint onGround(Vec3 p) { return {p.x, p.z}; }

// Corners stand 15 degrees apart, and the first is not repeated at the end: whoever draws the
// outline closes it.
std::vector<MapPoint> circle(Vec3 centre, float radius) {
    std::vector<MapPoint> out;
    for (int i = 0; i < kCircleSides; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / kCircleSides;
        out.push_back({centre.x + radius * std::cos(a), centre.z + radius * std::sin(a)});
    }
    return out;
}

// The four corners of a box seen from above, in order round it.
std::vector<MapPoint> boxFootprint(const md::Transform& t, Vec3 centre, Vec3 half) {
    // The signs go round the box, so joining neighbours gives its four sides; a row by row order
    // would cross in the middle.
    const std::array<std::array<float, 2>, 4> signs = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    std::vector<MapPoint> out;
    for (auto [sx, sz] : signs) out.push_back(onGround(centre + t.rotation() * Vec3{sx * half.x, 0, sz * half.z}));
    return out;
}

std::vector<MapPoint> footprint(const md::Collider& c) {
    const md::Transform& t = c.transform();
    const md::ColliderShape s = c.shape();
    const Vec3 centre = t.transformPoint(c.center());
    using Kind = md::ColliderShape::Kind;
    switch (s.kind) {
        case Kind::Box: return boxFootprint(t, centre, s.halfExtents);
        case Kind::Sphere: return circle(centre, s.radius);
        case Kind::Capsule: {
            // An upright capsule is round from above; one lying along x or z becomes a rectangle
            // that leaves out its rounded ends.
            if (s.axis == 1) return circle(centre, s.radius);
            // The half length is never below the radius: height 1 and radius 0.8 give 0.8, a
            // square, instead of a shape narrower than its caps.
            float along = std::max(s.height / 2, s.radius);
            return boxFootprint(t, centre, s.axis == 0 ? Vec3{along, 0, s.radius} : Vec3{s.radius, 0, along});
        }
        case Kind::Mesh: break;
    }
    // A mesh volume: the box round its corners on the ground.
    if (!s.vertices || s.vertices->empty()) return {};
    // The limits start inside out so that the first vertex replaces them all; the empty case has
    // to return before this, or these values would become corners.
    float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
    for (Vec3 v : *s.vertices) {
        // Scale, then rotation, then position. The limits are taken afterwards, so the box follows
        // the world axes and not the object's own.
        Vec3 w = t.position() + t.rotation() * Vec3{v.x * s.scale.x, v.y * s.scale.y, v.z * s.scale.z};
        minX = std::min(minX, w.x), maxX = std::max(maxX, w.x), minZ = std::min(minZ, w.z), maxZ = std::max(maxZ, w.z);
    }
    return {{minX, minZ}, {maxX, minZ}, {maxX, maxZ}, {minX, maxZ}};
}

// Whether one of the object's scene events completes the level: the finish of a mission.
bool completesTheLevel(const md::Engine& engine, const md::GameObject& o) {
    // Goes through the registry's field descriptions instead of known types: each field that can
    // be written out becomes JSON, and any array in it is searched for a completing "op". A
    // registered component with such an event is found without a change here.
    for (auto& c : o.components()) {
        const md::ClassInfo* info = engine.registry().find(typeid(*c));
        if (!info) continue;
        for (const md::FieldInfo& f : info->fields) {
            if (!f.write) continue;
            nlohmann::json value = f.write(*c);
            if (!value.is_array()) continue;
            for (auto& call : value)
                if (call.is_object() && call.contains("op") &&
                    (call["op"] == "callLevelComplete" || call["op"] == "FinishLine"))
                    return true;
        }
    }
    return false;
}

// Good for one run: the markers are moved out at the end and the checkpoint count is not reset.
class MarkerFinder {
public:
    explicit MarkerFinder(const md::Engine& engine) : engine_(engine) {}

    std::vector<MapMarker> run() {
        for (auto& root : engine_.roots()) visit(*root);
        return std::move(markers_);
    }

private:
    void visit(const md::GameObject& o) {
        volumes(o);
        path(o);
        // The spawn point may sit elsewhere in the tree, so its own transform gives place and
        // heading, while the selector's object decides whether the marker is active.
        if (auto* selector = o.get<pkg::VehicleSelector>(); selector && selector->spawnPoint.get()) {
            const md::Transform& t = selector->spawnPoint->transform();
            Vec3 f = t.forward();
            // x comes before z so that the angle starts at north and grows clockwise: a forward of
            // (0, 0, 1) gives 0 degrees, and (1, 0, 0) gives 90.
            float heading = std::atan2(f.x, f.z) * 57.29578f;
            markers_.push_back({MarkerKind::Spawn, "Spawn", {onGround(t.position())}, heading, o.activeInHierarchy()});
        }
        for (auto& child : o.children()) visit(*child);
    }

    void volumes(const md::GameObject& o) {
        // Each trigger collider makes its own marker, so an object with two volumes can yield two
        // numbered checkpoints.
        for (auto& c : o.components()) {
            auto* collider = dynamic_cast<const md::Collider*>(c.get());
            if (!collider || !collider->isTrigger()) continue;
            MapMarker m;
            m.active = o.activeInHierarchy();
            m.points = footprint(*collider);
            // The order settles objects that fit several kinds: a respawn trigger beats a finish,
            // and a finish beats a hazard.
            if (o.get<game::RespawnTrigger>()) {
                m.kind = MarkerKind::Checkpoint;
                m.label = "Checkpoint " + std::to_string(++checkpoints_);
            } else if (completesTheLevel(engine_, o)) {
                m.kind = MarkerKind::Finish;
                m.label = "Finish";
            } else {
                m.kind = o.get<game::FirePlaceTriggers>() ? MarkerKind::Hazard : MarkerKind::Trigger;
                m.label = o.name();
            }
            // Drawing reads the first point unasked, so a marker without points must not get into
            // the list.
            if (!m.points.empty()) markers_.push_back(std::move(m));
        }
    }

    void path(const md::GameObject& o) {
        // rfind from position 0 is a prefix test. Objects without children are passed over, which
        // keeps a path from having no points.
        if (o.name().rfind("Path", 0) != 0 || o.children().empty()) return;
        MapMarker m{MarkerKind::Path, o.name(), {}, 0, o.activeInHierarchy()};
        for (auto& waypoint : o.children()) m.points.push_back(onGround(waypoint->transform().position()));
        markers_.push_back(std::move(m));
    }

    const md::Engine& engine_;
    std::vector<MapMarker> markers_;
    int checkpoints_ = 0;
};

// Starts inside out, with the minimum above the maximum, which is also how empty() knows that
// nothing was added.
struct Extent {
    float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f, top = -1e30f;
    bool empty() const { return minX > maxX; }
    void add(Vec3 p) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
        top = std::max(top, p.y);
    }
};

void addMeshes(const md::GameObject& o, Extent& e) {
    // Children of an inactive object are inactive too, so the whole branch can be left out.
    if (!o.activeInHierarchy()) return;
    if (auto* r = o.get<md::MeshRenderer>(); r && r->enabled() && r->mesh) {
        const md::MeshData& mesh = *r->mesh.get();
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (Vec3 p : mesh.positions) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        // Only the eight corners of the mesh's local box are transformed, not every vertex. The
        // bits of i pick low or high for x, y and z: i = 5 takes high x, low y, high z. All eight
        // are needed because a rotation can put any of them outermost.
        if (!mesh.positions.empty())
            for (int i = 0; i < 8; ++i)
                e.add(o.transform().transformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
    }
    for (auto& child : o.children()) addMeshes(*child, e);
}

}  // namespace

std::vector<MapMarker> findMapMarkers(const md::Engine& engine) { return MarkerFinder(engine).run(); }

MapBounds groundBounds(const md::Engine& engine, const std::vector<MapMarker>& markers) {
    Extent e;
    for (auto& root : engine.roots()) addMeshes(*root, e);
    // Markers widen the ground but must not raise the top, so each point is added at the height
    // reached so far, or at 0 when there is nothing yet.
    for (const MapMarker& m : markers)
        for (MapPoint p : m.points) e.add({p.x, e.empty() ? 0 : e.top, p.z});
    // A scene with nothing in it still gets a valid area: 8 by 8 metres round the origin once the
    // margin is on.
    if (e.empty()) e.add({0, 0, 0});
    return {e.minX - kMargin, e.minZ - kMargin, e.maxX + kMargin, e.maxZ + kMargin, std::max(e.top, 0.0f)};
}

}  // namespace app
