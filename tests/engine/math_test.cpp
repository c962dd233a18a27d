// Rotations, Euler angles, and the number helpers whose exact results scripts rely on.
#include <gtest/gtest.h>

#include <set>

#include "engine/math/mathf.h"
#include "engine/math/noise.h"
#include "engine/math/quat.h"
#include "engine/math/random.h"

using namespace md;

namespace {

// Rotations are checked by turning known vectors or reading angles back in degrees, number helpers
// by exact results, and random numbers and noise by their range and spread over many draws.
// Vectors and angle triples go through this one comparison, which allows an absolute error per
// component, so the same tolerance means degrees in one test and lengths in another. Random
// sequences start from fixed seeds, so a run repeats exactly.
void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(Euler, ReadsBackTheAnglesItWasMadeFromInTheRangeZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    // Negative angles come back a turn higher (-10 as 350) and full turns vanish (720 as 0). Pitch
    // stays within 90 degrees of level in these cases, since beyond that the same rotation reads
    // back as other angles: pitch 100 is pitch 80 with heading and roll turned by 180.
    for (Case c :
         {Case{{10, 200, 30}, {10, 200, 30}}, Case{{0, 0, 0}, {0, 0, 0}}, Case{{-10, -20, -30}, {350, 340, 330}},
          Case{{45, 90, 135}, {45, 90, 135}}, Case{{80, 359, 1}, {80, 359, 1}}, Case{{0, 720, 0}, {0, 0, 0}}}) {
        expectNear(Quat::euler(c.in).eulerAngles(), c.out);
    }
}

TEST(Euler, AppliesRollThenPitchThenHeading) {
    // Heading 90 turns forward to +X; pitch 90 turns forward down to -Y (left-handed, Y up).
    expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), {1, 0, 0});
    expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), {0, -1, 0});
    expectNear(Quat::euler(0, 0, 90) * Vec3::right(), {0, 1, 0});
    // R = Ry * Rx * Rz: the same as composing the three single-axis rotations in that order.
    Vec3 v{0.3f, -0.5f, 0.8f};
    // The rightmost rotation acts on the vector first, so this rolls, then pitches, then turns to
    // the heading.
    Quat composed = Quat::euler(0, 40, 0) * Quat::euler(25, 0, 0) * Quat::euler(0, 0, 70);
    expectNear(Quat::euler(25, 40, 70) * v, composed * v);
}

TEST(Euler, StraightUpOrDownStillGivesARotationThatMatches) {
    Quat q = Quat::euler(90, 30, 20);
    Quat back = Quat::euler(q.eulerAngles());
    // At pitch 90 heading and roll turn about the same axis, so (90, 30, 20) and (90, 10, 0) are
    // one rotation. The angles need not match, so the rotations are compared.
    EXPECT_LT(angleBetween(q, back), 0.1f);
}

TEST(Quat, LookRotationPointsForwardAtTheTarget) {
    Vec3 dir = Vec3{3, 2, -4}.normalized();
    Quat q = Quat::lookRotation(dir, Vec3::up());
    expectNear(q * Vec3::forward(), dir);
    // Looking at the target leaves the roll open; this makes sure the result is not upside down.
    EXPECT_GT((q * Vec3::up()).y, 0);
}

TEST(Numbers, RoundsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(roundToIntHalfEven(2.5f), 2);
    EXPECT_EQ(roundToIntHalfEven(3.5f), 4);
    EXPECT_EQ(roundToIntHalfEven(-2.5f), -2);
    EXPECT_EQ(roundToIntHalfEven(1.5f), 2);
    EXPECT_EQ(roundToIntHalfEven(98.7f), 99);
}

TEST(Numbers, RemainderKeepsTheSignOfTheDividend) {
    EXPECT_FLOAT_EQ(floatRemainder(350, 360), 350);
    // The result is not wrapped into 0 to 360: -370 gives -10, not 350.
    EXPECT_FLOAT_EQ(floatRemainder(-370, 360), -10);
    EXPECT_FLOAT_EQ(floatRemainder(540, 360), 180);
    EXPECT_FLOAT_EQ(floatRemainder(-7.5f, 2), -1.5f);
}

TEST(Random, WholeNumberRangesExcludeTheUpperBoundAndReachEveryValue) {
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int v = r.range(4, 7);
        ASSERT_GE(v, 4);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
    // An empty range returns its lower bound.
    EXPECT_EQ(r.range(3, 3), 3);
}

TEST(Random, FloatRangesIncludeBothEnds) {
    Random r(1);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = r.range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // With 200000 draws about 20 should fall within 0.0001 of either end, so the extremes get this
    // close without having to hit 0 or 1 exactly.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        // Two seeds may agree on a single draw, so one difference among the 20 is enough. The |=
        // still draws from c after a difference is found, which keeps the three in step.
        differs |= x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Noise, PerlinStaysInZeroToOneAndChangesSmoothly) {
    float previous = perlinNoise(0.0f, 0.5f);
    float lo = 1, hi = 0;
    for (int i = 1; i < 5000; ++i) {
        // Steps are small in both directions, so neighbouring samples must be close, while the
        // walk crosses about 50 units in x and so meets many different values.
        float v = perlinNoise(i * 0.01f, 0.5f + i * 0.003f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        EXPECT_LT(std::abs(v - previous), 0.05f);
        previous = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.3f);  // it does wander
    EXPECT_GT(hi, 0.7f);
}
