// The ship's side of a fight, in a running level of the real play scene: the damage it takes,
// the finishing blow of its power-up and the bonus for standing still.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"

#include "player/PlayerMoving.h"

namespace sw {
namespace {

class ShipCombatTest : public PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        StoreProgress(1);
        TapToPlay();
        ASSERT_NE(Ship(), nullptr);
        ASSERT_EQ(Game().State, GameState::PLAYING);
    }
    static Enemy* AnEnemy() {
        auto enemies = World::Get().FindObjectsOfType<Enemy>();
        return enemies.empty() ? nullptr : enemies[0];
    }
};

// Power-ups change how hard hits land on the ship (LiDonMultiplier).
TEST_F(ShipCombatTest, TheShipTakesEachHitTimesItsDamageTakenFactor) {
    struct Case { float factor; float hit; float lost; };
    const Case cases[] = {{1, 20, 20}, {1.5f, 20, 30}, {0.5f, 20, 10}};
    Player* ship = Ship();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        ship->SetHealth(ship->MaxHealth);
        ship->LiDonMultiplier = c.factor;
        ship->GetDamage(c.hit);
        EXPECT_FLOAT_EQ(ship->Health(), ship->MaxHealth - c.lost);
    }
}

// With the finishing-blow power-up any hit kills an enemy at 30 % of its health or less.
TEST_F(ShipCombatTest, TheFinishingBlowKillsAnEnemyAtThirtyPercentOrLess) {
    struct Case { bool powerUp; float health; bool killed; };
    const Case cases[] = {{true, 30, true}, {true, 20, true}, {true, 31, false}, {false, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "power-up " << c.powerUp << ", health " << c.health);
        Enemy* e = AnEnemy();
        ASSERT_NE(e, nullptr);
        e->MaxHealth = 100;
        e->SetHealth(c.health);
        Ship()->IsKetLieuActived = c.powerUp;
        e->GetDamage(1);
        EXPECT_EQ(e->isDestroyed, c.killed);
        if (!c.killed) EXPECT_FLOAT_EQ(e->Health(), c.health - 1);
        Frames(1);  // the dead one is gone
    }
}

// The stand power-up: standing still for a second makes the guns 30 % stronger and crits 10 %
// likelier; moving takes both back.
TEST_F(ShipCombatTest, StandingStillForASecondRaisesDamageAndCriticalRateUntilTheShipMoves) {
    Player* ship = Ship();
    ship->isProtected = true;
    ship->ActiveDamageStandPU();
    float damage = ship->Damage, crit = ship->PlayerCriticalRate;
    Vector2 finger = ToScreen(ship->transform()->Position());
    Input::SetPointer(true, finger);
    Frames(3);
    Input::SetPointer(false, finger);  // the finger leaves: the ship stands
    Frames(30);
    EXPECT_FLOAT_EQ(ship->Damage, damage);  // not yet a second
    Frames(40);
    EXPECT_FLOAT_EQ(ship->Damage, damage * 1.3f);
    EXPECT_FLOAT_EQ(ship->PlayerCriticalRate, crit * 1.1f);
    Input::SetPointer(true, finger);  // it moves again
    Frames(2);
    EXPECT_FLOAT_EQ(ship->Damage, damage);
    EXPECT_FLOAT_EQ(ship->PlayerCriticalRate, crit);
}

}  // namespace
}  // namespace sw
