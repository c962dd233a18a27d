// The gearbox on its own: the automatic's shifts by engine speed, the holds that keep a gear,
// finding reverse with two pedals, presses in both modes, and the torque curve between its points.
#include <gtest/gtest.h>

#include "packages/vehicle/gearbox.h"
#include "packages/vehicle/torque_curve.h"

using pkg::Gearbox;
using pkg::GearboxInputs;
using pkg::GearboxSettings;

namespace {

// Every test starts with a new gearbox and new settings. The settings are handed over with each
// call, so a test can change `s` at any point. Apart from the manual test, the tests rely on the
// automatic being the default.
class GearboxTest : public ::testing::Test {
protected:
    GearboxTest() {
        // The settings hold only a pointer to the ratios, so the vector has to live as long as
        // they are used; both are members of the fixture.
        s.forwardRatios = &ratios;
        s.shiftTime = 0.2f;
    }
    // Runs the automatic with the same inputs until any shift under way has finished.
    void step(const GearboxInputs& in, float seconds = 0.5f) {
        // Runs for a fixed time and does not ask whether a shift is under way. The default of 0.5
        // s is enough because a shift takes 0.2 s.
        for (float t = 0; t < seconds; t += 0.02f) box.update(s, in, 0.02f);
    }

    std::vector<float> ratios = {3.0f, 2.0f, 1.4f, 1.0f};
    GearboxSettings s;
    Gearbox box;
};

}  // namespace

TEST_F(GearboxTest, TheAutomaticShiftsUpAboveAndDownBelowItsEngineSpeeds) {
    struct Case {
        int from;
        float rpm;
        bool holdUp, holdDown;
        int to;
    };
    // The pairs close in on the shift points from both sides: up somewhere between 5900 and 6100
    // rpm, down between 2900 and 3100.
    const Case cases[] = {
        {1, 6100, false, false, 2}, {1, 5900, false, false, 1}, {3, 2900, false, false, 2},
        {3, 3100, false, false, 3}, {4, 7000, false, false, 4},  // no gear above the top
        {1, 6100, false, true, 1},                               // a held downshift keeps it from going up
        {3, 2900, true, false, 3},                               // a held upshift keeps it from going down
    };
    for (const Case& c : cases) {
        box.reset();
        // A reset leaves first gear, so reaching gear 3 takes two presses.
        for (int g = 1; g < c.from; ++g) box.pressUp(s);
        GearboxInputs between;  // the engine between the shift points while the press pause runs out
        between.rpm = 4500;
        between.forwardSpeed = 10;
        // 4500 rpm asks for no shift either way, and 1.5 s outlasts the pause that follows a
        // press. Without this wait the automatic would still be leaving the pressed gear alone and
        // the cases that expect a shift would fail.
        step(between, 1.5f);
        ASSERT_EQ(box.gear(), c.from);
        GearboxInputs in;
        in.rpm = c.rpm;
        in.accel = 1;
        in.forwardSpeed = 10;
        in.holdUp = c.holdUp;
        in.holdDown = c.holdDown;
        // A single update is enough, as the gear number changes when a shift begins, not when it
        // ends.
        box.update(s, in, 0.02f);
        EXPECT_EQ(box.gear(), c.to) << "from " << c.from << " at " << c.rpm << " rpm";
    }
}

TEST_F(GearboxTest, AShiftTakesItsTimeAndOneShiftAtATime) {
    GearboxInputs in;
    in.rpm = 9000;
    in.accel = 1;
    in.forwardSpeed = 20;
    box.update(s, in, 0.02f);
    EXPECT_EQ(box.gear(), 2);
    EXPECT_TRUE(box.shifting());
    // With a shift time of 0.2 s, this update leaves 0.1 s to go. The next one uses that up and,
    // with the engine still at 9000 rpm, starts the following shift in the same call.
    box.update(s, in, 0.1f);
    EXPECT_EQ(box.gear(), 2) << "no second shift while the first is under way";
    box.update(s, in, 0.1f);
    EXPECT_EQ(box.gear(), 3) << "the next shift begins when the first has finished";
}

