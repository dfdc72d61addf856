/*
 * Checks the arithmetic behind bullet headings and wall bounces against worked results in degrees.
 * The fan and split tests are parameterised, each struct pairing the arguments with the expected
 * list of angles; the other tests call their function directly. No state is shared, so the bounce
 * test passes one call's result to the next by hand.
 */
#include <gtest/gtest.h>

#include "projectiles/BulletMath.h"

using namespace sw;

struct SpreadCase { int halfCount; int halfAngle; std::vector<float> angles; };
class Spread : public ::testing::TestWithParam<SpreadCase> {};
TEST_P(Spread, Angles) {
    auto c = GetParam();
    EXPECT_EQ(SpreadAngles(0, c.halfCount, c.halfAngle), c.angles);
}
// The step is an integer division: 45 / 2 = 22 puts the outer shot at 44, and 10 / 3 = 3 ends at
// 9. The order is the centre, the positive side outwards, then the negative side.
INSTANTIATE_TEST_SUITE_P(Fans, Spread,
                         ::testing::Values(SpreadCase{2, 45, {0, 22, 44, -22, -44}},  // integer step 22
                                           SpreadCase{1, 45, {0, 45, -45}},
                                           SpreadCase{0, 45, {0}},
                                           SpreadCase{-1, 45, {}},
                                           SpreadCase{3, 10, {0, 3, 6, 9, -3, -6, -9}}));

TEST(Spread, AroundOwnHeading) { EXPECT_EQ(SpreadAngles(180, 1, 30), (std::vector<float>{180, 210, 150})); }

struct PlasmaCase { int count; float delta; std::vector<float> angles; };
class Plasma : public ::testing::TestWithParam<PlasmaCase> {};
TEST_P(Plasma, Angles) {
    auto c = GetParam();
    auto a = PlasmaAngles(0, c.count, c.delta);
    // Must stop on a mismatch, as the loop indexes the expected list by the actual size.
    ASSERT_EQ(a.size(), c.angles.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], c.angles[i], 1e-4);
}
INSTANTIATE_TEST_SUITE_P(Splits, Plasma,
                         ::testing::Values(PlasmaCase{5, 30, {-30, -15, 0, 15, 30}}, PlasmaCase{1, 30, {0}},
                                           PlasmaCase{0, 30, {0}}, PlasmaCase{2, 45, {-45, 45}}));

TEST(Homing, TargetAheadAndBehind) {
    auto ahead = HomingAngle({0, 0}, {1, 1});
    EXPECT_NEAR(ahead.angle, 45, 1e-4);
    EXPECT_FALSE(ahead.stopSeeking);
    auto behind = HomingAngle({0, 0}, {-0.1f, -1});
    EXPECT_FLOAT_EQ(behind.angle, 135);
    EXPECT_TRUE(behind.stopSeeking);
    auto edge = ClampHomingAngle(-135);
    EXPECT_FLOAT_EQ(edge.angle, -135);
    EXPECT_FALSE(edge.stopSeeking);
}

TEST(SinWobble, PeakAtStart) {
    EXPECT_NEAR(SinWobbleAngle(4, 10, 1, 0), std::atan(4.0f) * Rad2Deg, 1e-4);
    EXPECT_NEAR(SinWobbleAngle(4, 10, -1, 0), -std::atan(4.0f) * Rad2Deg, 1e-4);
}

TEST(LanToa, CentreBulletSeeksAtOnceSideBulletsSwingInwards) {
    EXPECT_TRUE(LanToaSchedule(0).seekAtOnce);
    auto s = LanToaSchedule(0.15f);
    EXPECT_FALSE(s.seekAtOnce);
    // With t = 0.0515 the first wait is t / 2, the swing 7t and the second wait t.
    EXPECT_NEAR(s.firstWait, 0.02575f, 1e-5);  // t = (0.15 + 5) / 100
    EXPECT_NEAR(s.swingTime, 0.3605f, 1e-5);
    EXPECT_NEAR(s.secondWait, 0.0515f, 1e-5);
    EXPECT_FLOAT_EQ(s.swingTo, -5);
    EXPECT_FLOAT_EQ(LanToaSchedule(-0.15f).swingTo, 5);
}

TEST(Bounce, SideThenNotSameWallAgain) {
    // The offset reaches towards the wall: -2.9 - 0.2 = -3.1 is past -3. The bounce zeroes it, so
    // the second call, still at -2.9, does not turn the bullet back.
    auto b = BounceStep({-2.9f, 0}, {0, 0, 30}, 0.2f, 0.2f, -3, 3, -5, 5);
    EXPECT_TRUE(b.bounced);
    EXPECT_FLOAT_EQ(b.euler.z, -30);
    EXPECT_FLOAT_EQ(b.offset, 0);
    auto again = BounceStep({-2.9f, 0}, b.euler, b.offset, 0.2f, -3, 3, -5, 5);
    EXPECT_FALSE(again.bounced);
    EXPECT_FLOAT_EQ(again.offset, 0.2f);
    // The top wall gives 180 - 30 = 150, where a side wall negates the heading.
    auto top = BounceStep({0, 4.9f}, {0, 0, 30}, 0.2f, 0.2f, -3, 3, -5, 5);
    EXPECT_TRUE(top.bounced);
    EXPECT_FLOAT_EQ(top.euler.z, 150);
}
