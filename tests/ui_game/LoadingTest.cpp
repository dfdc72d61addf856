// The loading scene as shipped: logo first, then the progress and a tip while the next scene loads.
#include "core/TestSupport.h"
#include "ui/LoadingController.h"
#include "platform/SceneManager.h"
#include "platform/ui/Ui.h"

namespace sw {
namespace {

// ProgressLabel fills the {0} of the pattern with the percent rounded down, so 0.999 reads 99% and
// 100% shows only for a full load. Progress outside 0 to 1 is clamped: 1.5 gives 100% and -1 gives
// 0%.
TEST(LoadingLabel, ProgressIsTruncatedToWholePercent) {
    struct Case { float progress; const char* shown; };
    for (Case c : {Case{0, "LOADING 0%"}, Case{0.456f, "LOADING 45%"}, Case{0.999f, "LOADING 99%"},
                   Case{1, "LOADING 100%"}, Case{1.5f, "LOADING 100%"}, Case{-1, "LOADING 0%"}}) {
        SCOPED_TRACE(c.progress);
        EXPECT_EQ(LoadingController::ProgressLabel("LOADING {0}%", c.progress), c.shown);
    }
}

class LoadingSceneTest : public test::WorldTest {
protected:
    // The Ref turns false once the controller is destroyed with its scene, which lets a test ask
    // whether the scene is gone.
    Ref<LoadingController> loading;
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_TRUE(SceneManager::LoadScene("Loading"));
        loading = FindObjectOfType<LoadingController>();
        ASSERT_TRUE(loading);
    }
};

TEST_F(LoadingSceneTest, LogoFirstThenATipAndTheProgressOfTheLoad) {
    loading->sceneName = "UiPreviewHome";  // a light scene to switch to
    Frames(1);
    EXPECT_EQ(Device::TargetFrameRate(), 60);
    EXPECT_EQ(Device::SleepTimeout(), Device::SLEEP_NEVER);
    Seconds(2.8f);
    EXPECT_FALSE(loading->progressGroup->ActiveSelf());
    EXPECT_FALSE(loading->isLoading);
    EXPECT_FLOAT_EQ(loading->loading->Value(), 0);
    // About 0.2 s of the 3 s logo is left here, some 12 frames at 60 a second. The cap of 30 ends
    // the loop if the load does not begin, and the lower bound of 6 catches a logo cut short.
    int frames = 0;
    while (loading && !loading->isLoading && frames < 30) Frames(1), ++frames;
    ASSERT_TRUE(loading);
    EXPECT_GE(frames, 6);  // 3 s of logo, counted from the first frame
    EXPECT_TRUE(loading->progressGroup->ActiveSelf());
    EXPECT_EQ(loading->loadingText->text, "LOADING 0%");
    ASSERT_FALSE(loading->tips.empty());
    EXPECT_NE(std::find(loading->tips.begin(), loading->tips.end(), loading->shownTip), loading->tips.end());
    EXPECT_NE(loading->tipsText->text.find(loading->shownTip), std::string::npos);
    EXPECT_EQ(loading->tipsText->text.find("{0}"), std::string::npos);
    Seconds(1);
    EXPECT_FALSE(loading);  // the loading scene is gone
    EXPECT_TRUE(SceneManager::GetSceneByName("UiPreviewHome"));
}

TEST_F(LoadingSceneTest, AFailedLoadSaysSoAndStays) {
    loading->sceneName = "NoSuchScene";
    // The capture starts before the wait, because the error is logged when the logo time ends and
    // the load is tried, within the 3.5 s.
    LogCapture log;
    Seconds(3.5f);
    EXPECT_TRUE(log.Contains("NoSuchScene", LogLevel::Error));
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->loadFailed);
    EXPECT_EQ(loading->loadingText->text, loading->failedText);
}

}  // namespace
}  // namespace sw
