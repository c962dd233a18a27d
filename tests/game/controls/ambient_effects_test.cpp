// The small ambient scripts: floating on the sea, turning and spinning, keeping an orientation,
// the fireworks copy and the weather kept to its levels.
#include <gtest/gtest.h>

#include "engine/scene/content_library.h"
#include "game/controls/add_buoyancy.h"
#include "packages/ocean/ocean.h"
#include "packages/valuetween/value_tween.h"
#include "tests/support/test_engine.h"

using namespace md;

namespace {

// At this step a run of one second is 60 frames.
constexpr float kDt = 1.0f / 60;

// A sea that rises evenly along x and z, to read the tilt from.
class SlopedSea : public pkg::Ocean {
public:
    float riseX = 0;  // metres per metre
    float riseZ = 0;
    float waterHeight(Vec3 p) const override { return seaLevel + riseX * p.x + riseZ * p.z; }
    // Registering both slopes as fields lets the scene JSON set them; inheriting the base's fields
    // keeps seaLevel settable too.
    static void reflect(Reflector<SlopedSea>& r) {
        r.inherit<pkg::Ocean>().field<&SlopedSea::riseX>("riseX").field<&SlopedSea::riseZ>("riseZ");
    }
};

// Compares plain numbers, so 359.9 and -0.1 degrees count as far apart; angles that may come out
// negative go through signedAngle first.
void expectNear(Vec3 got, Vec3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// Degrees in -180..180, for angles read back in 0..360.
float signedAngle(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

// Registers SlopedSea with the engine, so that scene text can name it as a component type.
class AmbientTest : public ::testing::Test {
protected:
    AmbientTest() : t([](Registry& r) { r.add<SlopedSea>("SlopedSea"); }) {}

    // Takes the scene's objects as comma-separated JSON without the enclosing brackets and runs
    // one frame, so checks right after it see the result of the first update. A further call
    // replaces the former scene, which lets the table tests share one engine. The scene name
    // matters to the weather script.
    void start(const std::string& objects, const std::string& scene = "Test") {
        t.load(R"({"objects": [)" + objects + "]}", scene);
        t.frames(1, kDt);
    }
    // The object must exist: the result of the search is dereferenced unchecked.
    Transform& at(const std::string& name) { return t->find(name)->transform(); }

    test::TestEngine t;
};

}  // namespace

// The height is set outright, not approached: from y -40 one frame brings the buoy to 2 + 0.5 =
// 2.5, while x and z keep their values.
TEST_F(AmbientTest, OnAFlatSeaTheObjectSitsAtTheOffsetAboveItLevelWhateverItsHeight) {
    start(R"({"name": "Ocean", "components": [{"type": "Ocean", "seaLevel": 2}]},
             {"name": "Buoy", "position": [5, -40, 7], "euler": [20, 0, 10],
              "components": [{"type": "AddBuoyancy", "m_offset": 0.5}]})");
    expectNear(at("Buoy").position(), {5, 2.5f, 7});
    expectNear(at("Buoy").localEulerAngles(), {0, 0, 0});
}

// The tilt is the height difference between opposite samples times m_tilt. In the last case riseZ
// 0.1 gives 0.2 over the 2 m between samples, so 0.2 * 20 = 4 degrees of pitch, negative because
// the sea is higher ahead; riseX -0.05 gives a roll of -2.
TEST_F(AmbientTest, TheObjectTiltsWithTheSlopeAndLosesItsHeading) {
    struct Case {
        const char* sea;
        Vec3 euler;  // pitch, heading, roll in -180..180
    };
    const Case cases[] = {
        {R"("riseX": 0.05)", {0, 0, 2}},   // 0.1 higher at +x than at -x: roll of 2
        {R"("riseZ": 0.05)", {-2, 0, 0}},  // higher ahead: the nose goes up
        {R"("riseX": -0.05, "riseZ": 0.1)", {-4, 0, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sea);
        start(std::string(R"({"name": "Ocean", "components": [{"type": "SlopedSea", )") + c.sea + R"(}]},
                 {"name": "Buoy", "euler": [0, 45, 0], "components": [{"type": "AddBuoyancy", "m_tilt": 20}]})");
        const Vec3 e = at("Buoy").localEulerAngles();
        expectNear({signedAngle(e.x), signedAngle(e.y), signedAngle(e.z)}, c.euler);
        EXPECT_NEAR(at("Buoy").position().y, 0, 1e-4f);  // the four samples average to the centre
    }
}

// The first case lacks the object named Ocean, the second has it without the component. Six frames
// pass in each, one of them in start, yet the message may appear only once. The heading of 45 must
// survive, unlike on a working sea.
TEST_F(AmbientTest, WithoutTheOceanOrItsSurfaceTheObjectSaysSoOnceAndStaysPut) {
    struct Case {
        const char* ocean;
        const char* message;
    };
    const Case cases[] = {{R"({"name": "Sea"})", "Could not find ocean game object"},
                          {R"({"name": "Ocean"})", "Could not find ocean script"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The cases share one log, so lines from the former case must not be counted.
        t.log().clear();
        start(std::string(c.ocean) + R"(, {"name": "Buoy", "position": [1, 9, 1], "euler": [0, 45, 0],
                                           "components": [{"type": "AddBuoyancy"}]})");
        t.frames(5, kDt);
        EXPECT_EQ(t.log().count(c.message), 1);
        expectNear(at("Buoy").position(), {1, 9, 1});
        EXPECT_NEAR(at("Buoy").eulerAngles().y, 45, 1e-3f);
    }
}

TEST_F(AmbientTest, TheOceansWaveTravelsAlongItsHeading) {
    start(R"({"name": "Ocean", "components": [{"type": "Ocean", "seaLevel": 1, "waveHeight": 0.5,
              "waveLength": 8, "waveSpeed": 2, "waveHeading": 90}]})");
    const auto& sea = *t->find("Ocean")->get<pkg::Ocean>();
    // The clock has already moved on by the frame in start, so the crest's place is worked out
    // from the time read here.
    const float now = static_cast<float>(t->time().time());
    // A crest a quarter wave ahead of where the phase is 0; the height is the same across the wave.
    const float crestX = 2 + 2 * now;
    // A quarter of the 8 m wave is 2 m, and the wave has moved 2 m per second since time 0. The
    // crest stands at 1 + 0.5 = 1.5; half a wave further, at +4, lies the trough at 1 - 0.5 = 0.5.
    EXPECT_NEAR(sea.waterHeight({crestX, 0, 0}), 1.5f, 1e-3f);
    EXPECT_NEAR(sea.waterHeight({crestX, 0, 30}), 1.5f, 1e-3f);
    EXPECT_NEAR(sea.waterHeight({crestX + 4, 0, 0}), 0.5f, 1e-3f);
    t.run(1, kDt);
    EXPECT_NEAR(sea.waterHeight({crestX + 2, 0, 0}), 1.5f, 1e-3f);  // 2 m further a second later
}

