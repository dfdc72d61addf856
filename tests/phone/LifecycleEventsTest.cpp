// The phone's lifecycle as SDL reports it (the app going to the background and back, low memory,
// the system ending the app), pushed onto SDL's queue and read by the backend, on the real play
// scene with the launch's start-up wiring.
#include "PhoneFixture.h"

#include "platform/Resources.h"
#include "services/AdmobAppOpenService.h"

namespace sw::test {
namespace {

// An in-memory store that notes each flush and whether time was running then.
class FlushRecordingStore : public MemoryKeyValueStore {
public:
    std::vector<float> flushes;  // Time::timeScale at each Save
    bool Save() override {
        flushes.push_back(Time::timeScale);
        return true;
    }
};

class LifecycleEventsTest : public PhoneFixture {
protected:
    std::shared_ptr<FlushRecordingStore> store = std::make_shared<FlushRecordingStore>();
    void SetUp() override {
        Boot b;
        b.services = true;
        b.store = store;
        Start(b);
    }
    bool PausePanelShown() {
        GameObject* p = Game().pausePanel.Get();
        return p && p->ActiveInHierarchy();
    }
};

TEST_F(LifecycleEventsTest, LeavingDuringALevelPausesItAndFlushesTheSavedData) {
    StartLevel();
    ASSERT_EQ(Time::timeScale, 1.0f);
    PushType(SDL_APP_WILLENTERBACKGROUND);
    Frames(1);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(PausePanelShown());
    EXPECT_FALSE(Game().IsPlaying());
    ASSERT_EQ(store->flushes.size(), 1u);
    EXPECT_EQ(store->flushes[0], 0.0f) << "the flush came before the pause";

    // Back in the foreground the level waits on the pause panel.
    PushType(SDL_APP_DIDENTERFOREGROUND);
    Seconds(1);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(PausePanelShown());
    // Leaving again while paused keeps it paused (no toggle back to play).
    PushType(SDL_APP_WILLENTERBACKGROUND);
    Frames(1);
    PushType(SDL_APP_DIDENTERFOREGROUND);
    Frames(1);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(PausePanelShown());
    EXPECT_EQ(store->flushes.size(), 2u);
    // The player resumes from the panel.
    Game().PauseGame();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(Game().State, GameState::PLAYING);
}

TEST_F(LifecycleEventsTest, LeavingForTheGamesOwnFullScreenAdShowsNoPausePanel) {
    StartLevel();
    // As the ad client and an ad bridge do before an ad covers the game (no app-open ad on the
    // way back; the screen is the game's own): the system then reports the trip.
    if (auto* appOpen = AdmobAppOpenService::Existing()) appOpen->CanShow = false;
    Device::BeginOwnFullScreen();
    PushType(SDL_APP_WILLENTERBACKGROUND);
    Frames(1);
    EXPECT_FALSE(PausePanelShown());
    EXPECT_TRUE(Game().IsPlaying());
    EXPECT_EQ(store->flushes.size(), 1u);  // a phone may end the app behind an ad too
    PushType(SDL_APP_DIDENTERFOREGROUND);
    Device::EndOwnFullScreen();
    Frames(1);
    EXPECT_FALSE(PausePanelShown());
    // The next trip away is the player's again.
    PushType(SDL_APP_WILLENTERBACKGROUND);
    Frames(1);
    EXPECT_TRUE(PausePanelShown());
}

TEST_F(LifecycleEventsTest, LeavingTheHomeScreenOnlyFlushes) {
    Seconds(1);
    PushType(SDL_APP_WILLENTERBACKGROUND);
    Frames(1);
    PushType(SDL_APP_DIDENTERFOREGROUND);
    Frames(1);
    EXPECT_FALSE(PausePanelShown());
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(store->flushes.size(), 1u);
}

TEST_F(LifecycleEventsTest, TheSystemEndingTheAppFlushesAndEndsTheRun) {
    PushType(SDL_APP_TERMINATING);
    Frames(1);
    EXPECT_TRUE(Device::QuitRequested());
    EXPECT_EQ(store->flushes.size(), 1u);
}

class LowMemoryTest : public PhoneFixture {
protected:
    void SetUp() override {
        Boot b;
        b.services = true;
        b.draw = true;  // sprites are rasterized and cached
        b.width = 216;
        b.height = 384;
        Start(b);
    }
};

TEST_F(LowMemoryTest, LowMemoryReleasesWhatIsNotInUseAndTheLevelGoesOn) {
    PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
    PlayerPrefs::SetInt(PrefID::NEXT_LEVEL_ID, 1);
    Seconds(5.5f);
    FingerTap(1, ToScreen(Vector3(0, -3.7f, 0)));
    Seconds(1.5f);  // the home screen has flown out; its rasters are no longer drawn
    ASSERT_EQ(Game().State, GameState::PLAYING);
    auto held = Resources::LoadText("data/LevelData.json");
    std::weak_ptr<TextAsset> unused = Resources::LoadText("data/LoadingTips.json");
    ASSERT_TRUE(held && !unused.expired());
    size_t rasters = App().SpriteCacheSize();

    PushType(SDL_APP_LOWMEMORY);
    Frames(1);
    EXPECT_TRUE(unused.expired());
    EXPECT_EQ(Resources::LoadText("data/LevelData.json"), held);  // in use: kept
    EXPECT_LT(App().SpriteCacheSize(), rasters);
    EXPECT_GT(App().SpriteCacheSize(), 0u);  // what is on screen stays

    Seconds(2);
    EXPECT_EQ(Game().State, GameState::PLAYING);
    EXPECT_TRUE(Ship()->gameObject()->ActiveInHierarchy());
    EXPECT_GT(App().SpriteCacheSize(), 0u);
}

}  // namespace
}  // namespace sw::test
