#pragma once
// Shared fixture of the game-core tests: a fresh world per test and frame stepping.
#include <gtest/gtest.h>

#include "platform/Engine.h"

namespace sw::test {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { World::Reset(); }
    void TearDown() override { World::Reset(); }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) World::Get().Step(dt);
    }
    // Steps frames until `seconds` of scaled time have passed at 60 frames per second.
    static void Seconds(float seconds) { Frames(int(seconds * 60.0f + 0.5f)); }
};

}  // namespace sw::test
