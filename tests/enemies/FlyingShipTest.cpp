// Every hazard reaches the ship that is flying, whichever ship of the hangar it is and however it
// came to fly: chosen in the hangar, saved and flown at launch, or tried. The play scene holds every
// ship at once; the one that is not flying must take nothing.
#include <gtest/gtest.h>

#include <functional>

#include "../PlaySceneFixture.h"
#include "core/GameEvents.h"
#include "core/GameLinks.h"
#include "enemies/Bombs.h"
#include "enemies/Hunters.h"
#include "enemies/Obstacles.h"
#include "enemies/Poison.h"

namespace sw {
namespace {

enum class Launch { Chosen, Saved, Trial };
const char* LaunchName(Launch l) { return l == Launch::Chosen ? "chosen" : l == Launch::Saved ? "saved" : "trial"; }

constexpr int CATALOGUE_SHIPS = 5;

class FlyingShip : public PlaySceneFixture, public ::testing::WithParamInterface<std::tuple<Launch, int>> {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        auto [launch, id] = GetParam();
        ASSERT_EQ(PlayerShipLoader::Instance->Count(), CATALOGUE_SHIPS);
        PlayerPrefs::SetInt(SavedKeys::OwnShip(id), 1);
        if (launch == Launch::Chosen) {
            ASSERT_TRUE(PlayerShipLoader::Instance->ChangeShip(id));
        } else if (launch == Launch::Saved) {
            // The next launch flies the saved ship: the play scene comes up again on the same store.
            PlayerPrefs::SetInt(PrefID::SHIP_ID, id);
            PlayerPrefs::SetInt(SavedKeys::TUTO, 0);  // past the tutorial, which would wipe the store
            World::Reset();
            ASSERT_TRUE(SceneManager::LoadScene("GamePlayScene"));
            Frames(5);
        } else {
            PlayerShipLoader::Instance->TryShip(id);
        }
        StoreProgress(1);
        TapToPlay();
        Frames(2);
        ASSERT_EQ(Game().State, GameState::PLAYING);
        // The level's own waves would interfere: only what a case places stays.
        if (auto* lv = LevelLoader::Instance->CurrentLevel()) World::Get().DestroyImmediate(lv);
        flying = Ship();
        ASSERT_NE(flying, nullptr);
        ASSERT_EQ(flying, PlayerShipLoader::Instance->GetPlayer(id));
        ASSERT_EQ(flying->ID, id);
        ASSERT_EQ(GameLinks::ship.Get(), static_cast<IShip*>(flying));
        flying->DisablePlayer(true, true, false, false);  // no guns, no steering: the cases place the ship
        first = PlayerShipLoader::Instance->ships[0].player.Get();
        if (first && first != flying) first->health = firstHealth = 1000;
    }
public:  // the cases of the table reach the fixture through a reference
    void Reset() {
        GameEvents::Instance->BossFinish([] {});  // cures any poison
        for (auto& r : placed)
            if (r) World::Get().DestroyImmediate(r.Get());
        placed.clear();
        flying->transform()->SetPosition(Vector3(0, -3.2f, 0));
        flying->isProtected = false;
        flying->MaxHealth = flying->health = 100000;
        Frames(1);
    }
    GameObject* Place(const std::string& path, Vector3 at) {
        auto t = Resources::Load<Template>(path);
        EXPECT_TRUE(t) << path;
        if (!t) return nullptr;
        GameObject* go = Instantiate(*t, at, Quaternion(1, 0, 0, 0));
        placed.emplace_back(go);
        return go;
    }
    Vector3 ShipAt() const { return flying->transform()->Position(); }

