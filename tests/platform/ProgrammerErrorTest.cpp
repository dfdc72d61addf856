// A contract broken by our own code stops a debug build at once with the message, and a release
// build logs it and goes on with the fallback.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Tween.h"

namespace sw {
namespace {

class ProgrammerErrorTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef SW_EMULATED
        GTEST_SKIP() << "a threadsafe death test runs the test binary again, which only the emulator can run";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        World::Reset();
    }
    void TearDown() override { World::Reset(); }
};

TEST_F(ProgrammerErrorTest, BrokenContractsStopADebugBuild) {
    struct Case { const char* what; std::function<void()> breakIt; const char* message; };
    const Case cases[] = {
        {"destroying a transform alone", [] { Destroy(GameObject::Create("Ship")->transform()); },
         "a Transform cannot be destroyed on its own"},
        {"a value tween without a getter", [] { Tween::To(std::function<float()>(), [](float) {}, 1.0f, 1.0f); },
         "Tween::To needs a getter and a setter"},
    };
    for (const Case& c : cases) EXPECT_DEBUG_DEATH(c.breakIt(), c.message) << c.what;
}

}  // namespace
}  // namespace sw
