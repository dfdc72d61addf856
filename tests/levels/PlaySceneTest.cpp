// Whole flows on the real play scene, headless: touches go in through Input like a finger's.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"

#include <climits>
#include <filesystem>
#include <functional>

#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/SavedKeys.h"
#include "enemies/Enemy.h"
#include "bot/AutoPlay.h"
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
#include "combat/DamagePopup.h"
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

// The reset repairs bad data: it is stored even in the first seconds after launch, when the
// guarded level setter drops writes.
TEST_F(PlaySceneTest, TheResetOfAStoredLevelBeyondTheLastIsStoredRightAfterLaunch) {
    const int last = LevelLoader::Instance->GetMaxLevelCount();
    for (int stored : {last + 1, INT_MAX, 0, -7}) {
        SCOPED_TRACE(stored);
        PlayerPrefs::SetInt(SavedKeys::TUTO, 0);
        PlayerPrefs::SetInt(PrefID::NEXT_LEVEL_ID, stored);
        Time::realtimeSinceStartup = 0.5f;
        TapToPlay();
        ASSERT_EQ(Game().State, GameState::PLAYING);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefID::NEXT_LEVEL_ID), 1);
        ASSERT_NE(Level(), nullptr);
        EXPECT_EQ(Level()->levelIndex, stored > last ? last : 1);
        Game().BackToHome();
        Seconds(3);
    }
}

// The rewards of a won level are in the store the moment the level is won, with the next level:
// closing the app before the victory panel counts them up loses nothing.
TEST_F(PlaySceneTest, AWonLevelsRewardsAreStoredWithItsProgressAtTheMomentOfVictory) {
    StoreProgress(2);
    PlayerPrefs::SetInt(PrefID::COIN_COUNT_ID, 1000);
    PlayerPrefs::SetInt(PrefID::DIAMOND_COUNT_ID, 7);
    TapToPlay();
    ASSERT_EQ(Game().State, GameState::PLAYING);
    for (int frame = 0; frame < 60 * 60 && Game().State == GameState::PLAYING; ++frame) {
        KillActiveEnemies();
        Frames(1);
    }
    ASSERT_EQ(Game().State, GameState::VICTORY);
    const VictoryReward& paid = Game().LastVictory();
    ASSERT_TRUE(paid.paid);
    EXPECT_EQ(paid.level, 2);
    EXPECT_EQ(paid.coins, Game().CoinCount());
    EXPECT_GT(paid.coins, 0);
    EXPECT_EQ(paid.levelBonusCoins, Game().LevelBonusCoins * 2);
    // The very frame of the victory: the panel has not even faded in.
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::NEXT_LEVEL_ID), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID), 1000 + paid.coins + paid.levelBonusCoins);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::DIAMOND_COUNT_ID), 7 + Game().DiamondCount() + Game().WinBonusDiamond);
    // The panel only counts up: nothing is paid twice.
    Seconds(8);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID), 1000 + paid.TotalCoins());
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::DIAMOND_COUNT_ID), 7 + paid.gems + paid.winBonusGems);
}

// Coins near the integer limit: a victory's payout and a kill's score stop at the limit instead
// of wrapping to a negative balance.
TEST_F(PlaySceneTest, CoinCountersSaturateAtTheIntegerLimit) {
    StoreProgress(1);
    PlayerPrefs::SetInt(PrefID::COIN_COUNT_ID, INT_MAX - 10);
    TapToPlay();
    ASSERT_EQ(Game().State, GameState::PLAYING);
    Game().SetCoinCount(INT_MAX - 1);
    for (int frame = 0; frame < 60 * 60 && Game().State == GameState::PLAYING; ++frame) {
        KillActiveEnemies();
        Frames(1);
    }
    ASSERT_EQ(Game().State, GameState::VICTORY);
    EXPECT_EQ(Game().CoinCount(), INT_MAX);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID), INT_MAX);
    Seconds(8);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID), INT_MAX);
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

// Broken content never starts an endless level: the tap leaves the player on the home screen with
// a toast, and the log names the file and the field.
TEST_F(PlaySceneTest, BrokenLevelContentKeepsTheHomeScreenWithAToast) {
    struct Case {
        const char* name;
        std::function<void(LevelData&)> damage;
        const char* logged;
    };
    const Case cases[] = {
        {"an empty level list", [](LevelData& d) { d.Levels.clear(); }, "field 'Levels'"},
        {"an empty entry", [](LevelData& d) { d.Levels[0] = ""; }, "field 'Levels'"},
        {"a missing template", [](LevelData& d) { d.Levels[0] = "templates/levels/Missing.json"; },
         "templates/levels/Missing.json"},
        {"a level without sub-levels", [](LevelData& d) { d.Levels[0] = "templates/levels/Empty.json"; },
         "templates/levels/Empty.json: field 'LevelController.subLevels'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // A level template with a controller and no sub-levels, as if loaded from its file.
        auto empty = Template::FromJson(
            R"({"name": "Empty", "components": [{"type": "LevelController", "levelIndex": 1}]})", "templates/levels/Empty.json");
        ASSERT_TRUE(empty);
        Resources::Store("template|templates/levels/Empty.json", empty, "templates/levels/Empty.json");
        StoreProgress(1);
        std::vector<std::string> toasts;
        GameEvents::Instance->OnShowToast.Add([&](std::string text, Color) { toasts.push_back(text); });
        c.damage(LevelLoader::Instance->data);
        LogCapture log;
        TapToPlay();
        Frames(30);
        EXPECT_NE(Game().State, GameState::PLAYING);
        EXPECT_EQ(Level(), nullptr);
        EXPECT_EQ(toasts, std::vector<std::string>{"This level could not be loaded"});
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Error)) << c.logged;
    }
}

