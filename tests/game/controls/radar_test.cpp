// The radar's blips and border markers, and the map helpers around it, on small scenes with the
// project's layers ("Radar" 8, "Invisible" 9).
#include <gtest/gtest.h>

#include "engine/graphics/camera.h"
#include "engine/scene/content_library.h"
#include "game/controls/mini_map.h"
#include "game/controls/radar.h"
#include "tests/game/controls/fake_graphics.h"
#include "tests/support/test_engine.h"

using namespace md;
using game::Radar;

namespace {

// The scene's overhead camera draws the "Radar" layer alone, so moving a marker to layer 8 shows
// it on the radar and moving it to layer 9 hides it, while the object itself stays active.
constexpr int kRadarLayer = 8;
constexpr int kInvisibleLayer = 9;
// A default test frame of 1/60 s is shorter than the 0.02 s physics step, so some frames would
// pass without a step. With this length one frame is enough for the radar to react, and the tests
// can check right after it.
constexpr float kStep = Time::kFixedDeltaTime;  // one physics step a frame

// The player carries the radar (range 10) with its helper at the centre; the overhead camera
// draws the "Radar" layer into the texture the HUD's frame shows.
std::string radarScene(const std::string& tracked, const std::string& more = "") {
    // Near, Rim and Far lie 5, 10 and 50 units from the origin (3-4-5 triangles scaled), which
    // puts one inside the range of 10, one exactly on it and one beyond. Both arguments are
    // spliced in as raw JSON: `tracked` is a list of quoted names or empty, and `more` must begin
    // with a comma because it follows the last object.
    return R"({"objects": [
      {"name": "Player", "components": [{"type": "Radar", "radarPrefab": "Blip", "switchDistance": 10,
         "helpTransform": "Player/Help", "trackedObjects": [)" +
           tracked + R"(]}],
       "children": [{"name": "Help"}]},
      {"name": "Near", "position": [3, 0, 4]},
      {"name": "Rim", "position": [6, 0, 8]},
      {"name": "Far", "position": [30, 0, 40]},
      {"name": "RadarCamera", "position": [0, 50, 0], "euler": [90, 0, 0], "components": [
        {"type": "Camera", "cullingMask": ["Radar"], "targetTexture": "MiniMap", "targetWidth": 64,
         "targetHeight": 64},
        {"type": "miniCameraScript", "MiniMapTarget": "Player"}]},
      {"name": "HUD", "components": [{"type": "Canvas"}],
       "children": [{"name": "RadarFrame", "components": [{"type": "Image", "sprite": "MiniMap"}]}]})" +
           more + "]}";
}

class RadarTest : public ::testing::Test {
protected:
    RadarTest() : t({}, MD_SOURCE_CONTENT) {
        // Registered before any scene is loaded, because the Radar component names it as its
        // prefab. The "radarSprite" child is needed too: the helpers here look it up and
        // dereference it without a check.
        t->content()->addTemplate("Blip",
                                  nlohmann::json::parse(R"({"name": "Blip", "children": [{"name": "radarSprite"}]})"));
    }

    // The one step after loading lets the radar make its markers and sort them by distance, so
    // tests see settled layers and positions.
    void start(const std::string& tracked = R"("Near", "Rim", "Far")", const std::string& more = "") {
        t.load(radarScene(tracked, more));
        t.frames(1, kStep);
    }

    // Looks the player up afresh on each call and dereferences the result unchecked, so it must
    // not be used while the player is inactive; a test that deactivates the player keeps its own
    // reference.
    Radar& radar() { return *t->find("Player")->get<Radar>(); }
    GameObject& object(const std::string& name) { return *t->find(name); }
    static int spriteLayer(GameObject& marker) { return marker.findChild("radarSprite")->layer(); }
    // The markers made for an object: its children made from the template.
    static int markerCount(GameObject& o) {
        // The blip and the border marker are both clones of one template, so a tracked object
        // counts 2. Markers already asked to be destroyed stay among the children until the frame
        // ends and are left out; otherwise a rebuild would count old and new together.
        int n = 0;
        for (auto& child : o.children())
            if (child->name() == "Blip(Clone)" && !child->destroyRequested()) ++n;
        return n;
    }

    test::TestEngine t;
};

// A marker and its sprite child carry separate layers, so both are checked: a switch that changed
// the parent alone would fail here.
void expectShown(GameObject& shown, GameObject& hidden) {
    EXPECT_EQ(shown.layer(), kRadarLayer);
    EXPECT_EQ(shown.findChild("radarSprite")->layer(), kRadarLayer);
    EXPECT_EQ(hidden.layer(), kInvisibleLayer);
    EXPECT_EQ(hidden.findChild("radarSprite")->layer(), kInvisibleLayer);
}

void expectNear(Vec3 got, Vec3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace

TEST_F(RadarTest, EachTrackedObjectGetsABlipOnItselfAndABorderMarkerBothItsChildren) {
    start();
    ASSERT_EQ(radar().radarObjects.size(), 3u);
    ASSERT_EQ(radar().borderObjects.size(), 3u);
    const char* names[] = {"Near", "Rim", "Far"};
    // The lists run in parallel: index i of radarObjects and borderObjects belongs to the i-th
    // tracked object, and later tests rely on that.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        GameObject& tracked = object(names[i]);
        EXPECT_EQ(radar().radarObjects[i]->parent(), &tracked);
        EXPECT_EQ(radar().borderObjects[i]->parent(), &tracked);
        EXPECT_EQ(markerCount(tracked), 2);
        expectNear(radar().radarObjects[i]->transform().position(), tracked.transform().position());
    }
}

TEST_F(RadarTest, InsideTheRangeAndOnItsRimTheBlipShowsBeyondItTheMarkerOnTheRim) {
    start();
    expectShown(*radar().radarObjects[0], *radar().borderObjects[0]);  // 5 away
    // The range includes its rim: sqrt(36 + 64) = 10 equals switchDistance, and the blip still
    // shows.
    expectShown(*radar().radarObjects[1], *radar().borderObjects[1]);  // exactly 10 away
    expectShown(*radar().borderObjects[2], *radar().radarObjects[2]);  // 50 away
    // On the rim in the direction of (30, 0, 40), seen from the helper at the centre.
    expectNear(radar().borderObjects[2]->transform().position(), {6, 0, 8});
    // A marker inside the range is left where it was made.
    expectNear(radar().borderObjects[0]->transform().position(), {3, 0, 4});
}

TEST_F(RadarTest, AnObjectLeavingTheRangeSwitchesInTheFirstPhysicsStepBeyondIt) {
    start();
    GameObject& near = object("Near");
    near.transform().setPosition({0, 0, -12});  // the blip moves with its object
    t.frames(1, kStep);
    expectShown(*radar().borderObjects[0], *radar().radarObjects[0]);
    // The object is 12 away on the negative z axis, so its marker is pulled back to 10. The marker
    // is a child and moved along with its object, so the radar has to place it again in world
    // space.
    expectNear(radar().borderObjects[0]->transform().position(), {0, 0, -10});
    near.transform().setPosition({0, 0, -2});
    t.frames(1, kStep);
    expectShown(*radar().radarObjects[0], *radar().borderObjects[0]);
}

TEST_F(RadarTest, TheBorderDirectionIsMeasuredFromTheHelper) {
    start(R"("Far")");
    // Moved off the centre, the helper looks at the blip from its own place; the marker stays
    // at the rim's distance from the centre along that line of sight.
    object("Player").findChild("Help")->transform().setPosition({30, 0, 0});
    // From the helper at (30, 0, 0) to Far at (30, 0, 40) the direction is (0, 0, 1). Ten units of
    // it from the centre give (0, 0, 10); measured from the centre the marker would be at (6, 0,
    // 8).
    t.frames(1, kStep);
    expectNear(radar().borderObjects[0]->transform().position(), {0, 0, 10});
}

TEST_F(RadarTest, AddingATrackedObjectChangesNothingANewOneRebuildsEveryMarker) {
    start(R"("Near", "Rim")");
    // A handle turns empty once its object is destroyed, so it tells an untouched blip from a
    // rebuilt one.
    Handle<GameObject> oldBlip = radar().radarObjects[0];
    radar().AddRadarObject(&object("Near"));
    EXPECT_EQ(radar().trackedObjects.size(), 2u);
    EXPECT_TRUE(radar().radarObjects[0] == oldBlip);

    radar().AddRadarObject(&object("Far"));
    EXPECT_FALSE(radar().waitForit);
    ASSERT_EQ(radar().trackedObjects.size(), 3u);
    EXPECT_EQ(radar().trackedObjects[2].get(), &object("Far"));
    // Destruction waits for the end of the frame, so the old markers are checked after it. Each
    // object must then have 2 markers, not the 4 a rebuild without cleanup would leave.
    t.frames(1, kStep);
    EXPECT_FALSE(oldBlip);  // destroyed at the end of the frame
    for (const char* name : {"Near", "Rim", "Far"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(markerCount(object(name)), 2);
    }
    expectShown(*radar().borderObjects[2], *radar().radarObjects[2]);
}

TEST_F(RadarTest, RemovingStopsTrackingAndDestroysBothMarkersButNotWhileTheRadarIsInactive) {
    start();
    GameObject& player = object("Player");  // found by name only while active
    player.setActive(false);
    // The request is dropped, not postponed: after reactivation the list still holds three
    // objects.
    player.get<Radar>()->RemoveRadarObject(&object("Rim"));
    EXPECT_EQ(player.get<Radar>()->trackedObjects.size(), 3u);

    player.setActive(true);
    radar().RemoveRadarObject(&object("Player"));  // not tracked: nothing
    EXPECT_EQ(radar().trackedObjects.size(), 3u);
    radar().RemoveRadarObject(&object("Rim"));
    ASSERT_EQ(radar().trackedObjects.size(), 2u);
    // Removing index 1 moves Far from 2 to 1 in all three lists; if one of them did not shrink,
    // markers would be matched with the wrong object.
    EXPECT_EQ(radar().trackedObjects[1].get(), &object("Far"));
    EXPECT_EQ(radar().radarObjects[1]->parent(), &object("Far"));
    EXPECT_EQ(radar().borderObjects.size(), 2u);
    t.frames(1, kStep);
    EXPECT_EQ(markerCount(object("Rim")), 0);
}

TEST_F(RadarTest, SceneEventsReachBothOperations) {
    start(R"("Near")", R"(, {"name": "Wiring", "components": [{"type": "TimedEvent", "waitTime": 0.1, "triggerEvent": [
        {"target": "Player", "type": "Radar", "op": "AddRadarObject", "arg": "Far"},
        {"target": "Player", "type": "Radar", "op": "RemoveRadarObject", "arg": "Near"}]}]})");
    // Ten frames of 0.02 s pass the event's wait of 0.1 s and leave time for destroyed markers to
    // go. The string arguments have to be resolved to scene objects before the calls.
    t.run(0.2, kStep);
    ASSERT_EQ(radar().trackedObjects.size(), 1u);
    EXPECT_EQ(radar().trackedObjects[0].get(), &object("Far"));
    EXPECT_EQ(markerCount(object("Near")), 0);
    EXPECT_EQ(markerCount(object("Far")), 2);
}

