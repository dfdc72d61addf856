// Whole flows on the real play scene, headless: touches go in through Input like a finger's.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"

#include <filesystem>

#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "enemies/Enemy.h"
#include "levels/AutoPlay.h"
#include "levels/Levels.h"
#include "levels/Waves.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Physics2D.h"
#include "platform/ProjectSettings.h"
#include "platform/SceneManager.h"
#include "platform/Storage.h"
#include "platform/Screen.h"
#include "platform/Template.h"
#include "platform/Tween.h"
#include "platform/vendor/Vendors.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"
#include "player/PlayerShooting.h"
#include "enemies/DamagePopup.h"
#include "powerups/Pickups.h"
#include "powerups/PowerupController.h"
#include "platform/ui/Text.h"
#include "projectiles/BulletController.h"
#include "platform/Renderers.h"
#include "platform/Resources.h"
#include "levels/LevelData.h"

namespace sw {
namespace {

class PlaySceneTest : public PlaySceneFixture {};

TEST_F(PlaySceneTest, TapToPlayRunsTheWavesToVictoryAndStoresTheNextLevel) {
    StoreProgress(1);
    LogCapture log;
    std::vector<std::string> cleared;
    GameEvents::Instance->OnClearSublevel.Add([&](std::string text) { cleared.push_back(text); });
    TapToPlay();
    ASSERT_EQ(Game().State, GameState::PLAYING);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->levelIndex, 1);
    EXPECT_TRUE(Ship()->playerShooting->enabled());  // the guns start with the first sub-level
    int kills = 0;
    for (int frame = 0; frame < 60 * 60 && Game().State == GameState::PLAYING; ++frame) {
        kills += KillActiveEnemies();
        Frames(1);
    }
    EXPECT_EQ(Game().State, GameState::VICTORY);
    EXPECT_TRUE(log.Contains("FINISH LEVEL 1"));
    EXPECT_EQ(cleared, (std::vector<std::string>{"AREA CLEAR"}));  // before the second of two sub-levels
    EXPECT_EQ(log.Count("Start Loading in level 1"), 2u);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::NEXT_LEVEL_ID), 2);
    EXPECT_GT(kills, 10);
    EXPECT_GT(Game().CoinCount(), 0);  // every kill paid its score
    Frames(2);
    EXPECT_EQ(LevelLoader::Instance->CurrentLevel(), nullptr);  // the won level is destroyed
}

TEST_F(PlaySceneTest, DeathWithOneReviveComesBackProtectedForThreeSeconds) {
    StoreProgress(1);
    TapToPlay();
    Player* ship = Ship();
    ASSERT_NE(ship, nullptr);
    bool gameOver = false;
    GameEvents::Instance->OnGameOver.Add([&] { gameOver = true; });
    ship->GetDamage(ship->MaxHealth + 1);
    EXPECT_EQ(Game().State, GameState::GAMEOVER);
    EXPECT_EQ(Game().RespawnCount(), 0);
    Seconds(1);  // the camera zooms back in, then the game is over
    EXPECT_TRUE(gameOver);
    EXPECT_FALSE(ship->playerCollider->enabled());

    Game().PlayRespawnAfterAds();  // what the defeat panel does after the "Revive" advertisement
    EXPECT_EQ(Game().State, GameState::PLAYING);
    EXPECT_TRUE(ship->isProtected);
    Seconds(0.6f);
    EXPECT_NEAR(ship->transform()->Position().y, Player::START_Y, 0.05f);
    EXPECT_FLOAT_EQ(ship->Health(), ship->MaxHealth);
    EXPECT_TRUE(ship->playerCollider->enabled());
    EXPECT_TRUE(ship->playerShooting->enabled());
    float before = ship->Health();
    ship->GetDamage(50);
    EXPECT_FLOAT_EQ(ship->Health(), before);  // protected
    Seconds(2.0f);
    EXPECT_TRUE(ship->isProtected);
    Seconds(1.1f);
    EXPECT_FALSE(ship->isProtected);
    ship->GetDamage(50);
    EXPECT_FLOAT_EQ(ship->Health(), before - 50);
}

