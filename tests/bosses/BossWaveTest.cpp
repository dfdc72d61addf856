// A boss level on the real play scene: the boss wave shows the name, the camera zooms out, the
// boss enters and fights, its death sequence reaches the destroy state, the camera zooms back in
// and the level goes on (here: the boss was the last wave, so the level is won).
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"

#include <algorithm>

#include "bosses/BaseShell.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "enemies/Enemy.h"
#include "levels/Levels.h"
#include "platform/Camera.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "powerups/PowerupController.h"

namespace sw {
namespace {

class BossWaveTest : public PlaySceneFixture {
protected:
    // Starts the level whose template is `path` from the stored progress, as a player's tap would.
    static void PlayLevel(const std::string& path) {
        // The boss levels come last in the shipped list; a list without them still lets the test
        // play the file.
        auto& list = LevelLoader::Instance->data.Levels;
        auto it = std::find(list.begin(), list.end(), path);
        if (it == list.end()) it = list.insert(list.end(), path);
        PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
        PlayerPrefs::SetInt(PrefID::NEXT_LEVEL_ID, int(it - list.begin()) + 1);
        Seconds(5.5f);  // level writes are taken only 5 s after launch
        Tap(ToScreen(Vector3(0, -3.7f, 0)));
        ASSERT_EQ(GameController::Instance->State, GameState::PLAYING);
        Ship()->isProtected = true;  // the test plays the boss, not the dodging
    }
    static Player* Ship() { return PlayerShipLoader::Instance->GetPlayer(); }
    static BaseShell* Boss() {
        auto all = World::Get().FindObjectsOfType<BaseShell>();
        return all.empty() ? nullptr : all.front();
    }
    // What the ship's guns and a player's card pick would do: every enemy of the running waves
    // dies, and a power-up choice takes its first card once the cards have settled.
    static void KillMinions() {
        for (auto* e : World::Get().FindObjectsOfType<BaseEnemy>())
            if (!e->isDestroyed) e->GetDamage(1e6f);
        auto* pc = PowerupController::Instance.Get();
        if (!pc || !pc->IsOpen() || !pc->IsSpinFinished()) return;
        for (auto& ref : pc->selectionButtons)
            if (auto* card = ref.Get(); card && card->gameObject()->ActiveInHierarchy()) {
                card->HandleOnClick();
                break;
            }
    }
};

TEST_F(BossWaveTest, ABossWaveGoesFromItsNameToTheDestroyStateAndHandsBack) {
    std::vector<std::string> names;
    std::vector<int> barStates;
    GameEvents::Instance->OnShowBossName.Add([&](std::string n) { names.push_back(n); });
    GameEvents::Instance->OnUpdateBossHealthBar.Add([&](float, float, int state) { barStates.push_back(state); });
    ASSERT_NO_FATAL_FAILURE(PlayLevel("templates/levels/Level9.json"));
    LogCapture log;
    for (int f = 0; f < 60 * 30 && names.empty(); ++f) {
        KillMinions();
        Frames(1);
    }
    ASSERT_EQ(names, (std::vector<std::string>{"OCULON"}));
    BaseShell* boss = Boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(boss->isActive);
    Seconds(1.4f);
    EXPECT_FALSE(boss->isActive);  // the wave's pause before the zoom-out
    for (int f = 0; f < 60 * 6 && !boss->isActive; ++f) Frames(1);  // the entry callback ends the zoom
    EXPECT_TRUE(boss->isActive);
    EXPECT_NEAR(Camera::Main()->orthographicSize, 8.0f, 0.01f);
    EXPECT_NE(std::find(barStates.begin(), barStates.end(), 1), barStates.end());  // the bar shows
    Seconds(6);  // entry move, then the move/attack cycle
    EXPECT_NE(boss->bossStateMachine.CurrentState, boss->standState.get());

    boss->GetDamage(boss->health + 1, boss->transform()->Position());
    EXPECT_TRUE(boss->isDestroyed);
    EXPECT_EQ(barStates.back(), 2);  // the bar hides
    EXPECT_EQ(boss->bossStateMachine.CurrentState, boss->standState.get());
    Seconds(3);
    EXPECT_FALSE(boss->IsInDestroyState());  // the death sequence takes its time
    EXPECT_EQ(GameController::Instance->State, GameState::PLAYING);
    for (int f = 0; f < 60 * 5 && GameController::Instance->State == GameState::PLAYING; ++f) Frames(1);
    EXPECT_TRUE(log.Contains("FINISH BOSS WAVE"));
    EXPECT_EQ(GameController::Instance->State, GameState::VICTORY);
    EXPECT_NEAR(Camera::Main()->orthographicSize, 5.5f, 0.01f);  // zoomed back in before handing back
}

TEST_F(BossWaveTest, ARevivedShipFindsTheBossFightGoingOn) {
    ASSERT_NO_FATAL_FAILURE(PlayLevel("templates/levels/Level10.json"));
    for (int f = 0; f < 60 * 30 && !Boss(); ++f) {
        KillMinions();
        Frames(1);
    }
    BaseShell* boss = nullptr;
    for (int f = 0; f < 60 * 10 && !(boss && boss->isActive); ++f) {
        KillMinions();
        boss = Boss();
        Frames(1);
    }
    ASSERT_TRUE(boss && boss->isActive);
    Seconds(4);
    Player* ship = Ship();
    ship->isProtected = false;
    ship->LiDonMultiplier = 1;  // a damage-reduction card picked on the way would leave it alive
    ship->GetDamage(ship->MaxHealth + 1);  // the one revive is spent on dying
    Seconds(1.5f);
    EXPECT_TRUE(boss->isGameOver);
    const float h = boss->health;
    boss->GetDamage(100, boss->transform()->Position());
    EXPECT_FLOAT_EQ(boss->health, h);  // no damage while the ship is dead
    LogCapture log;
    GameController::Instance->PlayRespawnAfterAds();
    Seconds(3);
    EXPECT_FALSE(boss->isGameOver);
    EXPECT_TRUE(log.Contains("BOSS START True|"));
    EXPECT_NEAR(Camera::Main()->orthographicSize, 8.0f, 0.01f);
    if (auto* r = dynamic_cast<RoninShell*>(boss)) r->IsCannotGetDamage = false;
    const float before = boss->health;
    boss->GetDamage(100, boss->transform()->Position());
    EXPECT_FLOAT_EQ(boss->health, before - 100);
}

TEST_F(BossWaveTest, LeavingMidFightReturnsHomeCleanly) {
    ASSERT_NO_FATAL_FAILURE(PlayLevel("templates/levels/Level10.json"));
    for (int f = 0; f < 60 * 40 && !(Boss() && Boss()->isActive); ++f) {
        KillMinions();
        Frames(1);
    }
    ASSERT_TRUE(Boss() && Boss()->isActive);
    Seconds(8);  // gates, minions or the sword may be out now
    GameController::Instance->BackToHome();
    Seconds(2);
    EXPECT_EQ(LevelLoader::Instance->CurrentLevel(), nullptr);
    EXPECT_EQ(Boss(), nullptr);
    EXPECT_TRUE(World::Get().FindObjectsOfType<BaseEnemy>().empty());  // summoned minions went with it
    EXPECT_NEAR(Camera::Main()->orthographicSize, 5.5f, 0.01f);
}

}  // namespace
}  // namespace sw