TEST_F(RadarTest, AnEmptyListMakesNoMarkersAndADestroyedObjectIsSkipped) {
    start("");
    EXPECT_TRUE(radar().radarObjects.empty());
    // Steps with empty lists must run without touching a marker.
    t.frames(2, kStep);

    radar().AddRadarObject(&object("Near"));
    radar().AddRadarObject(&object("Far"));
    t->destroy(object("Near"));
    t.frames(3, kStep);  // Near's blip and marker went with it
    // Entries are not compacted when an object dies: slot 0 stays as an empty handle, and the
    // radar has to step over it to reach Far in slot 1.
    EXPECT_EQ(radar().radarObjects.size(), 2u);
    EXPECT_FALSE(radar().radarObjects[0]);
    expectShown(*radar().borderObjects[1], *radar().radarObjects[1]);
}

TEST_F(RadarTest, ASceneWithoutTheTemplateOrTheHelperIsRefused) {
    // The first component lacks radarPrefab, the second helpTransform. The template and the Help
    // object both exist, so the missing field is what makes the load fail.
    for (const char* broken :
         {R"({"type": "Radar", "helpTransform": "Help"})", R"({"type": "Radar", "radarPrefab": "Blip"})"}) {
        SCOPED_TRACE(broken);
        const std::string scene =
            std::string(R"({"objects": [{"name": "Help"}, {"name": "R", "components": [)") + broken + "]}]}";
        EXPECT_FALSE(t->loadSceneFromJson("Broken", nlohmann::json::parse(scene)));
    }
}