// A ship that cannot fire is a content error too; the player stays home with a toast.
TEST_F(PlaySceneTest, AShipThatCannotFireKeepsTheHomeScreenWithAToast) {
    StoreProgress(1);
    std::vector<std::string> toasts;
    GameEvents::Instance->OnShowToast.Add([&](std::string text, Color) { toasts.push_back(text); });
    Ship()->fireSpeedMultiplier = 0;
    LogCapture log;
    TapToPlay();
    EXPECT_NE(Game().State, GameState::PLAYING);
    EXPECT_EQ(toasts, std::vector<std::string>{"This ship cannot fly"});
    EXPECT_TRUE(log.Contains("scenes/GamePlayScene.json", LogLevel::Error));
    EXPECT_TRUE(log.Contains("field 'Player.fireSpeedMultiplier'", LogLevel::Error));
    // Mended, the same tap plays.
    Ship()->fireSpeedMultiplier = 1;
    Seconds(1);
    TapToPlay();
    EXPECT_EQ(Game().State, GameState::PLAYING);
}

// A headless bot run always ends by itself with one result line, also when no level can start.
TEST_F(PlaySceneTest, TheBotReportsThatNoLevelStartedWhenOffline) {
    StoreProgress(1);
    Device::SetReachabilityOverride(NetworkReachability::NotReachable);
    AutoPlay& bot = AutoPlay::Install(false);
    for (int frame = 0; frame < 60 * 30 && !bot.Result().finished; ++frame) Frames(1);
    ASSERT_TRUE(bot.Result().finished);
    EXPECT_FALSE(bot.Result().started);
    EXPECT_EQ(bot.Result().Line(), "autoplay: no level started (offline)");
    EXPECT_NE(Game().State, GameState::PLAYING);
}

TEST(AutoPlayWithoutAPlayScene, TheBotReportsThatNoPlaySceneCame) {
    World::Reset();  // a run whose play scene never loaded: no game controller, no ships
    AutoPlay& bot = AutoPlay::Install(false);
    for (int frame = 0; frame < 60 * 70 && !bot.Result().finished; ++frame) World::Get().Step(1.0f / 60.0f);
    ASSERT_TRUE(bot.Result().finished);
    EXPECT_EQ(bot.Result().Line(), "autoplay: no level started (no play scene)");
    World::Reset();
}

// The bot prints the coins the store holds: those of a won level, paid at the victory.
TEST_F(PlaySceneTest, TheBotsCoinsAreTheCoinsStoredAtTheVictory) {
    StoreProgress(1);
    int before = PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID);
    AutoPlay& bot = AutoPlay::Install(false);
    for (int frame = 0; frame < 60 * 20 && Game().State != GameState::PLAYING; ++frame) Frames(1);
    ASSERT_EQ(Game().State, GameState::PLAYING);
    for (int frame = 0; frame < 60 * 60 && !bot.Result().finished; ++frame) {
        KillActiveEnemies();
        Frames(1);
    }
    ASSERT_TRUE(bot.Result().finished);
    ASSERT_TRUE(bot.Result().victory);
    EXPECT_GT(bot.Result().coins, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(PrefID::COIN_COUNT_ID), before + bot.Result().coins + Game().LastVictory().levelBonusCoins);
}

// Content numbers beyond their sane range would overflow the counters they feed: a load error
// naming the field, and nothing is built.
TEST(LevelContentTest, OutOfRangeNumbersAreALoadErrorNamingTheField) {
    struct Case { const char* json; const char* field; };
    const Case cases[] = {
        {R"({"name": "L", "components": [{"type": "LevelController", "levelIndex": 2147483647}]})",
         "LevelController.levelIndex"},
        {R"({"name": "L", "components": [{"type": "LevelController", "levelIndex": -1}]})",
         "LevelController.levelIndex"},
        {R"({"name": "E", "components": [{"type": "Enemy", "score": 2147483647}]})", "Enemy.score"},
        {R"({"name": "E", "components": [{"type": "Enemy", "score": -5}]})", "Enemy.score"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        World::Reset();
        LogCapture log;
        LoadError err;
        EXPECT_EQ(Template::FromJson(c.json, "templates/levels/Broken.json", &err), nullptr);
        EXPECT_EQ(err.file, "templates/levels/Broken.json");
        EXPECT_NE(err.field.find(c.field), std::string::npos) << err.ToString();
        EXPECT_NE(err.message.find("outside the range"), std::string::npos) << err.ToString();
    }
    World::Reset();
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
