// The sea drawn as a moving surface: its tiles ride the ocean's wave as it travels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "packages/ocean/ocean.h"
#include "tests/game/controls/fake_graphics.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

constexpr float kDt = 1.0f / 60;

// A wave 0.5 high and 20 long travelling along +z, with two tiles on it (one turned to a heading).
const char* kSea = R"({"objects": [
    {"name": "Ocean", "components": [
        {"type": "Ocean", "seaLevel": -1, "waveHeight": 0.5, "waveLength": 20, "waveSpeed": 4},
        {"type": "OceanSurface", "sampleSpread": 1}],
     "children": [
        {"name": "A", "position": [3, 7, 2], "components": [{"type": "MeshRenderer", "mesh": "Plane"}]},
        {"name": "B", "position": [-6, 0, 11], "euler": [0, 30, 0],
         "components": [{"type": "MeshRenderer", "mesh": "Plane"}]}]}]})";

}  // namespace

TEST(OceanSurfaceTest, TilesFollowTheTravellingWaveInHeightAndSlopeKeepingTheirPlaceAndHeading) {
    test::TestEngine t;
    t->addSubsystem(std::make_unique<test::FakeGraphics>());
    t.load(kSea, "Test");
    const pkg::Ocean* sea = t->find("Ocean")->get<pkg::Ocean>();
    ASSERT_NE(sea, nullptr);
    float firstHeight = 0;
    for (int step = 0; step < 3; ++step) {
        t.frames(step == 0 ? 1 : 40, kDt);  // the wave moves on between the looks
        for (const char* name : {"A", "B"}) {
            SCOPED_TRACE(std::string(name) + " at step " + std::to_string(step));
            const Transform& tile = t->find(std::string("Ocean/") + name)->transform();
            const Vec3 p = tile.position();
            EXPECT_NEAR(p.y, sea->waterHeight(p), 1e-4f);
            EXPECT_NEAR(p.x, name[0] == 'A' ? 3 : -6, 1e-4f);
            EXPECT_NEAR(p.z, name[0] == 'A' ? 2 : 11, 1e-4f);
            // The tile's up leans away from the rise: water higher to the north tips it to face south.
            const float rise = sea->waterHeight(p + Vec3{0, 0, 1}) - sea->waterHeight(p - Vec3{0, 0, 1});
            if (std::abs(rise) > 0.05f) {
                EXPECT_LT(tile.up().z * rise, 0);
            }
            EXPECT_NEAR(tile.eulerAngles().y, name[0] == 'A' ? 0 : 30, 0.5f);
        }
        const float height = t->find("Ocean/A")->transform().position().y;
        if (step == 0) {
            firstHeight = height;
        } else {
            EXPECT_GT(std::abs(height - firstHeight), 0.01f) << "the sea stood still";
        }
    }
}

TEST(OceanSurfaceTest, OnAFlatSeaTheTilesLieFlatAtItsLevelAndWithoutARendererTheyStayPut) {
    for (bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "with a renderer" : "headless");
        test::TestEngine t;
        if (drawn) t->addSubsystem(std::make_unique<test::FakeGraphics>());
        t.load(
            R"({"objects": [{"name": "Ocean", "components": [{"type": "Ocean", "seaLevel": 2}, {"type": "OceanSurface"}],
                   "children": [{"name": "A", "position": [4, -3, 1]}]}]})",
            "Test");
        t.frames(2, kDt);
        EXPECT_NEAR(t->find("Ocean/A")->transform().position().y, drawn ? 2 : -3, 1e-4f);
    }
}