// The values for X and Z are set but their switches are not, so those angles must stay 0. Half of
// the five seconds gives 45 of the 90 degrees.
TEST_F(AmbientTest, RotateObjTurnsTheChosenAxisToItsAngleOverFiveSecondsAtConstantSpeed) {
    start(R"({"name": "Gate", "euler": [0, 0, 0], "components": [{"type": "Rotate_Obj", "rotateY": true,
              "Rotate_Yvalue": 90, "Rotate_Xvalue": 40, "Rotate_Zvalue": 40}]})");
    t.run(2.5 - kDt, kDt);  // the tween began with the scene, one frame before
    EXPECT_NEAR(at("Gate").localEulerAngles().y, 45, 0.5f);
    // Goes slightly past the end of the turn, to see that the angle stops at its target.
    t.run(2.6, kDt);
    expectNear(at("Gate").localEulerAngles(), {0, 90, 0}, 1e-2f);
}

TEST_F(AmbientTest, RotateObjActsAgainOnEveryEnabling) {
    start(R"({"name": "Gate", "components": [{"type": "Rotate_Obj", "rotateX": true, "Rotate_Xvalue": 30}]})");
    GameObject& gate = *t->find("Gate");
    t.run(6, kDt);
    EXPECT_NEAR(gate.transform().localEulerAngles().x, 30, 1e-2f);
    // Back to 0 first, so that reaching 30 again can only come from a second turn.
    gate.transform().setLocalEulerAngles({0, 0, 0});
    gate.setActive(false);
    gate.setActive(true);
    // No frame has run since the enabling, so the tween must have begun within setActive itself.
    EXPECT_TRUE(pkg::ValueTween::isTweening(gate, pkg::Axis::X));
    t.run(6, kDt);
    EXPECT_NEAR(gate.transform().localEulerAngles().x, 30, 1e-2f);
}

