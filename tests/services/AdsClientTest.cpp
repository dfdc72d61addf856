/*
 * Drives the ads client through a scripted fake ad network and checks what callers see: the result
 * of a view, the loading signal, and the number of loads and shows. A test normally gives Start a
 * script, which runs before the client exists, and then acts through the client. Frames pass with
 * Settle and the clock jumps with Device::AdvanceClock, so retries are tested with the first and
 * the interstitial cap with the second. Callbacks append to vectors, so a missing, repeated or
 * wrong answer shows up in one comparison.
 */
#include "ServicesSupport.h"
#include "core/GameEvents.h"
#include "services/AdmobAppOpenService.h"
#include "services/MaxAdsClient.h"

namespace sw {
namespace {

class AdsClientTest : public test::ServicesTest {
protected:
    // Both pointers are null until Start, or a test that does without it, fills them.
    GameEvents* hub = nullptr;
    MaxAdsClient* client = nullptr;
    std::vector<bool> loadingShown;

    // The script has to run first: the first loads happen during the Settle below, so one set
    // afterwards would miss them. The listener is added before the client is created, so no signal
    // from it goes unrecorded.
    void Start(std::function<void()> script = {}) {
        if (script) script();
        hub = GameObject::Create("GameEvents")->AddComponent<GameEvents>();
        hub->OnShowAds.Add([this](bool show) { loadingShown.push_back(show); });
        client = MaxAdsClient::Instance();
        Settle();
        ASSERT_TRUE(client->IsSdkInitialized());
    }
    // Moves past the 30 s interstitial cap that loads and results set.
    void PastCap() { Device::AdvanceClock(31); }
};

TEST_F(AdsClientTest, RewardedFailsAtOnceWhenNothingIsReady) {
    // With -1 the rewarded ad stays unfilled throughout this test, whereas a count of 2, used
    // further down, lets the third load succeed.
    Start([this] { ads->Script(AdFormat::Rewarded, FakeAdScript{.failLoadsBeforeFill = -1}); });
    std::vector<ShowResult> results;
    client->ShowRewardedVideo("Revive", [&](ShowResult r) { results.push_back(r); });
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed}));  // synchronously
    EXPECT_TRUE(loadingShown.empty());
    // Gives a late second answer time to arrive before the count is checked again.
    Settle();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(ads->ShowCount(AdFormat::Rewarded), 0);
}

TEST_F(AdsClientTest, EachRewardedViewIsAnsweredExactlyOnce) {
    struct Case { const char* name; FakeAdScript script; ShowResult expected; };
    const Case cases[] = {
        {"watched", {}, ShowResult::Finished},
        {"closed early", {.showOutcome = FakeShowOutcome::Skip}, ShowResult::Skipped},
        {"display failed", {.showOutcome = FakeShowOutcome::FailToDisplay}, ShowResult::Failed},
        {"callbacks repeated", {.duplicateCallbacks = true}, ShowResult::Finished},
        {"reward after close", {.rewardAfterHidden = true}, ShowResult::Finished},
        {"reward after close, repeated", {.rewardAfterHidden = true, .duplicateCallbacks = true}, ShowResult::Finished},
        {"closed early, repeated", {.showOutcome = FakeShowOutcome::Skip, .duplicateCallbacks = true}, ShowResult::Skipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture by hand; the framework's own SetUp and TearDown pair with
        // the first and last of these calls. The fixture object itself survives, so loadingShown
        // must be emptied separately.
        TearDown();
        SetUp();
        loadingShown.clear();
        Start([&] { ads->Script(AdFormat::Rewarded, c.script); });
        ASSERT_TRUE(client->IsRewardedVideoReady());
        std::vector<ShowResult> results;
        client->ShowRewardedVideo("X3Reward", [&](ShowResult r) { results.push_back(r); });
        EXPECT_TRUE(results.empty());  // answered later, on the main thread
        Settle(60);
        EXPECT_EQ(results, (std::vector<ShowResult>{c.expected}));
        EXPECT_EQ(loadingShown, (std::vector<bool>{true}));
        EXPECT_FALSE(client->Rewarded()->IsAwaitingResult());
        EXPECT_TRUE(client->IsRewardedVideoReady());  // loaded again after the view
    }
}

TEST_F(AdsClientTest, RewardedViewForbidsTheAppOpenAdOnReturn) {
    Start();
    auto* appOpenService = AdmobAppOpenService::Instance();
    EXPECT_TRUE(appOpenService->CanShow);
    client->ShowRewardedVideo("FreeGacha", [](ShowResult) {});
    // Read without a Settle in between, so the flag must drop within the show call, before the ad
    // has given any result.
    EXPECT_FALSE(appOpenService->CanShow);
}

TEST_F(AdsClientTest, TwoInterstitialsTwentySecondsApartShowOne) {
    Start();
    // Loads during Start set the cap too; without this the first interstitial would be refused as
    // well.
    PastCap();
    client->ShowInterstitial("SelectPowerUp");
    Settle();
    Device::AdvanceClock(20);
    client->ShowInterstitial("SelectPowerUp");
    Settle();
    EXPECT_EQ(ads->ShowCount(AdFormat::Interstitial), 1);
}

// The refused call at 29 s must not restart the wait, or the one at 31 s would be refused too.
TEST_F(AdsClientTest, InterstitialWaitsThirtySecondsAfterARewardedResult) {
    Start();
    client->ShowRewardedVideo("Revive", [](ShowResult) {});
    Settle(60);
    Device::AdvanceClock(29);
    client->ShowInterstitial("SelectPowerUp");
    EXPECT_EQ(ads->ShowCount(AdFormat::Interstitial), 0);
    Device::AdvanceClock(2);
    client->ShowInterstitial("SelectPowerUp");
    EXPECT_EQ(ads->ShowCount(AdFormat::Interstitial), 1);
}

TEST_F(AdsClientTest, PremiumHidesBannersAndInterstitialsButNotRewardedVideos) {
    Start();
    PlayerPrefs::SetInt("PREMIUM", 1);
    client->ToggleBanner(true);
    EXPECT_FALSE(ads->IsAdViewShowing(AdFormat::Banner, test::TestConfig().BannerAdUnitId));
    // With the cap out of the way, only the premium setting can hold the interstitial back.
    PastCap();
    client->ShowInterstitial("SelectPowerUp");
    Settle();
    EXPECT_EQ(ads->ShowCount(AdFormat::Interstitial), 0);
    std::vector<ShowResult> results;
    client->ShowRewardedVideo("TryLockedShip", [&](ShowResult r) { results.push_back(r); });
    Settle(60);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished}));

    // The setting is read at each call, so clearing it brings the banner back on the same client.
    PlayerPrefs::SetInt("PREMIUM", 0);
    client->ToggleBanner(true);
    EXPECT_TRUE(ads->IsAdViewShowing(AdFormat::Banner, test::TestConfig().BannerAdUnitId));
    client->ToggleBanner(false);
    EXPECT_FALSE(ads->IsAdViewShowing(AdFormat::Banner, test::TestConfig().BannerAdUnitId));
}

