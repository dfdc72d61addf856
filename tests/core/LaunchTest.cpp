// Launches of the real play scene on one store, as a player's successive starts of the game: the
// tutorial wipe and first-launch seeding, then what the settings and the daily counters show.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "PlaySceneFixture.h"

#include "app/ApplicationStart.h"
#include "app/GameLaunch.h"
#include "audio/MusicsManager.h"
#include "core/TimeController.h"
#include "bot/AutoPlay.h"

namespace sw {
namespace {

class LaunchTest : public PlaySceneFixture {
protected:
    // The game closed and started again, on the same store.
    static void Relaunch() {
        ASSERT_TRUE(SceneManager::LoadScene("GamePlayScene"));
        Frames(5);
    }
    static void SpendTheDailyAllowances() {
        PlayerPrefs::SetInt(TimePref::SPIN_ADS_COUNT, 0);
        PlayerPrefs::SetInt(TimePref::REWARD_ADS_COUNT, 0);
        PlayerPrefs::SetInt(TimePref::UPGRADE_ADS_COUNT, 0);
        PlayerPrefs::SetInt(TimePref::SPIN_FREE_COUNT, 0);
    }
};

// Switched off during the tutorial, then the next launch wipes and reseeds the store with the
// switches on: what plays must be what the settings now say.
TEST_F(LaunchTest, MusicAndSoundFollowTheSwitchesAsTheSeedLeftThem) {
    ASSERT_EQ(PlayerPrefs::GetInt(SavedKeys::TUTO, 1), 1);
    MusicsManager::Instance->SetMusicOn(false);
    MusicsManager::Instance->SetSoundOn(false);
    Relaunch();
    MusicsManager* music = MusicsManager::Instance.Get();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->MusicOn());  // reseeded on
    ASSERT_TRUE(music->SoundOn());
    EXPECT_FALSE(music->Channel(SourceAudio::Music)->mute);
    EXPECT_FALSE(music->Channel(SourceAudio::Effect)->mute);
}

// The last launch in the tutorial, the tutorial finished in it, then the next launch.
TEST_F(LaunchTest, AllowancesRefillOnTheFirstLaunchOfANewDayAfterTheTutorial) {
    struct Case { const char* name; int nextDay; bool refilled; };
    const Case cases[] = {{"same day", 14, false}, {"next day", 15, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::SetInt(SavedKeys::TUTO, 1);
        Device::SetLocalClock(DateTime::FromCivil(2026, 3, 14, 9, 0, 0, false));
        Relaunch();  // wipes and reseeds: still in the tutorial
        EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::LOGIN_DAY, -1), DateTime::FromCivil(2026, 3, 14, 9, 0, 0, false).DayOfYear())
            << "the day is recorded after the wipe";
        PlayerPrefs::SetInt(SavedKeys::TUTO, 0);  // the tutorial ends
        SpendTheDailyAllowances();
        Device::SetLocalClock(DateTime::FromCivil(2026, 3, c.nextDay, 9, 0, 0, false));
        Relaunch();
        EXPECT_EQ(PlayerPrefs::GetInt(TimePref::REWARD_ADS_COUNT, -1), c.refilled ? TimeController::DEFAULT_REWARD_ADS : 0);
        EXPECT_EQ(PlayerPrefs::GetInt(TimePref::SPIN_ADS_COUNT, -1), c.refilled ? TimeController::DEFAULT_SPIN_ADS : 0);
    }
}

// A first launch as main() makes it, in a fresh data folder, played by the bot through level 1
// to its end: the store made and seeded, the messaging token made, the level's rewards stored and
// flushed. None of it syncs the disk on the frame loop; the store's writer does, and everything
// the game stored is there when the store is opened again.
TEST(FirstLaunch, NothingSyncsTheDiskOnTheFrameLoop) {
    const auto dir = std::filesystem::temp_directory_path() / ("sw_first_launch_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    World::Reset();
    PlayerPrefs::SetStore(nullptr);
    ApplicationStart::ResetForTests();
    Device::Reset();
    Vendors::Reset();
    Input::Reset();
    const auto frameLoop = std::this_thread::get_id();
    std::atomic<int> syncs{0}, onFrameLoop{0};
    Storage::SetSyncObserver([&] {
        ++syncs;
        if (std::this_thread::get_id() == frameLoop) ++onFrameLoop;
    });
    LaunchOptions o;
    o.dataDir = dir.string();
    o.headless = true;
    ASSERT_TRUE(GameLaunch::Boot(o));
    AutoPlay::Install(false);
    for (int i = 0; i < 60 * 90 && !AutoPlay::Current()->Result().finished; ++i) World::Get().Step(1.0f / 60);
    ASSERT_TRUE(AutoPlay::Current()->Result().finished);
    EXPECT_TRUE(AutoPlay::Current()->Result().victory);
    const int coins = PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID, -1);
    GameLaunch::Shutdown();
    Storage::SetSyncObserver(nullptr);
    EXPECT_GT(syncs.load(), 0) << "the store and the token reached the disk";
    EXPECT_EQ(onFrameLoop.load(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "messaging-token"));

    PlayerPrefs::SetStore(nullptr);
    SqliteKeyValueStore again((dir / "prefs.db").string());
    EXPECT_EQ(again.Get(PrefID::COIN_COUNT_ID), PrefValue(int32_t(coins)));
    EXPECT_EQ(again.Get(SavedKeys::TUTO), PrefValue(int32_t(0))) << "the tutorial level was won";
    ApplicationStart::ResetForTests();
    Device::Reset();
    Vendors::Reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace sw
