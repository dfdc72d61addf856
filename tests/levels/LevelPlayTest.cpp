// What a player meets in a level: moving groups that fight, a death in the moment of winning, the
// background planets. On the real play scene, headless.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"

#include "core/GameEvents.h"
#include "levels/Waves.h"
#include "platform/Tween.h"
#include "player/PlayerShooting.h"
#include "projectiles/BulletController.h"

namespace sw {
namespace {

class LevelPlayTest : public PlaySceneFixture {
protected:
    // Kills enemies frame by frame until the level has started sub-level `sub` (1-based).
    static void ClearUntilSubLevel(int sub) {
        for (int frame = 0; frame < 60 * 30 && Level() && Level()->currentSubLv < sub; ++frame) {
            KillActiveEnemies();
            Frames(1);
        }
        Frames(2);
    }
    static int EnemyBulletsInFlight() {
        int n = 0;
        for (auto* b : World::Get().FindObjectsOfType<BulletController>())
            n += b->gameObject()->CompareTag("EnemyBullet") ? 1 : 0;
        return n;
    }
};

TEST_F(LevelPlayTest, AMovingGroupsMembersFightOnceTheGroupHasArrived) {
    StoreProgress(1);
    TapToPlay();
    ClearUntilSubLevel(2);  // the first wave of sub-level 2 is a moving group
    auto groups = World::Get().FindObjectsOfType<DoGroupPath>();
    ASSERT_EQ(groups.size(), 1u);
    auto* path = groups[0]->gameObject()->GetComponent<PathAnimation>();
    ASSERT_NE(path, nullptr);
    ASSERT_TRUE(path->IsPlaying());
    auto members = groups[0]->GetComponentsInChildren<Enemy>();
    ASSERT_GE(members.size(), 3u);
    // Hold the ship's fire and keep it alive: this is about the members.
    Ship()->playerShooting->SetEnabled(false);
    Ship()->isProtected = true;
    Seconds(1);
    for (auto* e : members) EXPECT_FALSE(e->IsMoveComplete()) << "fights while still flying in";
    for (int frame = 0; frame < 60 * 12 && path->IsPlaying(); ++frame) Frames(1);
    ASSERT_FALSE(path->IsPlaying());
    for (auto* e : members) EXPECT_TRUE(e->IsMoveComplete()) << e->gameObject()->Name();
    // Their first shots come within maxTime of arriving.
    int seen = 0;
    for (int frame = 0; frame < 60 * 7 && seen == 0; ++frame) {
        Frames(1);
        seen = EnemyBulletsInFlight();
    }
    EXPECT_GT(seen, 0);
}

// The ship rams the last enemy with little health left: both go down in the same moment.
TEST_F(LevelPlayTest, DyingAsTheLastWaveEmptiesIsADefeatUntilTheRevive) {
    StoreProgress(1);
    TapToPlay();
    LogCapture log;
    int gameOvers = 0;
    GameEvents::Instance->OnGameOver.Add([&] { ++gameOvers; });
    BaseEnemy* last = nullptr;
    for (int frame = 0; frame < 60 * 60 && !last && Game().State == GameState::PLAYING; ++frame) {
        LevelController* level = Level();
        ASSERT_NE(level, nullptr);
        SubLevelController* sub = level->subLevels.back().Get();
        bool lastWave = level->currentSubLv == level->subLevelCount && sub->waveCount == sub->numOfWavesInSubLevel;
        std::vector<BaseEnemy*> alive;
        for (auto* e : World::Get().FindObjectsOfType<BaseEnemy>())
            if (!e->isDestroyed) alive.push_back(e);
        if (lastWave && alive.size() == 1) last = alive[0];
        for (size_t i = lastWave ? 1 : 0; !last && i < alive.size(); ++i) alive[i]->GetDamage(1e6f);
        TakeFirstPowerUpCard();
        Frames(1);
    }
    ASSERT_NE(last, nullptr) << "never reached the last enemy of the last wave";
    Ship()->GetDamage(1e6f);
    last->GetDamage(1e6f);
    Seconds(2);
    EXPECT_EQ(Game().State, GameState::GAMEOVER);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::NEXT_LEVEL_ID), 1);  // no next level stored
    EXPECT_FALSE(log.Contains("FINISH LEVEL 1"));
    ASSERT_NE(Level(), nullptr);
    EXPECT_TRUE(Level()->IsFinishedAwaitingRevive());

    // Revived, the ship comes back to a cleared level, which is won.
    Game().PlayRespawnAfterAds();
    Seconds(1);
    EXPECT_EQ(Game().State, GameState::VICTORY);
    EXPECT_EQ(gameOvers, 2);
    EXPECT_TRUE(log.Contains("FINISH LEVEL 1"));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::NEXT_LEVEL_ID), 2);
    EXPECT_FALSE(Ship()->isProtected);  // the revive's protection ends with the level
}

TEST_F(LevelPlayTest, BackgroundPlanetsComeDownTheScreenAndReturnToThePool) {
    GameController& gc = Game();
    ASSERT_FALSE(gc.planetObjects.empty());
    for (auto& p : gc.planetObjects) ASSERT_TRUE(p);
    auto active = [&]() -> GameObject* {
        for (auto& p : gc.planetObjects)
            if (p && p->ActiveSelf()) return p.Get();
        return nullptr;
    };
    GameObject* planet = nullptr;
    for (int frame = 0; frame < int(60 * (gc.timeBetweenPlanets + 1)) && !planet; ++frame) {
        Frames(1);
        planet = active();
    }
    ASSERT_NE(planet, nullptr);
    float y0 = planet->transform()->Position().y;
    Seconds(2);
    ASSERT_TRUE(planet->ActiveSelf());
    EXPECT_NEAR(planet->transform()->Position().y, y0 - 2 * gc.planetsSpeed, 0.1f);  // down, at the scene's speed
    // It crosses the screen and goes back to the pool below it. (The routine stops here: it may
    // pick the same planet again, which puts it back at the top.)
    gc.StopAllRoutines();
    bool recycled = false;
    for (int frame = 0; frame < 60 * 120 && !recycled; ++frame) {
        Frames(1);
        recycled = !planet->ActiveSelf();
    }
    EXPECT_TRUE(recycled);
}

}  // namespace
}  // namespace sw
