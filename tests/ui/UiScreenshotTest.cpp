// Renders the UI demo scene headless and compares it with the stored reference image.
// SW_UPDATE_REFERENCE=1 rewrites the reference (after checking the new image by eye).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/SceneManager.h"
#include "platform/Screen.h"
#include "platform/ui/ImageDiff.h"

using namespace sw;
namespace fs = std::filesystem;

TEST(UiScreenshot, DemoSceneMatchesTheReference) {
    World::Reset();
    const fs::path reference = fs::path(SW_ASSET_DIR) / ".." / "tests" / "ui" / "reference" / "UiDemo.png";
    const fs::path actual = fs::temp_directory_path() / "starwarden_UiDemo.png";
    const fs::path diff = fs::temp_directory_path() / "starwarden_UiDemo_diff.png";
    {
        AppOptions o;
        o.headless = true;
        o.width = 540;
        o.height = 960;
        Application app(o);
        ASSERT_TRUE(app.Init());
        ASSERT_TRUE(SceneManager::LoadScene("UiDemo"));
        for (int i = 0; i < 59; ++i) app.Frame();
        app.Frame(actual.string());
        World::Reset();
    }
    ASSERT_TRUE(fs::exists(actual));
    if (const char* update = std::getenv("SW_UPDATE_REFERENCE"); update && std::string(update) == "1") {
        fs::create_directories(reference.parent_path());
        fs::copy_file(actual, reference, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference rewritten: " << reference;
    }
    ui::ImageDiff d = ui::CompareImages(reference.string(), actual.string(), 40, diff.string());
    ASSERT_TRUE(d.ok) << d.error;
    // Small tolerance for antialiasing differences between SDL builds; a moved or missing widget
    // changes far more than this.
    EXPECT_LT(d.fractionDiffering, 0.005) << "see " << actual << " and " << diff;
    EXPECT_LT(d.meanDifference, 2.0) << "see " << actual << " and " << diff;
}
