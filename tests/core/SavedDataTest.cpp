/*
 * Checks what a launch does to stored player data: seeding, wiping, repairing or keeping it, and
 * refilling the daily counters. The fixtures play a launch by adding the component under test to a
 * new object, running one frame and destroying it, so what one launch leaves to the next is what
 * is in PlayerPrefs. Tests therefore edit the store between launches and read it back afterwards.
 * Keys are mostly written as literal text, so a changed key constant fails here instead of quietly
 * losing saved values. Two plain tests cover the JSON list format and the numbered key names.
 */
#include "TestSupport.h"
#include "core/DataLoader.h"
#include "core/GameEvents.h"
#include "core/JsonHelper.h"
#include "core/SavedKeys.h"
#include "core/TimeController.h"
#include "platform/Storage.h"

namespace sw {
namespace {

class SavedDataTest : public test::WorldTest {
protected:
    // Made before any launch, so a test can add its listener before the loader runs.
    GameEvents* hub = nullptr;
    void SetUp() override {
        WorldTest::SetUp();
        hub = GameObject::Create("GameEvents")->AddComponent<GameEvents>();
    }
    // One launch of the play scene's data loader (the shipped first-run record).
    void Launch() {
        auto* go = GameObject::Create("DataLoader");
        go->AddComponent<DataLoader>();
        Frames(1);
        // Removing the loader makes the next call start a new one on the same store, as a restart
        // would.
        World::Get().DestroyImmediate(go);
    }
};

TEST_F(SavedDataTest, FirstLaunchSeedsEveryKeyFromTheFirstRunRecord) {
    int loadedEvents = 0;
    hub->OnLoadPlayerData.Add([&] { ++loadedEvents; });
    LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("LOAD=-1|True"));
    EXPECT_EQ(loadedEvents, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("loaded"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("own-ship-0"), 1);
    // The fallback -1 differs from the expected 0, so a key that was never stored fails instead of
    // passing by default.
    EXPECT_EQ(PlayerPrefs::GetInt("gemsToday", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("ship-data"), R"({"Items":[]})");
    struct IntKey { const char* key; int value; };
    // The first element names its type because a nested brace list gives the compiler nothing to
    // deduce from; the others then convert to it.
    for (IntKey k : {IntKey{"coin", 20000}, {"diamond", 0}, {"respawn", 1}, {"weapon", 0}, {"next-level", 1},
                     {"ship", 0}, {"control", 0}, {"MusicOn", 1}, {"SoundOn", 1}, {"num-of-free-spin-ads", 5},
                     {"num-of-ads", 5}, {"num-of-ads-reward", 3}, {"num-of-upgrade-ads", 3}}) {
        EXPECT_TRUE(PlayerPrefs::HasKey(k.key)) << k.key;
        EXPECT_EQ(PlayerPrefs::GetInt(k.key, -99), k.value) << k.key;
    }
    struct FloatKey { const char* key; float value; };
    for (FloatKey k : {FloatKey{"health", 300}, {"bulletdamage", 10}, {"firespeed", 4}, {"critical-rate", 0},
                       {"critical-percents", 150}, {"MusicVolume", 1}, {"SoundVolume", 1}}) {
        EXPECT_TRUE(PlayerPrefs::HasKey(k.key)) << k.key;
        EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(k.key, -99), k.value) << k.key;
    }
}

TEST_F(SavedDataTest, SecondLaunchAfterTheTutorialKeepsEveryValue) {
    Launch();
    // With 1 here the second launch would wipe the store, and the values below would not survive.
    PlayerPrefs::SetInt("tuto", 0);
    PlayerPrefs::SetInt("coin", 123);
    PlayerPrefs::SetInt("next-level", 9);
    LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains("LOAD=1|True"));
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 123);
    EXPECT_EQ(PlayerPrefs::GetInt("next-level"), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("tuto"), 0);
}

