// The lucky spin on the real home screen: the free spin on its timer, advertisement and gem spins,
// the reel coming to rest on the drawn ship, the result panel, and the draw odds.
#include "HomeFixture.h"

#include <cstdio>

#include "home/Hangar.h"
#include "home/LuckySpin.h"
#include "platform/Device.h"

namespace sw::test {
namespace {

// Draws 40000 ships and compares the count per tier with its weight. A tier of weight 30 is
// expected 12000 times. The band is five standard deviations wide on each side, so a correct draw
// is very unlikely to leave it, while shifted weights soon do.
TEST(SpinOdds, ThousandsOfDrawsFollowTheTierWeights) {
    World::Reset();
    const MainShipData* catalogue = ShipCatalogue();
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->DataProb, (std::vector<int>{50, 30, 15, 4, 1}));
    constexpr int DRAWS = 40000;
    // A constant seed makes the run repeatable: a failure comes back with the same draws.
    Rng rng(20260314);
    std::array<int, 5> byTier{};
    std::vector<int> byShip(size_t(catalogue->Count()), 0);
    for (int i = 0; i < DRAWS; ++i) {
        const PlayerShipInfo* ship = catalogue->GetRandomInfoProb(rng);
        ASSERT_TRUE(ship);
        // Tier and index are used directly as array positions, so the catalogue must keep tiers
        // within 0 to 4 and indices below its count.
        ++byTier[size_t(ship->Tier)];
        ++byShip[size_t(ship->Index)];
    }
    int total = 0;
    for (int w : catalogue->DataProb) total += w;
    std::printf("tier  weight  expected  drawn (of %d)\n", DRAWS);
    for (int t = 0; t < 5; ++t) {
        double p = double(catalogue->DataProb[size_t(t)]) / total;
        double expected = p * DRAWS;
        // Binomial spread: for weight 1, sqrt(40000 * 0.01 * 0.99) is about 19.9, so tier 4 may
        // land roughly 99 either side of 400.
        double sigma = std::sqrt(DRAWS * p * (1 - p));
        std::printf("%4d  %5.1f%%  %8.0f  %6d (%5.2f%%)\n", t, 100 * p, expected, byTier[size_t(t)], 100.0 * byTier[size_t(t)] / DRAWS);
        EXPECT_NEAR(byTier[size_t(t)], expected, 5 * sigma) << "tier " << t;
    }
    World::Reset();
}

// Holds the three objects a spin runs through: the controller takes payment and starts the draw,
// the reel keeps the drawn ships in selecteds and turns, and the panel presents them one by one.
// The pointers are fetched once, since no test here reloads the scene.
class SpinTest : public HomeFixture {
protected:
    LuckySpinController* spin = nullptr;
    InfiniteScroll* reel = nullptr;
    SpinResultPanel* result = nullptr;
    void SetUp() override {
        HomeFixture::SetUp();
        spin = LuckySpinController::Instance.Get();
        // The chain is checked from left to right before it is followed below; a missing link
        // stops SetUp, and gtest then skips the test body.
        ASSERT_TRUE(spin && spin->scroll && spin->scroll->resultPanel);
        reel = spin->scroll.Get();
        result = reel->resultPanel.Get();
    }
    void Open() {
        Frames(1);
        ASSERT_TRUE(TapOn(spin->openButton.Get()));
        ASSERT_TRUE(spin->isOpen);
        Seconds(0.35f);
    }
    // Rewards per ship as stored: owned flag and rank.
    static std::vector<std::pair<int, int>> Holdings() {
        // Read from the saved data, not from the controllers, so a comparison shows what a quit at
        // this moment would keep. The entry's position is the ship's index.
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < ShipCatalogue()->Count(); ++i)
            out.push_back({PlayerPrefs::GetInt(SavedKeys::OwnShip(i), 0), PlayerPrefs::GetInt(SavedKeys::ShipLevel(i), 0)});
        return out;
    }
    // What the drawn ships must have changed, from the holdings before.
    static std::vector<std::pair<int, int>> Expect(std::vector<std::pair<int, int>> before, const std::vector<int>& drawn) {
        // Repeats matter: a ship not yet owned is unlocked by its first draw, and each further
        // draw adds a rank. Drawing ship 3 three times from (0, 0) gives (1, 0), then (1, 1), then
        // (1, 2).
        for (int s : drawn) {
            if (before[size_t(s)].first == 0) before[size_t(s)].first = 1;
            else ++before[size_t(s)].second;
        }
        return before;
    }
    std::string Free() const { return LabelText(spin->freeBtnText.Get()); }
};

