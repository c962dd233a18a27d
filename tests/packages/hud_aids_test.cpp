// The HUD's aids: the speed readout, the pointer to the next objective, and the flash and count
// of a checkpoint taken.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas_group.h"
#include "packages/hud/checkpoint_flash.h"
#include "packages/hud/objective_pointer.h"
#include "packages/hud/speed_readout.h"
#include "packages/vehicle/vehicle_selector.h"
#include "tests/support/test_engine.h"

using namespace md;
using md::test::TestEngine;

namespace {

// A car the selector drives (a bare body), a camera behind it looking north, three places to go,
// and the HUD's three aids.
const char* kScene = R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 2, -6], "components": [{"type": "Camera"}]},
  {"name": "Car", "active": false, "components": [{"type": "Rigidbody", "useGravity": false}]},
  {"name": "Ahead", "position": [0, 0, 40]},
  {"name": "Right", "position": [30, 0, 30]},
  {"name": "Behind", "position": [0, 0, -20]},
  {"name": "HUD", "components": [{"type": "Canvas"}, {"type": "VehicleSelector", "vehicles": ["Car"]}], "children": [
    {"name": "Speed", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "SpeedReadout", "label": "HUD/Speed"}]},
    {"name": "Objective", "components": [{"type": "RectTransform"},
       {"type": "ObjectivePointer", "arrow": "HUD/Objective/Arrow", "label": "HUD/Objective/Distance",
        "targets": ["Ahead", "Right", "Behind"]}], "children": [
      {"name": "Arrow", "components": [{"type": "RectTransform"}]},
      {"name": "Distance", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "Flash", "components": [{"type": "CheckpointFlash", "banner": "HUD/Flash/Banner",
                                      "label": "HUD/Flash/Banner/Text", "total": 3}], "children": [
      {"name": "Banner", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"}], "children": [
        {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]}]})";

class HudAidsTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.load(kScene);
        t->find("HUD")->get<pkg::VehicleSelector>()->spawnVehicle(0);
        t.frames(1);
    }
    std::string text(const char* path) { return t->find(path)->get<Text>()->text; }

    TestEngine t;
};

}  // namespace

TEST_F(HudAidsTest, TheSpeedReadoutShowsTheDrivenVehiclesSpeedInWholeKilometresAnHour) {
    EXPECT_EQ(text("HUD/Speed"), "0 km/h");
    t->find("Car")->get<Rigidbody>()->setVelocity({3, -4, -9.5f});  // 10 m/s over the ground, backwards and aslant
    t.frames(2);
    EXPECT_EQ(text("HUD/Speed"), "36 km/h");
}

TEST_F(HudAidsTest, ThePointerTurnsTowardsTheFirstTargetStillThereAndHidesWhenNoneIsLeft) {
    auto* pointer = t->find("HUD/Objective")->get<pkg::ObjectivePointer>();
    GameObject* arrow = t->find("HUD/Objective/Arrow");
    struct Step {
        const char* reached;  // removed before the frame, as a checkpoint removes itself
        float bearing;
        const char* distance;
    };
    const Step steps[] = {{nullptr, 0, "40 m"}, {"Ahead", 45, "42 m"}, {"Right", 180, "20 m"}};
    for (const Step& s : steps) {
        if (s.reached) t->destroy(*t->find(s.reached));
        t.frames(2);  // gone at the end of the first
        EXPECT_NEAR(std::abs(pointer->bearing()), s.bearing, 0.01f) << (s.reached ? s.reached : "start");
        EXPECT_NEAR(arrow->transform().localEulerAngles().z, std::fmod(360 - s.bearing, 360.0f), 0.01f);
        EXPECT_EQ(text("HUD/Objective/Distance"), s.distance);
        EXPECT_TRUE(arrow->activeSelf());
    }
    // The camera's view, not north, is straight ahead: turned to face east, "Behind" lies to the right.
    t->find("Camera")->transform().setRotation(Quat::euler(0, 90, 0));
    t.frames(1);
    EXPECT_NEAR(pointer->bearing(), 90, 0.01f);
    t->destroy(*t->find("Behind"));
    t.frames(2);
    EXPECT_EQ(pointer->current(), nullptr);
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_EQ(text("HUD/Objective/Distance"), "");
    pointer->PointAt(t->find("Camera"));  // a scene event points it anywhere
    t.frames(1);
    EXPECT_TRUE(arrow->activeSelf());
    EXPECT_EQ(text("HUD/Objective/Distance"), "6 m");
}

TEST_F(HudAidsTest, ACheckpointTakenCountsAndFlashesTheBannerThenFadesIt) {
    auto* flash = t->find("HUD/Flash")->get<pkg::CheckpointFlash>();
    GameObject* banner = flash->banner.get();  // hidden, so not found by name
    EXPECT_FALSE(banner->activeSelf()) << "hidden until the first checkpoint";
    flash->Taken();
    flash->Taken();
    EXPECT_EQ(flash->label->text, "Checkpoint 2 / 3");
    // Frames of 1/20 s: blinking for 0.6 s, held to 1.6 s, faded out by 2.2 s.
    const struct {
        int frames;
        float alpha;
    } steps[] = {{1, 1}, {3, 0.25f}, {13, 1}, {30, 1}, {38, 0.5f}, {45, 0}};
    int done = 0;
    for (auto s : steps) {
        t.frames(s.frames - done, 1.0f / 20);
        done = s.frames;
        EXPECT_NEAR(banner->get<CanvasGroup>()->alpha, s.alpha, 0.02f) << "after " << s.frames << " frames";
        EXPECT_EQ(banner->activeSelf(), s.alpha > 0) << "after " << s.frames << " frames";
    }
    EXPECT_EQ(flash->count(), 2);
}

TEST(ObjectivePointerPanel, ALevelWithoutTargetsShowsNoPanelAndAPointAtBringsItBack) {
    TestEngine t;
    t.load(R"({"objects": [{"name": "Goal", "position": [0, 0, 9]},
      {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
        {"name": "Objective", "components": [{"type": "RectTransform"},
           {"type": "ObjectivePointer", "panel": "HUD/Objective/Panel", "arrow": "HUD/Objective/Panel/Arrow"}],
         "children": [{"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image"}],
                       "children": [{"name": "Arrow", "components": [{"type": "RectTransform"}]}]}]}]}]})");
    auto* pointer = t->find("HUD/Objective")->get<pkg::ObjectivePointer>();
    t.frames(1);
    EXPECT_FALSE(pointer->panel->activeSelf());
    EXPECT_TRUE(pointer->arrow->activeSelf()) << "only the panel is switched";
    pointer->PointAt(t->find("Goal"));
    t.frames(1);
    EXPECT_TRUE(pointer->panel->activeSelf());
    EXPECT_NEAR(pointer->distance(), 9, 1e-3);  // from the origin: no vehicle and no camera here
}