// Only a damaged store holds a negative balance: it is repaired to 0, other balances kept.
TEST_F(SavedDataTest, ANegativeBalanceIsRepairedToZeroAtLaunch) {
    Launch();
    PlayerPrefs::SetInt("tuto", 0);
    // Written as a subtraction because 2147483648 does not fit an int; the result is the lowest
    // int, the extreme negative balance.
    PlayerPrefs::SetInt("coin", -2147483647 - 1);
    PlayerPrefs::SetInt("diamond", 35);
    LogCapture log;
    Launch();
    EXPECT_EQ(PlayerPrefs::GetInt("coin", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("diamond", -1), 35);
    EXPECT_TRUE(log.Contains("key 'coin' holds a negative balance -2147483648; set to 0"));
    // The roles swap: diamond is now the damaged one, while coin, already repaired to 0, must stay
    // as it is.
    PlayerPrefs::SetInt("diamond", -1);
    Launch();
    EXPECT_EQ(PlayerPrefs::GetInt("diamond", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("coin", -1), 0);
}

TEST_F(SavedDataTest, LaunchDuringTheTutorialWipesAndReseeds) {
    Launch();
    PlayerPrefs::SetInt("tuto", 1);
    PlayerPrefs::SetInt("coin", 123);
    // The seed does not write this key, so its absence proves a wipe; coin returning to 20000
    // could also come from a plain overwrite.
    PlayerPrefs::SetInt("upgrade-2", 4);
    Launch();
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 20000);
    EXPECT_FALSE(PlayerPrefs::HasKey("upgrade-2"));
    EXPECT_FALSE(PlayerPrefs::HasKey("tuto"));  // the wipe removed it; readers take 1
    EXPECT_EQ(PlayerPrefs::GetInt("loaded"), 1);
}

// The request is made before the launch that consumes it, and takes precedence over the tutorial
// wipe.
TEST_F(SavedDataTest, StartLevelRequestSkipsTheTutorialAndKeepsOtherKeys) {
    // A fresh store: seeded first, then level 5 with the tutorial done.
    DataLoader::RequestStartLevel(5);
    Launch();
    EXPECT_EQ(PlayerPrefs::GetInt("next-level"), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("tuto", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 20000);
    // A store in the tutorial with progress of its own: not wiped, only the two keys change.
    PlayerPrefs::SetInt("tuto", 1);
    // Neither 123 nor the upgrade key can come from the seed, so finding both afterwards shows
    // that nothing was wiped or reseeded.
    PlayerPrefs::SetInt("coin", 123);
    PlayerPrefs::SetInt("upgrade-2", 4);
    DataLoader::RequestStartLevel(3);
    Launch();
    EXPECT_EQ(PlayerPrefs::GetInt("next-level"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("tuto", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("coin"), 123);
    EXPECT_EQ(PlayerPrefs::GetInt("upgrade-2"), 4);
    // The request is used once: the next launch keeps the progress made since.
    PlayerPrefs::SetInt("next-level", 4);
    // The tutorial is already off, so no wipe interferes; a request still pending would turn 4
    // back into 3.
    Launch();
    EXPECT_EQ(PlayerPrefs::GetInt("next-level"), 4);
}

TEST_F(SavedDataTest, MissingOrDamagedFirstRunRecordSkipsTheSeed) {
    for (const char* path : {"data/no-such-file.json", ""}) {
        SCOPED_TRACE(path);
        PlayerPrefs::DeleteAll();
        LogCapture log;
        auto* go = GameObject::Create("DataLoader", nullptr);
        // The object stays inactive until the path is set, so the loader starts with this record
        // and not the shipped one.
        go->SetActive(false);
        auto* loader = go->AddComponent<DataLoader>();
        loader->initGameData = AssetRef<DataAsset<GameDataForFirstTimePlay>>(path);
        go->SetActive(true);
        Frames(1);
        EXPECT_FALSE(PlayerPrefs::HasKey("loaded"));
        EXPECT_FALSE(PlayerPrefs::HasKey("coin"));
        // The first ship is granted even when the seed is skipped, so it does not depend on the
        // record.
        EXPECT_EQ(PlayerPrefs::GetInt("own-ship-0"), 1);
        if (*path) {
            EXPECT_TRUE(log.Contains("no-such-file.json", LogLevel::Error));
        }
        World::Get().DestroyImmediate(go);
    }
}

TEST_F(SavedDataTest, FirstRunRecordReportsABadFieldByName) {
    GameDataForFirstTimePlay d;
    std::string error;
    EXPECT_FALSE(JsonUtility::FromJson(R"({"Coins": "lots"})", d, &error));
    EXPECT_NE(error.find("Coins"), std::string::npos);
    EXPECT_EQ(d.Coins, 20000);  // a bad record leaves the defaults
}

// One Fields method serves both directions: writing reads the members through the visitor, and
// reading fills them. The visiting order is also the order in the text, id before name.
struct Item {
    int id = 0;
    std::string name;
    void Fields(FieldVisitor& v) { v("id", id); v("name", name); }
};

TEST(JsonHelperTest, ListsRoundTripThroughItems) {
    EXPECT_EQ(JsonHelper::ToJson(std::vector<Item>{}), R"({"Items":[]})");
    std::string text = JsonHelper::ToJson(std::vector<Item>{{1, "a"}, {2, "b"}});
    EXPECT_EQ(text, R"({"Items":[{"id":1,"name":"a"},{"id":2,"name":"b"}]})");
    auto back = JsonHelper::FromJson<Item>(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].name, "b");
    std::string error;
    // Valid JSON, but without the Items object. The empty result looks the same as an empty list,
    // so only the error text tells failure apart.
    EXPECT_TRUE(JsonHelper::FromJson<Item>("[1,2]", &error).empty());
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(JsonHelper::FromJson<Item>("not json").empty());
}

// Saved values are found by the exact text of the key, including its mix of hyphens and
// underscores, so changing a format would orphan what players have stored.
TEST(SavedKeysTest, NumberedKeysHaveNoLeadingZeros) {
    EXPECT_EQ(SavedKeys::OwnShip(0), "own-ship-0");
    EXPECT_EQ(SavedKeys::ShipLevel(12), "lv-ship-12");
    EXPECT_EQ(SavedKeys::Upgrade(4), "upgrade-4");
    EXPECT_EQ(SavedKeys::LevelWin(3), "level_3_win");
    EXPECT_EQ(SavedKeys::LevelLose(10), "level_10_lose");
    EXPECT_EQ(SavedKeys::ShopAds("gem_pack"), "ads-gem_pack");
    EXPECT_EQ(SavedKeys::Property("spins"), "property_spins");
}

// --- daily counters --------------------------------------------------------------

class DailyCountersTest : public test::WorldTest {
protected:
    void StartController() {
        auto* go = GameObject::Create("TimeController");
        go->AddComponent<TimeController>();
        Frames(1);
        World::Get().DestroyImmediate(go);
    }
    // Each value differs from its refilled one, such as 1 against 5 for num-of-ads, so kept and
    // reset counters cannot be confused.
    void SetSpentCounters() {
        PlayerPrefs::SetInt("num-of-ads", 1);
        PlayerPrefs::SetInt("num-of-ads-reward", 0);
        PlayerPrefs::SetInt("num-of-upgrade-ads", 2);
        PlayerPrefs::SetInt("num-of-free-spin-ads", 0);
        PlayerPrefs::SetInt("gemsToday", 77);
    }
};

// The calendar date decides, not the hours elapsed: from 8:00, 23:59 is 15 h 59 min later and
// keeps the counters, while 0:01 is only two minutes more and resets them. 14 March is day 73 in
// both 2026 and 2027, so the last case fails if the year is not compared.
TEST_F(DailyCountersTest, SameCalendarDayKeepsCountersNextDayResetsThem) {
    struct Case { const char* name; DateTime later; bool reset; };
    const Case cases[] = {
        {"same day, later hour", DateTime::FromCivil(2026, 3, 14, 23, 59, 0, false), false},
        {"next day just after midnight", DateTime::FromCivil(2026, 3, 15, 0, 1, 0, false), true},
        {"same day of year, next year", DateTime::FromCivil(2027, 3, 14, 10, 0, 0, false), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteAll();
        Device::SetLocalClock(DateTime::FromCivil(2026, 3, 14, 8, 0, 0, false));
        StartController();  // first start: stores the day, nothing to reset
        SetSpentCounters();
        Device::SetLocalClock(c.later);
        StartController();
        EXPECT_EQ(PlayerPrefs::GetInt("num-of-ads"), c.reset ? 5 : 1);
        EXPECT_EQ(PlayerPrefs::GetInt("num-of-ads-reward"), c.reset ? 3 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("num-of-upgrade-ads"), c.reset ? 3 : 2);
        EXPECT_EQ(PlayerPrefs::GetInt("num-of-free-spin-ads"), c.reset ? 5 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt("gemsToday"), c.reset ? 0 : 77);
        EXPECT_EQ(PlayerPrefs::GetInt("login-day"), c.later.DayOfYear());
    }
}

// A store that lost its recorded day (wiped since the last start) has not refilled today.
TEST_F(DailyCountersTest, NoRecordedDayCountsAsANewDay) {
    // Day and year are both needed: losing either one is enough to refill. The test does not move
    // the clock, so the missing key alone causes it.
    for (const char* lost : {"login-day", "login-year"}) {
        SCOPED_TRACE(lost);
        PlayerPrefs::DeleteAll();
        StartController();
        SetSpentCounters();
        PlayerPrefs::DeleteKey(lost);
        StartController();
        EXPECT_EQ(PlayerPrefs::GetInt("num-of-ads-reward"), 3);
        EXPECT_EQ(PlayerPrefs::GetInt("gemsToday"), 0);
        EXPECT_TRUE(PlayerPrefs::HasKey("login-day"));
        EXPECT_TRUE(PlayerPrefs::HasKey("login-year"));
        // Spent again, so that the 0 below shows the second start left the counters alone.
        SetSpentCounters();
        StartController();  // recorded now: the same day keeps them
        EXPECT_EQ(PlayerPrefs::GetInt("num-of-ads-reward"), 0);
    }
}

TEST_F(DailyCountersTest, DeveloperShortcutMakesTheNextStartANewDay) {
    StartController();
    SetSpentCounters();
    auto* tc = GameObject::Create("tc")->AddComponent<TimeController>();
    tc->Test();
    // No frame runs after Test, so the controller's own start cannot use up the new day first. The
    // check is not a pure query: answering true also records the day, which is why the second call
    // answers false.
    EXPECT_TRUE(tc->CheckNewDay());
    EXPECT_FALSE(tc->CheckNewDay());
}

}  // namespace
}  // namespace sw