TEST_F(SpinTest, TheFreeSpinGrantsAtOnceTheReelStopsOnItAndTheResultShowsIt) {
    // The clock is pinned; running frames does not advance it, which lets the countdown be
    // compared to the second later on.
    SetNow(DateTime::FromCivil(2026, 3, 14, 9, 0, 0, false));
    Open();
    ASSERT_TRUE(spin->IsFreeTurn);
    EXPECT_EQ(Free(), "FREE");
    EXPECT_EQ(LabelText(spin->freeSpinLabel.Get()), "Free every 12 hrs");
    auto before = Holdings();
    ASSERT_TRUE(TapOn(spin->freeButton.Get()));
    ASSERT_EQ(reel->selecteds.size(), 1u);
    int drawn = reel->selecteds[0];
    // Granted the moment it was paid: quitting mid-reel loses nothing.
    EXPECT_EQ(Holdings(), Expect(before, reel->selecteds));
    EXPECT_TRUE(Shown(spin->spinPanel.Get()));
    EXPECT_FALSE(Shown(spin->garagePanel.Get()));
    EXPECT_TRUE(Shown(reel->blockScrollObj.Get()));
    // Mid-reel: the back key leaves the grant as it is (no second grant on closing).
    Seconds(4);
    EXPECT_TRUE(reel->isSpinning);
    EXPECT_GT(reel->ticks, 0) << "a tick for every ship passing the window";
    // Allows 1200 frames, 20 seconds at 60 a second, so that a reel that never stops fails the
    // test and does not hang it.
    for (int i = 0; i < 60 * 20 && reel->isSpinning; ++i) Frames(1);
    ASSERT_FALSE(reel->isSpinning);
    // The reel rests on the drawn ship.
    GameObject* under = nullptr;
    // The child lying within one unit of y = 0 is the one in the window.
    for (auto* t : reel->scrollContent->transform()->Children())
        if (std::fabs(dynamic_cast<RectTransform*>(t)->AnchoredPosition().y) < 1) under = t->gameObject();
    ASSERT_TRUE(under);
    EXPECT_EQ(under->Name(), "ship " + std::to_string(drawn));
    ASSERT_TRUE(result->IsShown());
    EXPECT_EQ(LabelText(result->shipsNameText.Get()), ShipCatalogue()->GetShipInfo(drawn)->name);
    // The saved rank counts from 0 and the panel from 1: an owned ship going from rank 0 to 1
    // reads as 2.
    EXPECT_EQ(LabelText(result->shipsStatusText.Get()), before[size_t(drawn)].first ? "Ranked up to 2" : "Unlocked");
    EXPECT_TRUE(Shown(result->ships[size_t(drawn)].Get()));
    EXPECT_FALSE(Enabled(result->buttonNext.Get()));
    EXPECT_EQ(LabelText(result->buttonLabel.Get()), "BACK (1)");
    Seconds(1.1f);
    ASSERT_TRUE(TapOn(result->buttonNext.Get()));
    EXPECT_FALSE(result->IsShown());
    EXPECT_TRUE(Shown(spin->garagePanel.Get()));
    EXPECT_FALSE(spin->IsFreeTurn);
    // The first 12 characters hold the gem icon and the price; the countdown to the next free spin
    // follows on a second line.
    EXPECT_EQ(Free().substr(0, 12), "<sprite=1>60");
    EXPECT_NE(Free().find("12:00:00"), std::string::npos) << Free();
    // 61 seconds off the full 12 hours leave 11:58:59.
    SetNow(Device::Now().AddSeconds(61));
    Seconds(0.2f);
    EXPECT_EQ(Free(), "<sprite=1>60\n<size=50%><color=#ffff00>11:58:59</color></size>");
    EXPECT_EQ(Holdings(), Expect(before, {drawn}));
}

