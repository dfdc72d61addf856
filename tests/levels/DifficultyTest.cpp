/*
 * Checks the scaling of enemy health and damage by difficulty, the lookup of levels in their list,
 * and two small drop and label helpers, on plain functions and values without a scene.
 */
#include <gtest/gtest.h>

#include "levels/Difficulty.h"

using namespace sw;

struct DiffCase { float difficulty; float health; float damage; };
class DifficultyFactors : public ::testing::TestWithParam<DiffCase> {};

// Enemy with 100 health and bullets of 20: halves round to the even neighbour.
TEST_P(DifficultyFactors, ScaleHealthAndDamage) {
    auto c = GetParam();
    // Health grows in proportion, 100 * 2.5 = 250, while damage moves in steps: 7.5 and 12.5 both
    // give 30.
    EXPECT_FLOAT_EQ(DifficultyHealth(100, c.difficulty), c.health);
    EXPECT_FLOAT_EQ(DifficultyDamage(20, c.difficulty), c.damage);
}
INSTANTIATE_TEST_SUITE_P(Factors, DifficultyFactors,
                         ::testing::Values(DiffCase{1, 100, 20}, DiffCase{2.5f, 250, 20}, DiffCase{7.5f, 750, 30},
                                           DiffCase{12.5f, 1250, 30}, DiffCase{17.5f, 1750, 40}));

#include "levels/LevelData.h"
#include "ui/LevelWidgets.h"
#include "ui/Widgets.h"

TEST(LevelData, GetLevelClampsIntoTheList) {
    LevelData d;
    d.Levels = {"levels/Level1", "levels/Level2", "levels/Level3"};
    EXPECT_EQ(d.GetLevel(1), "levels/Level1");
    EXPECT_EQ(d.GetLevel(3), "levels/Level3");
    EXPECT_EQ(d.GetLevel(4), "levels/Level3");  // beyond the last: the last valid entry
    EXPECT_EQ(d.GetLevel(0), "levels/Level1");
    // An empty list has no entry to clamp to and gives an empty string.
    EXPECT_EQ(LevelData{}.GetLevel(1), "");
}

TEST(LevelWidgets, GemDropBelowChanceAndCoinFormat) {
    EXPECT_FALSE(DiamondController::Drops(0, 0));
    // The first number must lie below the second: 9 against 10 drops, 10 does not.
    EXPECT_TRUE(DiamondController::Drops(9, 10));
    EXPECT_FALSE(DiamondController::Drops(10, 10));
    EXPECT_EQ(Format0("{0}<sprite=0>", "360"), "360<sprite=0>");
}