TEST_F(RadarTest, TheOverheadCameraFollowsAtItsOwnHeightWithoutTurning) {
    start();
    object("Player").transform().setPosition({12, 3, -7});
    object("Player").transform().setEulerAngles({0, 70, 0});
    t.frames(1, kStep);
    GameObject& camera = object("RadarCamera");
    // x and z come from the player, while y stays at the camera's 50 instead of the player's 3;
    // the player's turn of 70 degrees is not taken over.
    expectNear(camera.transform().position(), {12, 50, -7});
    EXPECT_LT(angleBetween(camera.transform().rotation(), Quat::euler(90, 0, 0)), 0.1f);
    EXPECT_EQ(camera.get<Camera>()->targetTexture, "MiniMap");
}

TEST(MapHelpers, FollowCharacterTurnsWithTheTargetsHeading) {
    test::TestEngine t;
    t.load(R"({"objects": [
      {"name": "Car", "position": [4, 1, 9], "euler": [10, 135, 5]},
      {"name": "MapCamera", "position": [0, 80, 0], "euler": [90, 0, 0],
       "components": [{"type": "FollowCharacter", "MainTarget": "Car"}]}]})");
    t.frames(1);
    Transform& camera = t->find("MapCamera")->transform();
    expectNear(camera.position(), {4, 80, 9});
    // Straight down, turned with the car's heading only.
    expectNear(camera.forward(), {0, -1, 0});
    // A camera looking straight down shows its heading in its up vector. That is compared with the
    // car's forward vector flattened to the ground, which takes out the car's pitch of 10 degrees.
    const Vec3 carForward = t->find("Car")->transform().forward();
    const Vec3 flat = Vec3{carForward.x, 0, carForward.z}.normalized();
    expectNear(camera.up(), flat);
}

