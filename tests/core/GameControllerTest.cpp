/*
 * Exercises the game controller in a small world built by the fixture: an event hub, a test ship
 * behind a test loader, a pause panel and a rectangular boundary. The tests call the controller
 * directly or start the game through the hub, then read back its state, the stored preferences,
 * the time scale, the calls recorded by the ship and the order in which events arrive. Several run
 * a table of cases against one controller, so each case first sets the state it depends on.
 * Preferences, time and camera size are static state that the tests also write directly.
 */
#include "TestSupport.h"
#include "core/BossZoom.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "core/TimeController.h"

namespace sw {
namespace {

using test::TestRect;
using test::TestShip;
using test::TestShipLoader;

class GameControllerTest : public test::WorldTest {
protected:
    GameEvents* hub = nullptr;
    GameController* gc = nullptr;
    TestShip* ship = nullptr;
    TestShipLoader* loader = nullptr;
    GameObject* pausePanel = nullptr;

    // Everything the controller refers to is in place before the first frame runs: the hub, ship
    // and loader exist before it is added, and the panel and boundary are assigned right after.
    // The panel starts hidden, so finding it active later means that something opened it.
    void SetUp() override {
        WorldTest::SetUp();
        hub = GameObject::Create("GameEvents")->AddComponent<GameEvents>();
        ship = GameObject::Create("Ship")->AddComponent<TestShip>();
        loader = GameObject::Create("ShipLoader")->AddComponent<TestShipLoader>();
        loader->ship = ship;
        pausePanel = GameObject::Create("PausePanel");
        pausePanel->SetActive(false);
        auto* go = GameObject::Create("GameController");
        gc = go->AddComponent<GameController>();
        gc->pausePanel = pausePanel;
        auto* area = GameObject::Create("Boundary")->AddComponent<TestRect>();
        // The boundary cases are written against half of this size, 3 and 5, so changing it moves
        // their limits.
        area->size = {6, 10};
        gc->boundary = area;
        Frames(1);
    }
};

// These values hold after one frame with no game started. The collision damage of 15 is the base
// of the figures in the damage split test.
TEST_F(GameControllerTest, CreationSetsFramePacingAndInstance) {
    EXPECT_EQ(GameController::Instance.Get(), gc);
    EXPECT_EQ(Device::TargetFrameRate(), 60);
    EXPECT_EQ(Device::VSyncCount(), 1);
    EXPECT_EQ(Device::SleepTimeout(), Device::SLEEP_NEVER);
    EXPECT_EQ(gc->State, GameState::PAUSE);
    EXPECT_EQ(gc->RespawnCount(), 1);
    EXPECT_FLOAT_EQ(gc->CollisionDamage(), 15);
}

// In the two ended states PauseGame changes nothing. In the other two it works as a toggle: the
// first call stops time and shows the panel, the second undoes both.
TEST_F(GameControllerTest, PauseIsIgnoredOnceTheLevelHasEnded) {
    struct Case { GameState state; bool ignored; };
    for (Case c : {Case{GameState::VICTORY, true}, Case{GameState::GAMEOVER, true}, Case{GameState::PLAYING, false},
                   Case{GameState::PAUSE, false}}) {
        SCOPED_TRACE(int(c.state));
        gc->State = c.state;
        gc->SetIsPlaying(true);
        Time::timeScale = 1;
        pausePanel->SetActive(false);
        gc->PauseGame();
        // The flag doubles as the expected value: each case starts out playing, so an ignored
        // pause leaves true and an effective one gives false.
        EXPECT_EQ(gc->IsPlaying(), c.ignored);
        EXPECT_EQ(Time::timeScale, c.ignored ? 1.0f : 0.0f);
        EXPECT_EQ(pausePanel->ActiveSelf(), !c.ignored);
        EXPECT_EQ(gc->State, c.state);  // pausing never changes the state
        if (!c.ignored) {
            gc->PauseGame();  // the panel's close button resumes
            EXPECT_TRUE(gc->IsPlaying());
            EXPECT_EQ(Time::timeScale, 1.0f);
            EXPECT_FALSE(pausePanel->ActiveSelf());
        }
    }
}

// A level is stored only when more than five seconds have passed since launch and the tutorial
// flag is 0. Exactly 5.0 is still refused, 5.01 is accepted, and 30 seconds with the flag at 1 is
// refused. A refused write raises no event, and the level then reads 1, the default of the emptied
// store.
TEST_F(GameControllerTest, GameLevelWritesNeedFiveSecondsAndNoTutorial) {
    struct Case { float sinceLaunch; int tuto; bool stored; };
    const Case cases[] = {{1.0f, 0, false}, {5.0f, 0, false}, {5.01f, 0, true}, {30.0f, 1, false}, {30.0f, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sinceLaunch << "s tuto=" << c.tuto);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("tuto", c.tuto);
        Time::realtimeSinceStartup = c.sinceLaunch;
        int raised = 0;
        uint64_t t = hub->OnUpdateLevelIndex.Add([&](int) { ++raised; });
        gc->SetGameLevel(7);
        // The handler holds a reference to this iteration's counter, so it must be removed before
        // the counter goes out of scope; left behind, it would write to a dead local in the next
        // case.
        hub->OnUpdateLevelIndex.Remove(t);
        EXPECT_EQ(gc->GameLevel(), c.stored ? 7 : 1);
        EXPECT_EQ(raised, c.stored ? 1 : 0);
    }
}

// Only a rise in the count adds to the day total, by the difference and up to the cap of 100: 98
// plus 5 would be 103 and is cut to 100, while 10 to 4 leaves 50 alone. The count itself is not
// capped, and the text event carries it even when it stays at 10.
TEST_F(GameControllerTest, DailyGemTotalFollowsTheCap) {
    struct Case { int today; int from; int to; int expectedToday; };
    const Case cases[] = {
        {0, 0, 5, 5},        // counted
        {98, 0, 5, 100},     // clamped to the cap
        {100, 3, 8, 100},    // at the cap: the count still rises, the day total does not
        {50, 10, 4, 50},     // lowering the count never lowers the day total
        {40, 10, 10, 40},    // no increase
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.today << ": " << c.from << "->" << c.to);
        PlayerPrefs::SetInt(TimePref::GEMS_TODAY, 0);
        gc->SetDiamondCount(c.from);
        // Moving to the starting count can itself add to the day total, so the case's own total is
        // written after that step and overwrites it.
        PlayerPrefs::SetInt(TimePref::GEMS_TODAY, c.today);
        int shown = -1;
        uint64_t t = hub->OnUpdateDiamondText.Add([&](int v) { shown = v; });
        gc->SetDiamondCount(c.to);
        hub->OnUpdateDiamondText.Remove(t);
        EXPECT_EQ(gc->DiamondCount(), c.to);
        EXPECT_EQ(shown, c.to);
        EXPECT_EQ(PlayerPrefs::GetInt(TimePref::GEMS_TODAY), c.expectedToday);
    }
}

// The fixture adds no TimeController, and the cap is 100 there; once one exists, its limit
// applies. Going from 0 to 25 fills the day total only up to 10, while the count keeps all 25.
TEST_F(GameControllerTest, DailyGemCapComesFromTheTimeController) {
    auto* tc = GameObject::Create("Time")->AddComponent<TimeController>();
    tc->MaxGemsPerDay = 10;
    gc->SetDiamondCount(0);
    gc->SetDiamondCount(25);
    EXPECT_EQ(PlayerPrefs::GetInt(TimePref::GEMS_TODAY), 10);
    EXPECT_EQ(gc->DiamondCount(), 25);
}

// The player takes 15 × (1 − effect), so 0.4 gives 9 and 1 gives 0. With an effect above zero the
// enemy takes 15 × effect × ratio, so 0.4 and 2 give 12; with effect 0 it takes the plain 15
// whatever the ratio is.
TEST_F(GameControllerTest, CollisionDamageSplit) {
    struct Case { float effect; float ratio; float player; float enemy; };
    const Case cases[] = {{0, 1, 15, 15}, {0, 3, 15, 15}, {0.4f, 2, 9, 12}, {1, 1, 0, 15}};
    for (const Case& c : cases) {
        ship->puEffect = c.effect;
        ship->enemyRatio = c.ratio;
        EXPECT_FLOAT_EQ(gc->GetCollisionDamage(true), c.player) << c.effect;
        EXPECT_FLOAT_EQ(gc->GetCollisionDamage(false), c.enemy) << c.effect;
    }
    // The last case left the effect at 1, which would give the player 0 if the ship were still
    // reached, so a result of 15 proves the fallback.
    GameLinks::shipLoader.Reset();  // no ship at all: the plain damage
    EXPECT_FLOAT_EQ(gc->GetCollisionDamage(true), 15);
}

TEST_F(GameControllerTest, PointsOnTheBoundaryCountAsOutside) {
    // Play area 6 x 10 centred on the origin: x in (-3, 3), y in (-5, 5).
    struct Case { float x, y; bool outside; };
    const Case cases[] = {{0, 0, false}, {2.99f, 4.99f, false}, {3, 0, true}, {-3, 0, true},
                          {0, 5, true},  {0, -5, true},         {3.5f, 0, true}, {0, -7, true}};
    for (const Case& c : cases) EXPECT_EQ(gc->CheckOutsideBoundary(c.x, c.y), c.outside) << c.x << "," << c.y;
    // The planet check treats its edge differently from the boundary check: at exactly -5 the
    // planet stays, and only beyond it is it disabled.
    EXPECT_TRUE(gc->CheckWhenDisablePlanet(0, -5.01f));
    EXPECT_FALSE(gc->CheckWhenDisablePlanet(0, -5));
    // The result is packed as min x, min y, max x, max y. Centre (1, 2) with size (4, 6) has half
    // sizes 2 and 3, so x runs from -1 to 3 and y from -1 to 5.
    Vector4 b = GameController::CalculateBound({1, 2, 0}, {4, 6});
    EXPECT_EQ(b, Vector4(-1, -1, 3, 5));
}

TEST_F(GameControllerTest, GameStartLoadsTheSavedStatsIntoTheShipInOrder) {
    PlayerPrefs::SetInt("respawn", 2);
    PlayerPrefs::SetFloat("health", 300);
    PlayerPrefs::SetFloat("bulletdamage", 10);
    PlayerPrefs::SetFloat("firespeed", 5);
    PlayerPrefs::SetFloat("critical-rate", 20);
    PlayerPrefs::SetFloat("critical-percents", 150);
    PlayerPrefs::SetInt("control", 1);
    PlayerPrefs::SetInt("weapon", 3);
    // The saved stats are base values to which the ship's own modifiers are applied on loading:
    // health 300 × 1.5 = 450, damage 10 × 2 = 20, fire speed 5 × 0.5 = 2.5. The critical rate is a
    // sum instead, 20 + 5 = 25, and the critical percentage passes through unchanged.
    ship->healthMul = 1.5f;
    ship->damageMul = 2;
    ship->fireMul = 0.5f;
    ship->critExt = 5;
    std::vector<std::string> order;
    hub->OnRespawnCountChange.Add([&](int) { order.push_back("respawn"); });
    // Storing the number of ship calls made so far places this event within the ship's separate
    // call log.
    hub->OnResetPlayerHealthBar.Add([&] { order.push_back("healthbar:" + std::to_string(ship->calls.size())); });
    hub->StartGame();
    EXPECT_EQ(gc->State, GameState::PLAYING);
    EXPECT_TRUE(gc->IsPlaying());
    EXPECT_EQ(gc->RespawnCount(), 2);
    EXPECT_FLOAT_EQ(ship->maxHealth, 450);
    EXPECT_FLOAT_EQ(ship->health, 450);
    EXPECT_FLOAT_EQ(ship->initDamage, 20);
    EXPECT_FLOAT_EQ(ship->damage, 20);
    EXPECT_FLOAT_EQ(ship->gunsInitFireSpeed, 2.5f);
    EXPECT_FLOAT_EQ(ship->critRate, 25);
    EXPECT_FLOAT_EQ(ship->critPercents, 150);
    EXPECT_EQ(gc->ControlType, 1);
    EXPECT_EQ(ship->weaponLevel, 3);
    // The whole list is compared, so an added, dropped or reordered ship call fails here.
    EXPECT_EQ(ship->calls, (std::vector<std::string>{"MaxHealth", "InitDamage", "InitFireSpeed", "ResetPowerups",
                                                     "CriticalRate", "CriticalPercents", "ResetCurrent", "WeaponLevel"}));
    // The health bar hears of the reset after the current stats and before the weapon level.
    EXPECT_EQ(order, (std::vector<std::string>{"respawn", "healthbar:7"}));
}

// No stats are seeded, so the results are the fallbacks, which are not all zero: fire speed falls
// back to 4 and critical rate to 100, while maximum health and weapon level fall back to 0.
TEST_F(GameControllerTest, MissingKeysGiveTheControllersDefaults) {
    hub->StartGame();
    EXPECT_EQ(gc->RespawnCount(), 1);
    EXPECT_FLOAT_EQ(ship->maxHealth, 0);
    EXPECT_FLOAT_EQ(ship->gunsInitFireSpeed, 4);
    EXPECT_FLOAT_EQ(ship->critRate, 100);
    EXPECT_FLOAT_EQ(ship->critPercents, 0);
    EXPECT_EQ(ship->weaponLevel, 0);
    EXPECT_EQ(gc->GameLevel(), 1);
    EXPECT_TRUE(gc->IsShowTutorial());
}

TEST_F(GameControllerTest, CountersStoreAndNotify) {
    std::vector<std::string> seen;
    hub->OnUpdateCoin.Add([&](int v) { seen.push_back("coin" + std::to_string(v)); });
    hub->OnRespawnCountChange.Add([&](int v) { seen.push_back("respawn" + std::to_string(v)); });
    gc->SetScore1();
    gc->SetScore2();
    gc->SetRespawnCount(0);
    // Loading the level data sets the coins back to 0 and announces it, but raises no second
    // respawn event.
    gc->LoadLevelData();
    EXPECT_EQ(seen, (std::vector<std::string>{"coin120", "coin1380", "respawn0", "coin0"}));
    EXPECT_EQ(gc->DiamondCount(), 0);
}

TEST_F(GameControllerTest, ReviveResumesPlay) {
    gc->State = GameState::GAMEOVER;
    std::vector<std::string> order;
    hub->OnAdsPlayed.Add([&] { order.push_back("ads"); });
    // The handler reads the state at the moment it is called, which shows that PLAYING is set
    // before the event is raised and that listeners can rely on it.
    hub->OnResumeAfterReset.Add([&] { order.push_back(gc->State == GameState::PLAYING ? "resume-playing" : "resume"); });
    gc->PlayRespawnAfterAds();
    EXPECT_EQ(order, (std::vector<std::string>{"ads", "resume-playing"}));
    EXPECT_TRUE(gc->IsPlaying());
}

TEST_F(GameControllerTest, NextGameLeavesTheLevelInOrderAndEndsATrial) {
    loader->trying = true;
    // Time is stopped beforehand, so the later check for 1 shows that NextGame itself starts it
    // again.
    Time::timeScale = 0;
    std::vector<std::string> order;
    hub->OnNextButtonClicked.Add([&] { order.push_back("next"); });
    hub->OnMoveOutY.Add([&] { order.push_back("moveOut"); });
    hub->OnDestroyAllTarget.Add([&] { order.push_back("destroy"); });
    gc->NextGame();
    EXPECT_EQ(order, (std::vector<std::string>{"next", "moveOut", "destroy"}));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(loader->trialsEnded, 1);
}

// Leaving happens in two halves. The call itself sets GAMEOVER, hides the panel and raises the
// first two events; the boss bar and destroy events come later, and must still arrive although
// time was stopped beforehand. The camera size starts at 8 and has to be down to 5.5 or less
// within the second.
TEST_F(GameControllerTest, BackToHomeFinishesThroughTheCameraZoom) {
    CameraView::SetOrthographicSize(8);
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<TestRect>();
    canvas->AddComponent<InitCanvasWidth>();
    Frames(1);
    gc->State = GameState::PLAYING;
    pausePanel->SetActive(true);
    Time::timeScale = 0;
    std::vector<std::string> order;
    hub->OnHidePlayerHealthBar.Add([&] { order.push_back("hideBar"); });
    hub->OnPlayerLowHealth.Add([&](bool low) { order.push_back(low ? "low" : "notLow"); });
    hub->OnUpdateBossHealthBar.Add([&](float, float, int state) { order.push_back("boss" + std::to_string(state)); });
    hub->OnDestroyAllTarget.Add([&] { order.push_back("destroy"); });
    gc->BackToHome();
    EXPECT_EQ(gc->State, GameState::GAMEOVER);
    EXPECT_FALSE(pausePanel->ActiveSelf());
    EXPECT_EQ(order, (std::vector<std::string>{"hideBar", "notLow"}));  // the rest waits for the zoom
    Seconds(1.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"hideBar", "notLow", "boss2", "destroy"}));
    EXPECT_LE(CameraView::OrthographicSize(), 5.5f);
}