TEST_F(PlaySceneTest, ARandomWaveStartsOneOfItsGroupsInItsPlace) {
    StoreProgress(1);
    TapToPlay();
    GameObject* sub = Level()->subLevels[0]->gameObject();
    Transform* randomWave = nullptr;
    for (Transform* c : sub->transform()->Children())
        if (c->gameObject()->GetComponent<RandomWave>()) randomWave = c;
    ASSERT_NE(randomWave, nullptr);
    int slot = randomWave->GetSiblingIndex();
    // Clear the first group and take a power-up; the random wave is next.
    for (int frame = 0; frame < 400 && !randomWave->gameObject()->IsDestroying(); ++frame) {
        KillActiveEnemies();
        Frames(1);
        if (sub->GetComponent<SubLevelController>()->waveCount == 3) break;
    }
    ASSERT_EQ(sub->GetComponent<SubLevelController>()->waveCount, 3);
    Frames(1);
    GameObject* group = sub->transform()->GetChild(slot)->gameObject();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->Name() == "Line" || group->Name() == "Vee") << group->Name();
    EXPECT_TRUE(group->ActiveInHierarchy());
    auto* wc = group->GetComponent<WaveController>();
    ASSERT_NE(wc, nullptr);
    EXPECT_EQ(wc->subLevelController.Get(), sub->GetComponent<SubLevelController>());
    // Its enemies were started: they fly in along their paths.
    int flying = 0;
    for (auto* p : group->GetComponentsInChildren<PathAnimation>()) flying += p->IsPlaying() ? 1 : 0;
    EXPECT_EQ(flying, int(group->transform()->Children().size()));
    Frames(200);
    for (auto* e : group->GetComponentsInChildren<Enemy>()) EXPECT_TRUE(e->IsMoveComplete());
}

TEST_F(PlaySceneTest, AStoredLevelBeyondTheLastResetsToOneAndPlaysTheLast) {
    LevelData data;
    ASSERT_TRUE(Resources::ReadRecord("data/LevelData.json", &data,
                                      [](void* r, FieldVisitor& v) { static_cast<LevelData*>(r)->Fields(v); }));
    StoreProgress(data.Count() + 1);  // one past the last level that ships
    LogCapture log;
    TapToPlay();
    EXPECT_TRUE(log.Contains("Reach max lv and turn to 1", LogLevel::Error));
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::NEXT_LEVEL_ID), 1);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->levelIndex, data.Count());
}

TEST_F(PlaySceneTest, TheTutorialLevelPlaysWhileTheTutorialIsOn) {
    Seconds(5.5f);
    ASSERT_EQ(PlayerPrefs::GetInt(SavedKeys::TUTO, 1), 1);
    int cleared = 0;
    GameEvents::Instance->OnClearSublevel.Add([&](std::string) { ++cleared; });
    TapToPlay();
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->levelIndex, 0);  // the tutorial level
    for (int frame = 0; frame < 60 * 30 && Game().State == GameState::PLAYING; ++frame) {
        KillActiveEnemies();
        Frames(1);
    }
    EXPECT_EQ(Game().State, GameState::VICTORY);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::NEXT_LEVEL_ID), 1);  // the tutorial stores no level
    EXPECT_EQ(cleared, 0);  // one sub-level: no "AREA CLEAR"
}

// --- the shipped content ---

TEST_F(PlaySceneTest, EveryLevelHasTwoOrThreeSubLevelsOfGroupRandomAndMovingWaves) {
    LevelData data;
    ASSERT_TRUE(Resources::ReadRecord("data/LevelData.json", &data,
                                      [](void* r, FieldVisitor& v) { static_cast<LevelData*>(r)->Fields(v); }));
    ASSERT_GE(data.Count(), 3);
    ASSERT_FALSE(data.GetTutoLevel().empty());
    for (int id = 1; id <= data.Count(); ++id) {
        auto t = Resources::Load<Template>(data.GetLevel(id));
        ASSERT_TRUE(t) << data.GetLevel(id);
        GameObject* level = Instantiate(*t);
        auto* lc = level->GetComponent<LevelController>();
        ASSERT_NE(lc, nullptr);
        EXPECT_EQ(lc->levelIndex, id);
        int subs = int(lc->subLevels.size());
        EXPECT_TRUE(subs == 2 || subs == 3) << data.GetLevel(id);
        EXPECT_FALSE(level->GetComponentsInChildren<RandomWave>(true).empty()) << data.GetLevel(id);
        EXPECT_FALSE(level->GetComponentsInChildren<DoGroupPath>(true).empty()) << data.GetLevel(id);
        EXPECT_FALSE(level->GetComponentsInChildren<PathAnimation>(true).empty()) << data.GetLevel(id);
        World::Get().DestroyImmediate(level);
    }
}