TEST_F(GearboxTest, InTheAirTheAutomaticKeepsItsGear) {
    GearboxInputs revving;
    revving.rpm = 9000;
    revving.accel = 1;
    revving.forwardSpeed = 20;
    // The same revs that shift up at once on the ground must not do so here, even over two
    // seconds. Back on the ground a single update shifts, so nothing else was holding the gear.
    revving.onGround = false;
    step(revving, 2);
    EXPECT_EQ(box.gear(), 1);
    revving.onGround = true;
    box.update(s, revving, 0.02f);
    EXPECT_EQ(box.gear(), 2);
}

TEST_F(GearboxTest, TheBrakeAtAStandstillEngagesReverseAndTheAcceleratorTakesItBack) {
    GearboxInputs brake;
    brake.brake = 1;
    brake.forwardSpeed = 3;
    step(brake);
    EXPECT_EQ(box.gear(), 1) << "still rolling forward: the brake only brakes";
    brake.forwardSpeed = 0.1f;
    step(brake);
    EXPECT_EQ(box.gear(), Gearbox::kReverse);
    // The ratio carries the direction of drive in its sign.
    EXPECT_LT(box.ratio(s), 0);

    GearboxInputs accel;
    accel.accel = 1;
    accel.forwardSpeed = -4;
    step(accel);
    EXPECT_EQ(box.gear(), Gearbox::kReverse) << "reversing fast: the accelerator brakes first";
    accel.forwardSpeed = -0.2f;
    step(accel);
    EXPECT_EQ(box.gear(), 1);
}

TEST_F(GearboxTest, PressesShiftOneGearAndTheAutomaticLeavesThemAloneForAMoment) {
    box.pressUp(s);
    EXPECT_EQ(box.gear(), 2);
    GearboxInputs lowRevs;
    lowRevs.rpm = 1500;
    lowRevs.accel = 1;
    lowRevs.forwardSpeed = 5;
    // 1500 rpm is far below the downshift point, so the automatic wants first gear throughout and
    // only the pause after the press holds it off.
    step(lowRevs, 0.5f);
    EXPECT_EQ(box.gear(), 2) << "a fresh press is not undone at once";
    step(lowRevs, 1.0f);
    EXPECT_EQ(box.gear(), 1) << "then the automatic takes over again";

    // No update runs between the two presses, so a press takes effect at once and does not wait
    // for a shift to finish.
    box.pressDown(s);
    box.pressDown(s);
    EXPECT_EQ(box.gear(), Gearbox::kReverse) << "down through neutral into reverse";
    box.pressDown(s);
    EXPECT_EQ(box.gear(), Gearbox::kReverse) << "nothing below reverse";
    // Five presses go from reverse through neutral to fourth; the other five must change nothing.
    for (int i = 0; i < 10; ++i) box.pressUp(s);
    EXPECT_EQ(box.gear(), 4) << "nothing above the top gear";
}

TEST_F(GearboxTest, AManualGearboxShiftsOnlyWhenPressed) {
    s.automatic = false;
    GearboxInputs in;
    // These revs would make the automatic shift up, so staying in first shows that the manual
    // setting is obeyed.
    in.rpm = 9000;
    in.brake = 1;
    step(in, 2);
    EXPECT_EQ(box.gear(), 1);
    box.pressDown(s);
    EXPECT_EQ(box.gear(), Gearbox::kNeutral);
    // A ratio of zero means no drive in neutral.
    EXPECT_EQ(box.ratio(s), 0);
}

TEST(TorqueCurveTest, JoinsItsPointsWithStraightLinesAndHoldsBeyondTheEnds) {
    const std::vector<md::Vec2> curve = {{1000, 0.5f}, {3000, 1.0f}, {6000, 0.7f}};
    struct Case {
        float rpm, share;
    };
    // 2000 is halfway from 1000 to 3000, so its share is halfway from 0.5 to 1.0, which is 0.75;
    // 4500 is halfway down from 1.0 to 0.7, which is 0.85. Speeds of 0 and 9000 take the value of
    // the nearest end.
    for (Case c : {Case{0, 0.5f}, Case{1000, 0.5f}, Case{2000, 0.75f}, Case{3000, 1.0f}, Case{4500, 0.85f},
                   Case{6000, 0.7f}, Case{9000, 0.7f}})
        EXPECT_NEAR(pkg::torqueShare(curve, c.rpm), c.share, 1e-5f) << c.rpm << " rpm";
    // Without any points the torque is not scaled at all.
    EXPECT_EQ(pkg::torqueShare({}, 4000), 1.0f);
}