// Over one second tazo_rotate turns by rotate_y degrees, here 180. RotationHelper turns about the
// object's right axis, 10 degrees by default and 30 with a multiplier of 3.
TEST_F(AmbientTest, SpinnersTurnByScaledTimeAboutTheirOwnAxes) {
    start(R"({"name": "Tazo", "euler": [0, 0, 30], "components": [{"type": "tazo_rotate", "rotate_y": 180}]},
             {"name": "Wheel", "euler": [0, 90, 0], "components": [{"type": "RotationHelper"}]},
             {"name": "Fan", "components": [{"type": "RotationHelper", "multiplier": 3}]})");
    // The frame in start has already turned the objects, so the turns are measured from here and
    // not from the angles in the scene text.
    const Quat tazo = at("Tazo").rotation();
    const Quat wheel = at("Wheel").rotation();
    const Quat fan = at("Fan").rotation();
    t.run(1, kDt);
    EXPECT_NEAR(angleBetween(at("Tazo").rotation(), tazo), 180, 0.1f);
    // About its own (tilted) up axis: the tilt stays.
    EXPECT_NEAR(dot(at("Tazo").up(), tazo * Vec3::up()), 1, 1e-4f);
    EXPECT_NEAR(angleBetween(at("Wheel").rotation(), wheel), 10, 0.05f);
    EXPECT_NEAR(dot(at("Wheel").right(), wheel * Vec3::right()), 1, 1e-4f);
    EXPECT_NEAR(angleBetween(at("Fan").rotation(), fan), 30, 0.1f);

    // With the time scale at 0 the frames still run but scaled time stands still, so the rotation
    // must stay exactly equal.
    t->time().setTimeScale(0);
    const Quat paused = at("Tazo").rotation();
    t.run(1, kDt);
    EXPECT_EQ(at("Tazo").rotation(), paused);
}

// Smoke keeps its world rotation while its turning parent carries its position around. Sign copies
// the camera's rotation wherever it stands, whereas Face points at the camera's position.
TEST_F(AmbientTest, OrientationKeepersHoldTheStartRotationTheCamerasOrFaceTheCamera) {
    start(R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 5, -10], "euler": [20, 30, 0],
              "components": [{"type": "Camera"}]},
             {"name": "Truck", "components": [{"type": "tazo_rotate", "rotate_y": 90}],
              "children": [{"name": "Smoke", "position": [0, 2, -3], "euler": [-90, 0, 0],
                            "components": [{"type": "ParticleIdenticalRotation"}]}]},
             {"name": "Sign", "position": [4, 0, 0], "components": [{"type": "BillBoard"}]},
             {"name": "Face", "position": [0, 5, 10], "components": [{"type": "LookAtCamera", "CameraObj": "Main Camera"}]})");
    // The truck starts unturned, so the child's local angles are also its world rotation at the
    // start.
    const Quat smokeStart = Quat::euler(-90, 0, 0);
    t.run(1, kDt);
    GameObject& smoke = *t->find("Truck")->findChild("Smoke");
    EXPECT_LT(angleBetween(smoke.transform().rotation(), smokeStart), 0.1f);
    expectNear(smoke.transform().position(), at("Truck").transformPoint({0, 2, -3}));  // still follows
    EXPECT_GT(distance(smoke.transform().position(), {0, 2, -3}), 1);                  // which has turned

    EXPECT_LT(angleBetween(at("Sign").rotation(), at("Main Camera").rotation()), 0.1f);
    // Face and camera are both at x 0 and height 5, so the direction between them is straight
    // along -z with no pitch.
    expectNear(at("Face").forward(), Vec3{0, 0, -1});
    expectNear(at("Face").up(), Vec3{0, 1, 0});
}