TEST_F(PlaySceneTest, ThreeShipsWithAtLeastThreeWeaponLevelsFireTheirVolleys) {
    auto* loader = PlayerShipLoader::Instance.Get();
    ASSERT_GE(loader->Count(), 3);  // every ship of the hangar's catalogue
    Game().SetIsPlaying(true);
    for (int id = 0; id < loader->Count(); ++id) {
        loader->ChangeShip(id);
        Frames(1);
        PlayerShooting* guns = loader->GetPlayerShooting();
        Player* ship = loader->GetPlayer();
        ASSERT_GE(guns->GetMaxWeaponLevel(), 3) << "ship " << id;
        EXPECT_EQ(ship->MaxWeaponLevel, guns->GetMaxWeaponLevel());
        for (int level = 0; level < guns->GetMaxWeaponLevel(); ++level) {
            ship->WeaponLevel = level;
            auto active = [&] {
                int n = 0;
                for (auto& b : guns->bulletPool) n += b && b->ActiveSelf() ? 1 : 0;
                return n;
            };
            for (auto& b : guns->bulletPool)
                if (b) b->SetActive(false);
            guns->MakeAShot();
            EXPECT_EQ(active(), int(guns->bulletLevelInfos[size_t(level)].bullets.size())) << "ship " << id;
        }
    }
}

TEST_F(PlaySceneTest, APooledBulletShowsOnlyTheTrailOfItsLastShot) {
    StoreProgress(1);
    TapToPlay();
    PlayerShooting* guns = PlayerShipLoader::Instance->GetPlayerShooting();
    Player* ship = Ship();
    ship->PlayerCriticalRate = 100;
    GameObject* b = guns->CreateShot(Vector3(0, -2, 0), Vector3(0, 0, 0));
    ASSERT_NE(b, nullptr);
    auto* bc = b->GetComponent<BulletController>();
    auto* trail = dynamic_cast<TrailRenderer*>(bc->trail.Get());
    auto* crit = dynamic_cast<TrailRenderer*>(bc->critTrail.Get());
    ASSERT_TRUE(trail && crit);
    EXPECT_TRUE(bc->IsCritical());
    EXPECT_TRUE(crit->enabled());
    EXPECT_FALSE(trail->enabled());
    b->SetActive(false);
    ship->PlayerCriticalRate = 0;
    GameObject* again = guns->CreateShot(Vector3(0, -2, 0), Vector3(0, 0, 0));
    ASSERT_EQ(again, b);  // the same pooled bullet
    EXPECT_FALSE(bc->IsCritical());
    EXPECT_FALSE(bc->IsXuyenPha);
    EXPECT_TRUE(trail->enabled());
    EXPECT_FALSE(crit->enabled());
}

TEST_F(PlaySceneTest, AMovingGroupCountsAsOneChildUntilItsLastMemberIsGone) {
    StoreProgress(1);
    TapToPlay();
    // Clear the first sub-level.
    for (int frame = 0; frame < 60 * 20 && Level()->currentSubLv < 2; ++frame) {
        KillActiveEnemies();
        Frames(1);
    }
    Frames(2);
    auto groups = World::Get().FindObjectsOfType<DoGroupPath>();
    ASSERT_EQ(groups.size(), 1u);
    GameObject* group = groups[0]->gameObject();
    Transform* wave = group->transform()->Parent();
    auto* wc = wave->gameObject()->GetComponent<WaveController>();
    ASSERT_NE(wc, nullptr);
    auto members = group->GetComponentsInChildren<Enemy>();
    ASSERT_GE(members.size(), 3u);
    Vector3 start = group->transform()->Position();
    Seconds(1);
    EXPECT_LT(group->transform()->Position().y, start.y);  // the group flies its path
    for (size_t i = 0; i + 1 < members.size(); ++i) members[i]->GetDamage(1e6f);
    Frames(3);
    EXPECT_FALSE(wc->isFinishWave);
    EXPECT_FALSE(group->IsDestroying());
    members.back()->GetDamage(1e6f);
    Frames(3);
    EXPECT_TRUE(wc->isFinishWave);
}