// The checks at 0.4 and 0.6 seconds bracket the delay with a margin on both sides, so rounding to
// whole frames does not decide the result.
TEST_F(GameControllerTest, TouchZoneComesBackAfterHalfASecond) {
    auto* zone = GameObject::Create("TouchZone");
    gc->TouchToPlayZoneMouseDownHandle(zone);
    EXPECT_FALSE(zone->ActiveSelf());
    Seconds(0.4f);
    EXPECT_FALSE(zone->ActiveSelf());
    Seconds(0.2f);
    EXPECT_TRUE(zone->ActiveSelf());
}

TEST_F(GameControllerTest, ExitPanelStopsTimeWhileShown) {
    auto* panel = GameObject::Create("Exit");
    gc->exitConfirmPanel = panel;
    test::WorldTest::Frames(0);
    // The capture is created before the panel opens and closes, so that a message logged by either
    // call is caught.
    LogCapture log;
    gc->PauseGameAndDisplayExitPanel();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(Time::timeScale, 0.0f);
    gc->CloseExitConfirmPanel();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(log.Contains("NO click"));
}

TEST_F(GameControllerTest, UnloadForgetsTheSeedAndTheUpgrades) {
    PlayerPrefs::SetInt("loaded", 1);
    for (int i = 0; i < 5; ++i) PlayerPrefs::SetInt(SavedKeys::Upgrade(i), 3);
    gc->Unload();
    EXPECT_EQ(PlayerPrefs::GetInt("loaded"), -1);
    // Reading with a fallback of -1 and expecting 0 tells a key that was written as 0 from one
    // that was deleted.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::Upgrade(i), -1), 0);
}

}  // namespace
}  // namespace sw