TEST_F(AmbientTest, FireWorksPlacesOneFreeCopyAtItsOwnPlacement) {
    // Added before the scene loads, because the launcher makes its copy in the first frame.
    t->content()->addTemplate("Burst", nlohmann::json::parse(R"({"name": "Burst", "euler": [0, 0, 45]})"));
    start(R"({"name": "Stage", "position": [1, 1, 1], "children": [
               {"name": "Launcher", "position": [2, 3, 4], "euler": [0, 90, 0],
                "components": [{"type": "FireWorks", "objToInstantiate": "Burst"}]}]})");
    int copies = 0;
    // Looks among the root objects only, so a copy parented under the stage or the launcher would
    // not be counted.
    for (auto& root : t->roots())
        if (root->name() == "Burst(Clone)") ++copies;
    ASSERT_EQ(copies, 1);
    Transform& copy = t->find("Burst(Clone)")->transform();
    EXPECT_EQ(copy.gameObject().parent(), nullptr);
    // The world position is the stage's (1, 1, 1) plus the launcher's local (2, 3, 4). The
    // launcher's rotation replaces the 45 degree roll in the template.
    expectNear(copy.position(), {3, 4, 5});
    EXPECT_LT(angleBetween(copy.rotation(), Quat::euler(0, 90, 0)), 0.1f);
    GameObject& stage = *t->find("Stage");
    // Switching the parent off and on enables the launcher again, which must not produce a second
    // copy.
    stage.setActive(false);
    stage.setActive(true);
    t.frames(2, kDt);
    copies = 0;
    for (auto& root : t->roots())
        if (root->name() == "Burst(Clone)") ++copies;
    EXPECT_EQ(copies, 1);  // only at the first frame
}

// Level names are compared whole: rain stays in Level-3 but not in Level-30, snow in Level-1 but
// not in Level-10. Object names are case-sensitive, and an object with another name is left alone
// in whatever level it stands.
TEST_F(AmbientTest, RainAndSnowStayOnlyInTheirLevels) {
    struct Case {
        const char* object;
        const char* scene;
        bool stays;
    };
    const Case cases[] = {
        {"Rain Mobile Heavy", "Level-3", true},    {"Rain Mobile Heavy", "Level-9", true},
        {"Rain Mobile Heavy", "Level-1", false},   {"Rain Mobile Heavy", "Level-30", false},
        {"Snow Mobile Medium", "Level-1", true},   {"Snow Mobile Medium", "Level-", true},
        {"Snow Mobile Medium", "Level-10", false}, {"Snow Mobile Medium", "Level-3", false},
        {"rain mobile heavy", "Level-1", true},    {"Fog", "Level-5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.object) + " in " + c.scene);
        start(std::string(R"({"name": ")") + c.object + R"(", "components": [{"type": "ActivateDeactivateRainSnow"}]})",
              c.scene);
        const auto& roots = t->roots();
        // An object sent away is only deactivated, not destroyed, so it still counts as the one
        // root.
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(roots[0]->activeSelf(), c.stays);
    }
}

// Level-1 keeps snow but not rain, so after the renaming the same object must switch itself off
// during setActive(true), before another frame runs.
TEST_F(AmbientTest, TheWeatherCheckRunsAgainOnEveryEnabling) {
    start(R"({"name": "Snow Mobile Medium", "components": [{"type": "ActivateDeactivateRainSnow"}]})", "Level-1");
    GameObject& snow = *t->find("Snow Mobile Medium");
    snow.setActive(false);
    snow.setName("Rain Mobile Heavy");  // the name counts at each enabling
    snow.setActive(true);
    EXPECT_FALSE(snow.activeSelf());
}