TEST_F(PlaySceneTest, AKillScattersOneCoinPerFiveAndTheyFlyToTheCounter) {
    StoreProgress(1);  // on the home screen: no level, no kills of its own
    ASSERT_NE(World::Get().FindObjectOfType<CoinSpawner>(), nullptr);
    auto coins = [] {
        std::vector<Ref<GameObject>> out;
        for (auto* c : World::Get().FindObjectsOfType<CoinObject>()) out.push_back(c->gameObject());
        return out;
    };
    ASSERT_TRUE(coins().empty());
    GameEvents::Instance->SpawnCoinObject(Vector3(0, 2, 0), 4);
    EXPECT_TRUE(coins().empty());
    GameEvents::Instance->SpawnCoinObject(Vector3(0, 2, 0), 12);
    auto flying = coins();
    EXPECT_EQ(flying.size(), 2u);
    Seconds(0.5f);
    for (auto& c : flying) EXPECT_TRUE(c) << "still scattering or flying";
    Seconds(1.0f);  // scatter 0.3 s, then at most 1 s to the counter
    for (auto& c : flying) EXPECT_FALSE(c);
}

TEST_F(PlaySceneTest, AHitShowsItsDamageNumberAtTheEnemyOnTheInterface) {
    StoreProgress(1);
    TapToPlay();
    Frames(2);
    auto enemies = World::Get().FindObjectsOfType<Enemy>();
    ASSERT_FALSE(enemies.empty());
    Enemy* e = enemies[0];
    e->MaxHealth = 100;
    e->SetHealth(100);
    auto shown = [] {
        std::vector<std::string> out;
        for (auto* p : World::Get().FindObjectsOfType<DamageTextPopup>())
            if (auto* t = dynamic_cast<Text*>(p->text.Get())) out.push_back(t->text);
        return out;
    };
    e->GetDamage(20);
    EXPECT_FLOAT_EQ(e->Health(), 80);
    EXPECT_EQ(shown(), (std::vector<std::string>{"20"}));
    auto* popup = World::Get().FindObjectOfType<DamageTextPopup>();
    Vector3 at = Camera::Main()->WorldToScreenPoint(e->transform()->Position());
    EXPECT_NEAR(popup->transform()->Position().x, at.x, 1.0f);  // screen pixels of the enemy
    Seconds(0.5f);
    EXPECT_TRUE(shown().empty());  // faded and back in the pool
    e->SetHealth(30);
    e->GetDamage(50);
    EXPECT_EQ(shown(), (std::vector<std::string>{"30"}));  // only what was left
}

// The bot steers away from a bullet falling on the ship.
TEST_F(PlaySceneTest, TheBotSidestepsAFallingBullet) {
    GameObject* bullet = nullptr;
    {
        auto t = Resources::Load<Template>("templates/bullets/EnemyBullet.json");
        ASSERT_TRUE(t);
        bullet = Instantiate(*t, Vector3(0, -1.5f, 0), Quaternion(1, 0, 0, 0), nullptr);
    }
    ASSERT_NE(bullet, nullptr);
    float x = AutoPlay::ChooseX(0, Player::START_Y, -2.6f, 2.6f, 0);
    EXPECT_GE(std::fabs(x), 0.6f);
    // With the way clear it stays under its enemy.
    World::Get().DestroyImmediate(bullet);
    EXPECT_NEAR(AutoPlay::ChooseX(0, Player::START_Y, -2.6f, 2.6f, 1.2f), 1.2f, 0.151f);
}

}  // namespace
}  // namespace sw

namespace sw {
namespace {

// A script's Device::Quit ends the app loop (the headless bot run ends this way).
TEST(ApplicationQuit, DeviceQuitEndsTheRunAfterThatFrame) {
    World::Reset();
    Storage::SetDataDirectory((std::filesystem::temp_directory_path() / "starwarden_playscene_test").string());
    PlayerPrefs::UseMemoryStore();
    Device::Reset();
    {
        AppOptions o;
        o.headless = true;
        o.frames = 100;
        Application app(o);
        ASSERT_TRUE(app.Init());
        int frames = 0;
        World::Get().AddSystem(Phase::Input, [&] {
            if (++frames == 3) Device::Quit();
        });
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(frames, 3);
        World::Reset();
    }
    Device::Reset();
}

}  // namespace
}  // namespace sw
