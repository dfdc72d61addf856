// The content in assets/ loads without errors, and the demo scene runs as the app runs it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Engine.h"
#include "platform/ProjectSettings.h"

using namespace sw;

namespace {

// Runs on the real asset folder that the build passes in as SW_ASSET_DIR, with the world reset on
// both sides of each test.
class ShippedContent : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetAssetRoot(SW_ASSET_DIR);
        World::Reset();
    }
    void TearDown() override {
        World::Reset();
        Resources::SetAssetRoot("");
    }
};

TEST_F(ShippedContent, EveryTemplateAndSceneLoadsCleanly) {
    namespace fs = std::filesystem;
    // Loaded before the capture starts and before any template: a tag the settings do not list
    // logs a warning, and the last check rejects warnings.
    ProjectSettings::EnsureLoaded();
    LogCapture log;
    int loaded = 0;
    for (const char* folder : {"templates", "scenes"}) {
        fs::path dir = fs::path(SW_ASSET_DIR) / folder;
        if (!fs::exists(dir)) continue;
        for (auto& e : fs::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            std::string rel = fs::relative(e.path(), SW_ASSET_DIR).generic_string();
            if (std::string(folder) == "templates") {
                EXPECT_TRUE(Resources::Load<Template>(rel)) << rel;
            } else {
                // LoadScene takes a bare name. "scenes/Demo.json" loses its extension, then the 7
                // characters of "scenes/", leaving "Demo".
                EXPECT_TRUE(SceneManager::LoadScene(fs::path(rel).replace_extension().generic_string().substr(7))) << rel;
            }
            ++loaded;
        }
    }
    // Without this the test would pass on an empty or misplaced folder.
    EXPECT_GT(loaded, 0);
    for (auto& l : log.Lines()) EXPECT_LT(l.level, LogLevel::Warning) << l.text;
}

TEST_F(ShippedContent, DemoSceneLaunchesAndExpiresDrones) {
    ASSERT_TRUE(SceneManager::LoadScene("Demo"));
    auto droneCount = [] {
        size_t n = 0;
        for (auto* go : World::Get().AllObjects())
            if (go->ActiveInHierarchy() && go->CompareTag("Enemy")) ++n;
        return n;
    };
    for (int i = 0; i < 60 * 2; ++i) World::Get().Step(1.0f / 60.0f);
    size_t early = droneCount();
    EXPECT_GT(early, 2u);
    // These 480 steps bring the time to 10 s. With 2.5 / 0.4 = 6.25, six or seven drones are
    // alive, and the lower bound of 5 leaves room for step rounding.
    for (int i = 0; i < 60 * 8; ++i) World::Get().Step(1.0f / 60.0f);
    // Launched every 0.4 s, each living 2.5 s: a steady handful, not a growing crowd.
    EXPECT_GE(droneCount(), 5u);
    EXPECT_LE(droneCount(), 7u);
}

}  // namespace