    Player* flying = nullptr;
    Player* first = nullptr;  // ship 0, which the scene holds active before any ship is loaded
    float firstHealth = 0;
    std::vector<Ref<GameObject>> placed;
};

TEST_P(FlyingShip, EveryHazardHurtsTheFlyingShipAndNoOther) {
    struct Hazard { const char* name; std::function<void(FlyingShip&)> start; float seconds; };
    const Hazard hazards[] = {
        {"rammed meteorite", [](FlyingShip& t) { t.Place("templates/obstacles/Meteorite.json", t.ShipAt()); }, 0.1f},
        {"diving enemy", [](FlyingShip& t) { t.Place("templates/enemies/Diver.json", t.ShipAt()); }, 0.1f},
        {"block", [](FlyingShip& t) { t.Place("templates/obstacles/Block.json", t.ShipAt()); }, 0.1f},
        {"iron block", [](FlyingShip& t) { t.Place("templates/obstacles/IronBlock.json", t.ShipAt()); }, 0.1f},
        {"bomb contact", [](FlyingShip& t) { t.Place("templates/obstacles/Bomb.json", t.ShipAt()); }, 0.1f},
        {"bomb blast", [](FlyingShip& t) {
             auto* tnt = t.Place("templates/obstacles/Bomb.json", t.ShipAt() + Vector3(0, 2, 0))->GetComponent<TNT>();
             tnt->mask.clear();  // no arming by the ship: the blast alone
             tnt->attackRadius = 3;
             tnt->KillObject();
         }, 1.3f},
        {"fence beam", [](FlyingShip& t) { t.Place("templates/obstacles/FenceWide.json", t.ShipAt()); }, 0.3f},
        {"hunter laser", [](FlyingShip& t) {
             auto* hunter = t.Place("templates/enemies/HunterLaser.json", t.ShipAt() + Vector3(0, 3, 0))->GetComponent<EnemyHunter>();
             Frames(1);
             hunter->StopAllRoutines();  // no hunting or facing: the case aims it
             hunter->transform()->SetPosition(t.ShipAt() + Vector3(0, 3, 0));
             hunter->transform()->SetEulerAngles(Vector3(0, 0, 0));  // down side towards the ship
             hunter->AwakeEnemy();
             hunter->SpawnBullet();
         }, 0.5f},
        {"enemy bullet", [](FlyingShip& t) { t.Place("templates/enemies/HunterBullet.json", t.ShipAt()); }, 0.1f},
        {"toxic bullet", [](FlyingShip& t) { t.Place("templates/enemies/ToxicBullet.json", t.ShipAt()); }, 0.1f},
        {"poison", [](FlyingShip&) { GameEvents::Instance->PlayerTrungDoc(10); }, 1.1f},
    };
    for (const Hazard& h : hazards) {
        SCOPED_TRACE(h.name);
        Reset();
        float before = flying->Health();
        h.start(*this);
        Seconds(h.seconds);
        EXPECT_LT(flying->Health(), before) << h.name << " did not hurt ship " << flying->ID;
    }
    Reset();
    if (first && first != flying) EXPECT_FLOAT_EQ(first->Health(), firstHealth) << "the ship that is not flying was hit";
}

TEST_P(FlyingShip, HuntersFollowTheFlyingShip) {
    Reset();
    flying->transform()->SetPosition(Vector3(-2.4f, -3.2f, 0));
    auto* hunter = Place("templates/enemies/Hunter.json", Vector3(0, 3, 0))->GetComponent<EnemyHunter>();
    Frames(1);
    hunter->xOffset = 1.2f;  // a fixed place beside the ship instead of the template's random one
    hunter->rangeX = 0;
    hunter->AwakeEnemy();
    Seconds(2.5f);
    EXPECT_NEAR(hunter->transform()->Position().x, -2.4f + 1.2f, 0.3f);
}

TEST_P(FlyingShip, TheFinishingBlowReadsTheFlyingShipsPowerUp) {
    Reset();
    if (first && first != flying) first->IsKetLieuActived = false;
    flying->IsKetLieuActived = true;
    for (const char* path : {"templates/enemies/Diver.json", "templates/enemies/Drone.json"}) {
        SCOPED_TRACE(path);
        auto* enemy = Place(path, Vector3(0, 3, 0))->GetComponent<KillableObject>();
        Frames(2);
        enemy->health = enemy->MaxHealth * 0.3f;
        enemy->GetDamage(1);
        EXPECT_TRUE(enemy->isDestroyed);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShipEveryLaunch, FlyingShip,
                         ::testing::Combine(::testing::Values(Launch::Chosen, Launch::Saved, Launch::Trial),
                                            ::testing::Range(0, CATALOGUE_SHIPS)),
                         [](const ::testing::TestParamInfo<std::tuple<Launch, int>>& info) {
                             return std::string(LaunchName(std::get<0>(info.param))) + "Ship" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace sw
