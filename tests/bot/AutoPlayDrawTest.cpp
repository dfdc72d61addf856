// The bot's result does not depend on whether frames are drawn: a headless run that rasterizes
// nothing plays the same game, frame for frame, as one that draws every frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "bot/AutoPlay.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Physics2D.h"
#include "platform/ProjectSettings.h"
#include "platform/SceneManager.h"
#include "platform/Storage.h"
#include "platform/vendor/Vendors.h"

namespace sw {
namespace {

// Level 1 from a fresh store, played by the bot to its end: its result line.
std::string PlayBot(bool drawFrames, uint64_t seed) {
    World::Reset();
    Storage::SetDataDirectory((std::filesystem::temp_directory_path() / "starwarden_autoplay_draw_test").string());
    PlayerPrefs::UseMemoryStore();
    Device::Reset();
    Device::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    Vendors::Reset();
    Input::Reset();
    Random::InitState(seed);
    std::string line;
    {
        AppOptions o;
        o.headless = true;
        o.drawFrames = drawFrames;
        o.width = 90;    // small: the drawn run only has to draw, not to be looked at
        o.height = 160;
        o.frames = 60 * 40;
        Application app(o);
        EXPECT_TRUE(app.Init());
        ProjectSettings::EnsureLoaded();
        Physics2D::LoadLayerCollisionMatrixText(ProjectSettings::Data().dump(), ProjectSettings::PATH);
        EXPECT_TRUE(SceneManager::LoadScene("GamePlayScene"));
        AutoPlay::Install(true);
        app.Run();
        if (auto* bot = AutoPlay::Current(); bot && bot->Result().finished) line = bot->Result().Line();
        World::Reset();
    }
    Input::Reset();
    Vendors::Reset();
    Device::Reset();
    return line;
}

TEST(AutoPlayDrawTest, SameSeedSameResultDrawnOrNot) {
    std::string drawn = PlayBot(true, 5);
    std::string undrawn = PlayBot(false, 5);
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(drawn, undrawn);
}

}  // namespace
}  // namespace sw