TEST(MapHelpers, TheMapPictureIsDrawnIntoItsScreenRectangleOnceAFrameOnceItExists) {
    test::TestEngine t;
    auto owned = std::make_unique<test::FakeGraphics>();
    // The engine takes ownership below, so this reference is valid just as long as the engine `t`
    // lives.
    test::FakeGraphics& graphics = *owned;
    graphics.shaders = {"Map/Round"};
    t->addSubsystem(std::move(owned));
    t.load(R"({"objects": [{"name": "Map", "components": [
      {"type": "GUIManager", "MiniMapTexture": "MiniMap", "MiniMapMaterial": "Map/Round",
       "_Pos": [0.75, 0.05], "_Size": [0.2, 0.3]}]}]})");
    t.frames(2);
    EXPECT_TRUE(graphics.drawn.empty());  // no camera has drawn the texture yet
    graphics.targets = {"MiniMap"};
    t.frames(3);
    ASSERT_EQ(graphics.drawn.size(), 3u);
    const auto& d = graphics.drawn.back();
    // Of 1280 x 720, from the top-left corner.
    EXPECT_FLOAT_EQ(d.rect.min.x, 960);
    // Position and size are fractions of the screen: left 0.75 * 1280 = 960, top 0.05 * 720 = 36,
    // right 960 + 0.2 * 1280 = 1216, bottom 36 + 0.3 * 720 = 252.
    EXPECT_FLOAT_EQ(d.rect.min.y, 36);
    EXPECT_FLOAT_EQ(d.rect.max.x, 1216);
    EXPECT_FLOAT_EQ(d.rect.max.y, 252);
    EXPECT_EQ(d.texture, graphics.renderTexture("MiniMap"));
    EXPECT_TRUE(d.withMaterial);
    EXPECT_EQ(d.material.shader().name, "Map/Round");
}