TEST(AdsClientBackoffTest, RetryWaitsDoubleUpToSixteenSeconds) {
    // The wait is two to the power of the attempt, counted from 1 and capped: attempt 3 gives 8 s,
    // attempt 12 gives 16 s rather than 4096.
    const std::pair<int, float> cases[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 16}, {12, 16}};
    for (auto [attempt, seconds] : cases) EXPECT_EQ(MaxAdsClient::RetryDelay(attempt), seconds) << attempt;
}

TEST_F(AdsClientTest, FailedLoadsRetryWithBackoff) {
    Start([this] { ads->Script(AdFormat::Rewarded, FakeAdScript{.failLoadsBeforeFill = 2}); });
    EXPECT_EQ(ads->LoadCount(AdFormat::Rewarded), 1);
    EXPECT_FALSE(client->IsRewardedVideoReady());
    Settle(int(2.2f * 60));   // first retry after 2 s
    EXPECT_EQ(ads->LoadCount(AdFormat::Rewarded), 2);
    Settle(int(3.0f * 60));   // the second comes 4 s after the first: not yet
    EXPECT_EQ(ads->LoadCount(AdFormat::Rewarded), 2);
    Settle(int(1.5f * 60));
    EXPECT_EQ(ads->LoadCount(AdFormat::Rewarded), 3);
    EXPECT_TRUE(client->IsRewardedVideoReady());
    // A successful load clears the count, so later failures start again from the short wait.
    EXPECT_EQ(client->Rewarded()->retryAttempt, 0);
}

TEST_F(AdsClientTest, PaidImpressionsAreReportedToAttributionAndAnalytics) {
    Start();
    client->ShowRewardedVideo("Revive", [](ShowResult) {});
    Settle(60);
    auto events = attribution->Events();
    auto it = std::find_if(events.begin(), events.end(), [](auto& e) { return e.name == "af_ad_revenue"; });
    ASSERT_NE(it, events.end());
    EXPECT_EQ(it->values.at("af_currency"), "USD");
    // Values are compared as text, so the six decimals are part of what is checked.
    EXPECT_EQ(it->values.at("af_revenue"), "0.012500");
    EXPECT_EQ(it->values.at("af_quantity"), "1");
    EXPECT_EQ(it->values.at("af_content_type"), "rewarded");
    // The show itself went to attribution as "rewarded_video_show".
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](auto& e) { return e.name == "rewarded_video_show"; }));
}

TEST_F(AdsClientTest, NoSdkKeyMeansNoAdsAndNoCrash) {
    auto config = test::TestConfig();
    config.MaxSdkKey.clear();
    AppConfig::Set(config);
    // Start is bypassed because it asserts an initialised SDK, which must not happen here.
    hub = GameObject::Create("GameEvents")->AddComponent<GameEvents>();
    client = MaxAdsClient::Instance();
    Settle();
    EXPECT_FALSE(client->IsSdkInitialized());
    // Starts as Finished so that a callback that never ran cannot pass for Failed.
    ShowResult result = ShowResult::Finished;
    client->ShowRewardedVideo("Revive", [&](ShowResult r) { result = r; });
    EXPECT_EQ(result, ShowResult::Failed);
    client->ShowInterstitial("x");
    client->ToggleBanner(true);
}

}  // namespace
}  // namespace sw
