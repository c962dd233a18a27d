// The map view: what it marks in a scene and how, and the map of Level-1 drawn by the executable
// (skipped where it finds no OpenGL).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/map_markers.h"
#include "app/map_view.h"
#include "engine/core/behaviour.h"
#include "engine/render/png_file.h"
#include "tests/support/folder_test.h"
#include "tests/support/game_process.h"
#include "tests/support/test_engine.h"

namespace {

using app::MarkerKind;

// A stand-in level manager: the map reads only the wiring of the finish relay, and a real one would
// need the whole HUD beside it.
struct LevelStandIn : md::Behaviour {
    void callLevelComplete(float) {}
    static void reflect(md::Reflector<LevelStandIn>& r) { r.op<&LevelStandIn::callLevelComplete>("callLevelComplete"); }
};
void registerStandIn(md::Registry& r) { r.add<LevelStandIn>("LevelStandIn"); }

// Every kind of marker once, and an inactive trigger; the finish is a relay that completes the level.
const char* kScene = R"({"objects": [
  {"name": "Start"},
  {"name": "HUD", "components": [{"type": "VehicleSelector", "spawnPoint": "Start"}]},
  {"name": "LevelManager", "components": [{"type": "LevelStandIn"}]},
  {"name": "_Trigger", "position": [0, 0, 50], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [10, 4, 2]}, {"type": "RespawnTrigger"}]},
  {"name": "_Trigger", "position": [0, 0, 100], "euler": [0, 90, 0], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [10, 4, 2]}, {"type": "RespawnTrigger"}]},
  {"name": "Goal", "position": [0, 0, 150], "components": [
     {"type": "SphereCollider", "isTrigger": true, "radius": 5},
     {"type": "TriggerSystem", "tagsToDetect": ["Player"], "TriggerEnterEvent": [
        {"target": "LevelManager", "type": "LevelStandIn", "op": "callLevelComplete", "arg": 1.0}]}]},
  {"name": "Campfire", "position": [20, 0, 80], "components": [
     {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}, {"type": "FirePlaceTriggers"}]},
  {"name": "Later", "active": false, "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Wall", "position": [-30, 0, 0], "components": [{"type": "BoxCollider"}]},
  {"name": "PathLoop", "children": [{"name": "A", "position": [5, 0, 0]}, {"name": "B", "position": [5, 0, 40]}]},
  {"name": "Pathless"}
]})";

TEST(MapMarkers, EachVolumePathAndSpawnPointIsFoundAsWhatItDoes) {
    md::test::TestEngine t{registerStandIn};
    t.load(kScene);
    std::vector<app::MapMarker> markers = app::findMapMarkers(t.engine());
    struct Expected {
        MarkerKind kind;
        const char* label;
        size_t points;
        bool active;
    };
    const Expected expected[] = {
        {MarkerKind::Spawn, "Spawn", 1, true},
        {MarkerKind::Checkpoint, "Checkpoint 1", 4, true},
        {MarkerKind::Checkpoint, "Checkpoint 2", 4, true},
        {MarkerKind::Finish, "Finish", 24, true},
        {MarkerKind::Hazard, "Campfire", 4, true},
        {MarkerKind::Trigger, "Later", 4, false},
        {MarkerKind::Path, "PathLoop", 2, true},
    };
    ASSERT_EQ(markers.size(), std::size(expected));  // the solid wall and the childless object are not marked
    for (size_t i = 0; i < markers.size(); ++i) {
        EXPECT_EQ(markers[i].kind, expected[i].kind) << i;
        EXPECT_EQ(markers[i].label, expected[i].label) << i;
        EXPECT_EQ(markers[i].points.size(), expected[i].points) << i;
        EXPECT_EQ(markers[i].active, expected[i].active) << i;
    }
    // The second checkpoint is turned a quarter round: 10 m across the z axis, 2 m along x.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (auto p : markers[2].points)
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    EXPECT_NEAR(maxX - minX, 2, 1e-3);
    EXPECT_NEAR(maxZ - minZ, 10, 1e-3);
    EXPECT_NEAR(minZ, 95, 1e-3);
    EXPECT_FLOAT_EQ(markers[6].points[1].z, 40);
}

TEST(MapMarkers, TheGroundCoversEveryMarkerWithAMargin) {
    md::test::TestEngine t;
    t.load(R"({"objects": [
      {"name": "Ground", "scale": [40, 1, 20], "components": [{"type": "MeshRenderer", "mesh": "Box"}]},
      {"name": "Far", "position": [0, 0, 60], "components": [{"type": "BoxCollider", "isTrigger": true}]}]})");
    app::MapBounds b = app::groundBounds(t.engine(), app::findMapMarkers(t.engine()));
    EXPECT_FLOAT_EQ(b.minX, -24);
    EXPECT_FLOAT_EQ(b.maxX, 24);
    EXPECT_FLOAT_EQ(b.minZ, -14);
    EXPECT_FLOAT_EQ(b.maxZ, 64.5f);
    EXPECT_FLOAT_EQ(b.top, 0.5f);
}

TEST(MapView, ThePictureHasWholePixelsAMetreUpToItsLongestSide) {
    const struct {
        float width, depth, expected;
    } cases[] = {{50, 20, 8}, {148, 328, 4}, {1600, 10, 1}, {4000, 100, 0.4f}};
    for (auto c : cases) EXPECT_FLOAT_EQ(app::mapPixelsPerMetre(c.width, c.depth), c.expected) << c.width;
}

class MapOfLevel1 : public md::test::FolderTest {};

TEST_F(MapOfLevel1, IsDrawnWithTheFinishOutlinedWhereTheStationIs) {
    auto o = md::test::runGame({"--scene", "Level-1", "--map", (dir / "map.png").string(), "--data-dir",
                                (dir / "data").string(), "--seed", "1"},
                               "LP_NUM_THREADS=${LP_NUM_THREADS:-2} ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0");
    if (o.output.find("cannot draw the map") != std::string::npos) GTEST_SKIP() << o.output;
    ASSERT_EQ(o.status, 0) << o.output;
    md::RgbaImage map = md::readPng(dir / "map.png");
    // The walls round the level, 141 x 141 m, and 4 m round them, at 8 pixels a metre.
    ASSERT_EQ(map.width, 1192);
    ASSERT_EQ(map.height, 1192);
    auto pixel = [&](int x, int y) {
        const unsigned char* p = &map.pixels[static_cast<size_t>(y * map.width + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        return std::abs(a[0] - b[0]) < 12 && std::abs(a[1] - b[1]) < 12 && std::abs(a[2] - b[2]) < 12;
    };
    // The finish is off until both gates are taken, so its outline is the thin one: green, paler
    // than a live volume's.
    auto finishGreen = [](std::array<int, 3> a) { return a[1] > a[0] + 60 && a[1] > a[2] + 30; };
    // The finish volume is x 30..50, z 65..71 before the station: its west and east edges at
    // pixels 676 and 836, the row of z 68 at 292.
    EXPECT_TRUE(finishGreen(pixel(676, 292)));
    EXPECT_TRUE(finishGreen(pixel(836, 292)));
    EXPECT_FALSE(finishGreen(pixel(756, 300))) << "inside the volume the road shows";
    EXPECT_FALSE(finishGreen(pixel(600, 292))) << "west of it too";
    EXPECT_TRUE(near(pixel(460, 1028), {155, 89, 182})) << "the spawn point on the road's right lane";
    EXPECT_NE(o.output.find("map " + (dir / "map.png").string() + " (1192x1192)"), std::string::npos) << o.output;
}

}  // namespace
