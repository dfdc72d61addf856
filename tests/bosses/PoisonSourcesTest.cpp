// The poison sources on the real play scene: a straight poison shot, a lobbed glob that splashes
// on its mark and leaves a pool, and the pool itself, each feeding the ship's poison effect (its
// damage over time, its start and end events), and the cures: a boss's death, the game's end, a
// revive.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"

#include "bosses/BaseShell.h"
#include "core/GameEvents.h"
#include "core/Spawning.h"
#include "enemies/Poison.h"
#include "platform/Log.h"
#include "player/Player.h"
#include "projectiles/Toxic.h"

namespace sw {
namespace {

class PoisonTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        StoreProgress(1);
        TapToPlay();
        Frames(2);
        if (auto* lv = LevelLoader::Instance->CurrentLevel()) World::Get().DestroyImmediate(lv);
        ASSERT_EQ(Game().State, GameState::PLAYING);
        ship = Ship();
        ship->DisablePlayer(true, true, false, false);
        ship->transform()->SetPosition(Vector3(0, -3.2f, 0));
        ship->MaxHealth = ship->health = 10000;
        effect = ship->GetComponent<EffectTrungDoc>();
        ASSERT_NE(effect, nullptr);
        GameEvents::Instance->OnPlayerToxicStart.Add([this] { ++starts; });
        GameEvents::Instance->OnPlayerToxicEnd.Add([this] { ++ends; });
    }
    GameObject* Spawn(const char* path, Vector3 at) {
        GameObject* go = SpawnTemplate(path, at);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    Player* ship = nullptr;
    EffectTrungDoc* effect = nullptr;
    int starts = 0, ends = 0;
};

TEST_F(PoisonTest, AStraightPoisonShotHurtsThenPoisonsUntilItWearsOff) {
    GameObject* shot = Spawn("templates/enemies/NormalToxicBullet.json", Vector3(0, -2.6f, 0));
    ASSERT_NE(shot, nullptr);
    auto* b = shot->GetComponent<NormalToxicBulletController>();
    const float damage = b->Damage, rate = b->toxicDamageRate;
    const float start = ship->Health();
    for (int f = 0; f < 60 && !effect->IsPoisoned(); ++f) Frames(1);  // it flies into the ship
    ASSERT_TRUE(effect->IsPoisoned());
    EXPECT_TRUE(ship->IsTrungDoc());
    EXPECT_NEAR(start - ship->Health(), damage, 0.01f);  // the hit itself, once
    EXPECT_EQ(starts, 1);
    const float hit = ship->Health();
    Seconds(2.02f);
    EXPECT_NEAR(hit - ship->Health(), rate * 2, rate * effect->tick + 0.01f);  // rate a second, in ticks
    Seconds(effect->duration);  // worn off: the end event, no more ticks
    EXPECT_FALSE(effect->IsPoisoned());
    EXPECT_FALSE(ship->IsTrungDoc());
    EXPECT_EQ(ends, 1);
    const float after = ship->Health();
    Seconds(1);
    EXPECT_FLOAT_EQ(ship->Health(), after);
}

TEST_F(PoisonTest, AGlobLandsOnItsMarkSplashesAndLeavesAPool) {
    GameObject* go = Spawn("templates/bosses/ShamanGlob.json", Vector3(1, 3, 0));
    auto* glob = go->GetComponent<ToxicBulletController>();
    glob->Launch(Vector3(0, -3.2f, 0), 1.0f);
    Frames(1);
    EXPECT_EQ(World::Get().FindObjectsOfType<ToxicZoneController>().size(), 0u);
    const float start = ship->Health();
    Seconds(0.9f);  // in the air: it touches nothing, its mark shows where it will land
    EXPECT_TRUE(glob->IsFlying());
    EXPECT_FLOAT_EQ(ship->Health(), start);
    EXPECT_FALSE(effect->IsPoisoned());
    Seconds(0.2f);
    EXPECT_NEAR(start - ship->Health(), 20, 0.01f);  // the splash on the ship standing on the mark
    EXPECT_TRUE(effect->IsPoisoned());
    auto zones = World::Get().FindObjectsOfType<ToxicZoneController>();
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_NEAR(zones[0]->transform()->Position().x, 0, 1e-3f);
    EXPECT_NEAR(zones[0]->transform()->Position().y, -3.2f, 1e-3f);
}

TEST_F(PoisonTest, APoolWarnsFirstPoisonsTheShipInsideAndFades) {
    GameObject* go = Spawn("templates/bosses/ToxicZone.json", Vector3(0, -3.2f, 0));
    auto* zone = go->GetComponent<ToxicZoneController>();
    Ref<ToxicZoneController> zoneRef = zone;
    ASSERT_LT(zone->lifeTime + zone->fadeTime, 0.75f + 2 + effect->duration + 0.6f);  // it fades while the ship is out
    Seconds(0.45f);  // the warning: harmless
    EXPECT_FALSE(zone->IsArmed());
    EXPECT_FALSE(effect->IsPoisoned());
    Seconds(0.3f);
    EXPECT_TRUE(zone->IsArmed());
    EXPECT_TRUE(effect->IsPoisoned());
    EXPECT_EQ(starts, 1);
    Game().State = GameState::PAUSE;  // a pause leaves the pool as it is
    Frames(2);
    EXPECT_FALSE(zone->IsFading());
    Game().State = GameState::PLAYING;
    // Standing in it keeps the poison on; stepping out lets it wear off.
    Seconds(2);
    EXPECT_TRUE(effect->IsPoisoned());
    ship->transform()->SetPosition(Vector3(2.5f, -3.2f, 0));
    Seconds(effect->duration + 0.6f);
    EXPECT_FALSE(effect->IsPoisoned());
    EXPECT_EQ(ends, 1);
    // Back in once it has faded (it has, by now): nothing.
    EXPECT_TRUE(zoneRef.IsDangling());
    ship->transform()->SetPosition(Vector3(0, -3.2f, 0));
    Seconds(0.5f);
    EXPECT_FALSE(effect->IsPoisoned());
    EXPECT_TRUE(World::Get().FindObjectsOfType<ToxicZoneController>().empty());
}

TEST_F(PoisonTest, ABossDeathCuresThePoisonAndItsPoolsFade) {
    GameObject* bossGo = Spawn("templates/bosses/Shaman.json", Vector3(0, 3.6f, 0));
    Frames(1);
    auto* boss = bossGo->GetComponent<ShamanShell>();
    ASSERT_NE(boss, nullptr);
    auto* zone = Spawn("templates/bosses/ToxicZone.json", Vector3(0, -3.2f, 0))->GetComponent<ToxicZoneController>();
    Ref<ShamanShell> owner = boss;
    zone->ownerAlive = [owner] { return owner && !owner->isDestroyed; };
    Seconds(1);
    ASSERT_TRUE(effect->IsPoisoned());
    boss->GetDamage(boss->health + 1, boss->transform()->Position());
    EXPECT_FALSE(effect->IsPoisoned());
    EXPECT_FALSE(ship->IsTrungDoc());
    EXPECT_EQ(ends, 1);
    Frames(2);
    EXPECT_TRUE(zone->IsFading());
    const float h = ship->Health();
    Seconds(2);
    EXPECT_FLOAT_EQ(ship->Health(), h);
}

TEST_F(PoisonTest, TheGameEndAndAReviveCureIt) {
    struct Case { const char* what; void (*cure)(); };
    const Case cases[] = {
        {"game over", [] { GameEvents::Instance->GameOver(); }},
        {"revive", [] { GameEvents::Instance->ResumeGameAfterReset(); }},
    };
    for (const Case& c : cases) {
        GameEvents::Instance->PlayerTrungDoc(10);
        ASSERT_TRUE(effect->IsPoisoned()) << c.what;
        c.cure();
        EXPECT_FALSE(effect->IsPoisoned()) << c.what;
        EXPECT_FALSE(ship->IsTrungDoc()) << c.what;
    }
    EXPECT_EQ(ends, 2);
}

TEST_F(PoisonTest, AShipThatBeatABossCanBePoisonedInTheNextLevel) {
    GameObject* bossGo = Spawn("templates/bosses/Shaman.json", Vector3(0, 3.6f, 0));
    Frames(1);
    auto* boss = bossGo->GetComponent<ShamanShell>();
    boss->GetDamage(boss->health + 1, boss->transform()->Position());
    EXPECT_FALSE(effect->IsActiveAndEnabled());  // the death switches the effect off
    GameEvents::Instance->StartGame();            // the next level
    GameEvents::Instance->PlayerTrungDoc(10);
    EXPECT_TRUE(effect->IsPoisoned());
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {
// Every shot that poisons by overlap hurts the ship once, whichever rule finds it first.
TEST_F(PoisonTest, AnOverlapPoisonShotHurtsOnce) {
    for (const char* path : {"templates/enemies/ToxicBullet.json", "templates/bosses/ShamanOrb.json", "templates/bosses/ShamanHex.json"}) {
        effect->Cure();
        GameObject* shot = Spawn(path, Vector3(0, -2.7f, 0));
        ASSERT_NE(shot, nullptr);
        const float damage = shot->GetComponent<BulletController>()->Damage;
        const float start = ship->Health();
        for (int f = 0; f < 60 && !effect->IsPoisoned(); ++f) Frames(1);
        ASSERT_TRUE(effect->IsPoisoned()) << path;
        Frames(3);
        EXPECT_NEAR(start - ship->Health(), damage, 0.01f) << path;
    }
}
}  // namespace
}  // namespace sw