TEST_F(SpinTest, GemSpinsTakeExactlyTheirPriceOrRefuse) {
    SetNow(DateTime::FromCivil(2026, 3, 14, 10, 0, 0, false));
    // A due time three hours ahead, stored as ticks, turns the free button into one that costs 60
    // gems.
    PlayerPrefs::SetString(TimePref::NEXT_SPIN_TIME, std::to_string(Device::Now().AddHours(3).ticks));
    SetGems(59);
    Open();
    ASSERT_FALSE(spin->IsFreeTurn);
    ASSERT_TRUE(TapOn(spin->freeButton.Get()));
    EXPECT_TRUE(Toasted("Not Enough Gems", Color(1, 0, 0, 1)));
    EXPECT_FALSE(reel->isSpinning);
    EXPECT_EQ(Gems(), 59);
    ASSERT_TRUE(TapOn(spin->fiveButton.Get()));
    EXPECT_EQ(Gems(), 59);

    SetGems(60);
    ASSERT_TRUE(TapOn(spin->freeButton.Get()));
    EXPECT_EQ(Gems(), 0);
    EXPECT_TRUE(reel->isSpinning);
    EXPECT_FALSE(Shown(reel->skipButton.Get())) << "no skip during the intro";
    // The skip button stays hidden during the intro, so the test waits it out before tapping.
    Seconds(3.1f);
    ASSERT_TRUE(TapOn(reel->skipButton.Get()));
    EXPECT_FALSE(reel->isSpinning);
    ASSERT_TRUE(result->IsShown());
    Seconds(1.1f);
    ASSERT_TRUE(TapOn(result->buttonNext.Get()));

    SetGems(240);
    auto before = Holdings();
    ASSERT_TRUE(TapOn(spin->fiveButton.Get()));
    EXPECT_EQ(Gems(), 0);
    ASSERT_EQ(reel->selecteds.size(), 5u);
    auto drawn = reel->selecteds;
    EXPECT_EQ(Holdings(), Expect(before, drawn));
    // A tap on the menu's buttons while the reel turns pays nothing.
    SetGems(500);
    // These calls go past the blocked screen straight to the controller, which must itself refuse
    // while the reel turns: the balance and the drawn list stay as they were.
    spin->Start5Spin();
    spin->FreeSpin();
    EXPECT_EQ(Gems(), 500);
    EXPECT_EQ(reel->selecteds, drawn);
    Seconds(3.1f);
    ASSERT_TRUE(TapOn(reel->skipButton.Get()));
    // Skipping shows exactly the drawn ships, one after the other.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(result->IsShown());
        EXPECT_EQ(result->CurId(), i);
        EXPECT_TRUE(Shown(result->ships[size_t(drawn[size_t(i)])].Get()));
        EXPECT_FALSE(Enabled(result->buttonNext.Get()));
        Seconds(1.1f);
        ASSERT_TRUE(TapOn(result->buttonNext.Get()));
    }
    EXPECT_FALSE(result->IsShown());
    EXPECT_EQ(Holdings(), Expect(before, drawn));
}

TEST_F(SpinTest, AdvertisementSpinsCountDownTheDayAndPayOnlyWhenFinished) {
    // The saved count is what is left of the day's five views, not what has been used.
    PlayerPrefs::SetInt(TimePref::SPIN_ADS_COUNT, 2);
    PlayerPrefs::SetString(TimePref::NEXT_SPIN_TIME, std::to_string(Device::Now().AddHours(3).ticks));
    Open();
    EXPECT_EQ(LabelText(spin->dailyText.Get()), "<color=#00ffff>Daily <size=150%>2/5</size></color>");
    ASSERT_TRUE(TapOn(spin->garageAds.Get()));
    ASSERT_EQ(ads.placements.back(), "FreeGacha");
    ads.Answer(ShowResult::Skipped);
    EXPECT_TRUE(Toasted("ADS SKIPPED", Color(1, 235.0f / 255, 4.0f / 255, 1)));
    ASSERT_TRUE(TapOn(spin->garageAds.Get()));
    ads.Answer(ShowResult::Failed);
    EXPECT_TRUE(Toasted("ADS FAILED", Color(1, 0, 0, 1)));
    EXPECT_FALSE(reel->isSpinning);
    EXPECT_EQ(PlayerPrefs::GetInt(TimePref::SPIN_ADS_COUNT, 0), 2);

    ASSERT_TRUE(TapOn(spin->garageAds.Get()));
    ads.Answer(ShowResult::Finished, 2);  // one spin per view, however often the answer comes
    EXPECT_EQ(PlayerPrefs::GetInt(TimePref::SPIN_ADS_COUNT, 0), 1);
    EXPECT_EQ(reel->selecteds.size(), 1u);
    reel->SkipSpin();
    Seconds(1.1f);
    ASSERT_TRUE(TapOn(result->buttonNext.Get()));
    ASSERT_TRUE(TapOn(spin->garageAds.Get()));
    ads.Answer(ShowResult::Finished);
    EXPECT_EQ(PlayerPrefs::GetInt(TimePref::SPIN_ADS_COUNT, 0), 0);
    EXPECT_FALSE(Enabled(spin->garageAds.Get())) << "the day's last one disables the button at once";
    EXPECT_EQ(LabelText(spin->dailyText.Get()), "<color=#00ffff>Daily <size=150%>0/5</size></color>");
}

TEST_F(SpinTest, FreeSpinTimerAcrossADayChangeWithAndWithoutPremium) {
    struct Case {
        const char* name;
        int premium;
        double hours;
    } cases[] = {{"with advertisements", 0, 12}, {"PREMIUM", 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt(SavedKeys::PREMIUM, c.premium);
        PlayerPrefs::SetInt(TimePref::SPIN_FREE_COUNT, 5);
        // Clears the due time the previous case left behind; without this the second case would
        // start with a countdown and not with a free spin.
        PlayerPrefs::DeleteKey(TimePref::NEXT_SPIN_TIME);
        // From 22:30 both waits end on the next day: 12 hours at 10:30, 4 hours at 02:30.
        DateTime start = DateTime::FromCivil(2026, 3, 14, 22, 30, 0, false);
        SetNow(start);
        Open();
        EXPECT_EQ(LabelText(spin->freeSpinLabel.Get()), c.premium ? "Free every 4 hrs" : "Free every 12 hrs");
        EXPECT_EQ(Shown(spin->adsButton.Get()), !c.premium);
        ASSERT_TRUE(spin->IsFreeTurn);
        ASSERT_TRUE(TapOn(spin->freeButton.Get()));
        // What is saved is the absolute moment of the next free spin, not the time left, so the
        // wait goes on across midnight.
        EXPECT_EQ(PlayerPrefs::GetString(TimePref::NEXT_SPIN_TIME, ""), std::to_string(start.AddHours(c.hours).ticks));
        reel->SkipSpin();
        Seconds(1.1f);
        ASSERT_TRUE(TapOn(result->buttonNext.Get()));
        // One second short (past midnight): still counting down.
        SetNow(start.AddHours(c.hours).AddSeconds(-1));
        Seconds(0.2f);
        EXPECT_FALSE(spin->IsFreeTurn);
        EXPECT_NE(Free().find("00:00:01"), std::string::npos) << Free();
        SetNow(start.AddHours(c.hours).AddSeconds(1));
        Seconds(0.2f);
        EXPECT_TRUE(spin->IsFreeTurn);
        EXPECT_EQ(Free(), "FREE");
        ASSERT_TRUE(TapOn(spin->backButton.Get()));
    }
}

TEST_F(SpinTest, AClockSetBackOrAStaleDueTimeCannotLockOrFreeTheSpin) {
    SetNow(DateTime::FromCivil(2026, 3, 14, 12, 0, 0, false));
    // Due far in the future (the clock was set back a week after the last free spin).
    PlayerPrefs::SetString(TimePref::NEXT_SPIN_TIME, std::to_string(Device::Now().AddDays(7).ticks));
    Open();
    EXPECT_FALSE(spin->IsFreeTurn);
    // A due time further off than one full period is cut to that period from now, so seven days
    // shrink to 12 hours.
    EXPECT_EQ(LuckySpinController::DueTime(), Device::Now().AddHours(12));
    ASSERT_TRUE(TapOn(spin->backButton.Get()));
    // A damaged due time: due now.
    PlayerPrefs::SetString(TimePref::NEXT_SPIN_TIME, "soon");
    Open();
    EXPECT_TRUE(spin->IsFreeTurn);
    ASSERT_TRUE(TapOn(spin->backButton.Get()));
    // Moving the clock forward again and again is bounded by the day's free spins.
    PlayerPrefs::SetInt(TimePref::SPIN_FREE_COUNT, 1);
    Open();
    ASSERT_TRUE(spin->IsFreeTurn);
    ASSERT_TRUE(TapOn(spin->freeButton.Get()));
    reel->SkipSpin();
    Seconds(1.1f);
    ASSERT_TRUE(TapOn(result->buttonNext.Get()));
    // 13 hours outlast the 12-hour wait, but the one free spin left was used, so the button asks
    // for gems and shows no countdown.
    SetNow(Device::Now().AddHours(13));
    Seconds(0.2f);
    EXPECT_FALSE(spin->IsFreeTurn);
    EXPECT_EQ(Free(), "<sprite=1>60");
}

TEST_F(SpinTest, NotDuringTheTutorialNorWhileALevelPlays) {
    PlayerPrefs::SetInt(SavedKeys::TUTO, 1);
    Frames(1);
    EXPECT_FALSE(spin->OpenPanel());
    PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
    // The tap lands on the play zone of the home screen and starts a level, where the button is
    // hidden and a direct call is refused too.
    Tap(ToScreen(Vector3(0, -3.7f, 0)));
    ASSERT_EQ(gc->State, GameState::PLAYING);
    Frames(1);
    EXPECT_FALSE(Shown(spin->openButton.Get()));
    EXPECT_FALSE(spin->OpenPanel());
}

}  // namespace
}  // namespace sw::test
