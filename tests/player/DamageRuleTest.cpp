/*
 * Checks the combat formulas (critical roll, shot and hit damage, finishing blow, damage colour,
 * coins, low health) and then the ship catalogue's draws and getters. The formulas are free
 * functions called with literal numbers, with the cases sitting on each side of a boundary. The
 * bullet test is the one that needs game objects, so it resets the world before and after itself.
 * The catalogue tests build their ships in memory and pass in a seeded generator, which makes the
 * random draws repeatable.
 */
#include <gtest/gtest.h>

#include "combat/DamageRule.h"
#include "combat/ShotCount.h"
#include "platform/Engine.h"
#include "player/MainShipData.h"

using namespace sw;

struct CritCase { float rate; int critCount; };  // crits over r = 0..99
class CriticalRate : public ::testing::TestWithParam<CritCase> {};

TEST_P(CriticalRate, CountsOverEveryRoll) {
    int crits = 0;
    // Going through all 100 rolls gives an exact count instead of an estimate: rate 10 is critical
    // for r = 0 to 9. Rate 150 still gives 100, since there are no more rolls to win.
    for (int r = 0; r < 100; ++r) crits += IsCriticalRoll(GetParam().rate, r) ? 1 : 0;
    EXPECT_EQ(crits, GetParam().critCount);
}
INSTANTIATE_TEST_SUITE_P(Rates, CriticalRate,
                         ::testing::Values(CritCase{0, 0}, CritCase{10, 10}, CritCase{100, 100}, CritCase{150, 100}));

TEST(DamageRule, TenPercentCritsOnlyBelowTen) {
    EXPECT_TRUE(IsCriticalRoll(10, 9));
    EXPECT_FALSE(IsCriticalRoll(10, 10));
}

TEST(DamageRule, CriticalShotDamageAndPierce) {
    // Roll 50 is below rate 100, so the shot is critical and its damage becomes 20 * 150 / 100 =
    // 30.
    auto s = MakeShotDamage(20, 100, 150, 2, true, 50);
    EXPECT_TRUE(s.isCritical);
    EXPECT_FLOAT_EQ(s.damage, 30);
    EXPECT_TRUE(s.isXuyenPha);
    EXPECT_FLOAT_EQ(s.extraDamageRate, 2);
}

TEST(DamageRule, NonCriticalShotNeverPierces) {
    // Rate 0 meets the lowest roll, 0, so the comparison must be strict. Piercing is asked for but
    // needs a critical, and the 150 % is not applied.
    auto s = MakeShotDamage(20, 0, 150, 0, true, 0);
    EXPECT_FALSE(s.isCritical);
    EXPECT_FALSE(s.isXuyenPha);
    EXPECT_FLOAT_EQ(s.damage, 20);
}

TEST(DamageRule, TargetSideCriticalExtras) {
    // MaxHealth 500, health 300: + 500*2/100 = 10, + 200*lost/100.
    EXPECT_FLOAT_EQ(HitDamage(20, true, 500, 300, 2, 0), 30);
    // 20 + 10 from the maximum health + 200 * 5 / 100 = 10 from the health already lost.
    EXPECT_FLOAT_EQ(HitDamage(20, true, 500, 300, 2, 5), 40);
    // Without a critical both extras drop out, whatever the rates are.
    EXPECT_FLOAT_EQ(HitDamage(20, false, 500, 300, 2, 5), 20);
}

// One finishing-blow rule for every enemy kind: at 30 % of health or less, with the power-up, a
// hit takes all that is left; a target without a maximum health keeps the hit as it is.
TEST(DamageRule, FinishingBlowAtThirtyPercentOrLess) {
    struct Case { float amount, health, maxHealth; bool ketLieu; float taken; };
    // 30 of 100 is still inside the limit and 31 is not. The 50 on 20 case comes back as 20, so
    // the result is the health left even when the hit was larger.
    for (Case c : {Case{5, 30, 100, true, 30}, {5, 31, 100, true, 5}, {5, 10, 100, true, 10}, {5, 30, 100, false, 5},
                   {5, -1, 0, true, 5}, {5, 0, 0, true, 5}, {50, 20, 100, true, 20}})
        EXPECT_FLOAT_EQ(FinishingBlow(c.amount, c.health, c.maxHealth, c.ketLieu), c.taken)
            << c.amount << " on " << c.health << "/" << c.maxHealth << (c.ketLieu ? " with" : " without");
}

// A bullet's hit carries its damage with the target's critical extras and its flags.
TEST(DamageRule, BulletHitCarriesTheShotsFlags) {
    World::Reset();
    GameObject* go = GameObject::Create("Bullet");
    auto* b = go->AddComponent<BulletController>();
    b->Damage = 20;
    b->ExtraDamageRate = 2;
    b->IsXuyenPha = true;
    b->SetIsCritical(true);
    Hit h = BulletHitOn(*b, 500, 300);
    EXPECT_FLOAT_EQ(h.amount, 30);
    EXPECT_TRUE(h.critical);
    EXPECT_TRUE(h.piercing);
    EXPECT_FALSE(h.piercingAll);
    EXPECT_EQ(h.source, HitSource::Bullet);
    EXPECT_EQ(h.from, go);
    World::Reset();
}

TEST(ShotCount, DamageTakenColourByHealthLeft) {
    struct Case { float health, maxHealth; Color colour; };
    for (Case c : {Case{100, 100, Color::White()}, {55, 100, Color::White()}, {54, 100, Color::Yellow()},
                   {20, 100, Color::Yellow()}, {19, 100, Color(1, 0, 0, 1)}, {-5, 100, Color(1, 0, 0, 1)},
                   {10, 0, Color(1, 0, 0, 1)}}) {
        Color got = DamageTakenColor(c.health, c.maxHealth);
        // Green and blue are enough to tell the three colours apart: white has both, yellow loses
        // the blue and red has neither.
        EXPECT_EQ(got.g, c.colour.g) << c.health << "/" << c.maxHealth;
        EXPECT_EQ(got.b, c.colour.b) << c.health << "/" << c.maxHealth;
    }
}

struct CoinCase { int score; float gain; int coins; int pickups; };
class CoinsFromKills : public ::testing::TestWithParam<CoinCase> {};
TEST_P(CoinsFromKills, PayAndPictures) {
    auto c = GetParam();
    // Fractions of a coin are cut off: 10 at 125 % is 12.5 and pays 12, 3 at 150 % is 4.5 and pays
    // 4.
    int coins = CoinsForScore(c.score, c.gain);
    EXPECT_EQ(coins, c.coins);
    EXPECT_EQ(CoinPickupCount(coins), c.pickups);
}
INSTANTIATE_TEST_SUITE_P(Kills, CoinsFromKills,
                         ::testing::Values(CoinCase{10, 125, 12, 2}, CoinCase{4, 100, 4, 0}, CoinCase{12, 100, 12, 2},
                                           CoinCase{5, 100, 5, 1}, CoinCase{0, 100, 0, 0}, CoinCase{3, 150, 4, 0}));

struct LowCase { float health; bool low; };
class LowHealthBoundary : public ::testing::TestWithParam<LowCase> {};
TEST_P(LowHealthBoundary, QuarterOf300) {
    // A quarter of 300 is 75, and the limit itself counts as low.
    EXPECT_EQ(IsLowHealthRatio(GetParam().health, 300, 0.25f), GetParam().low);
}
INSTANTIATE_TEST_SUITE_P(Health, LowHealthBoundary,
                         ::testing::Values(LowCase{75, true}, LowCase{76, false}, LowCase{0, true}, LowCase{300, false}));

// A plain 0 <= 0 * 0.25 would call this low, so a missing maximum has to be handled apart.
TEST(DamageRule, ZeroMaxHealthIsNeverLow) { EXPECT_FALSE(IsLowHealthRatio(0, 0, 0.25f)); }

// --- ship catalogue ---

static MainShipData Catalogue(std::vector<int> tiers, std::vector<int> prob) {
    MainShipData d;
    for (size_t i = 0; i < tiers.size(); ++i) {
        PlayerShipInfo s;
        s.Index = int(i);
        s.Tier = tiers[i];
        d.Data.push_back(s);
    }
    d.DataProb = prob;
    return d;
}

TEST(MainShipData, TierDrawHalfTierZero) {
    // The weights add up to 100, so tier 0 owns draws from 0 up to but not including 0.5, and tier
    // 4 owns the last hundredth, where 0.995 falls.
    auto d = Catalogue({0, 1, 2, 3, 4}, {50, 30, 15, 4, 1});
    EXPECT_EQ(d.DrawTier(0.0), 0);
    EXPECT_EQ(d.DrawTier(0.4999), 0);
    EXPECT_EQ(d.DrawTier(0.5), 1);
    EXPECT_EQ(d.DrawTier(0.995), 4);
    Rng rng(7);
    int tier0 = 0;
    const int N = 20000;
    for (int i = 0; i < N; ++i) tier0 += d.GetRandomInfoProb(rng)->Tier == 0 ? 1 : 0;
    EXPECT_NEAR(double(tier0) / N, 0.5, 0.02);
}

TEST(MainShipData, RareShipComesAlone) {
    // Three ships have tier 3 or more, so two different ones can be found for every pair below.
    auto d = Catalogue({0, 1, 3, 4, 3}, {50, 30, 15, 4, 1});
    Rng rng(1);
    auto r = d.CheckRarityShip(3, rng);
    EXPECT_TRUE(r.isRare);
    EXPECT_EQ(r.shipA, nullptr);
    for (int i = 0; i < 50; ++i) {
        auto c = d.CheckRarityShip(0, rng);
        EXPECT_FALSE(c.isRare);
        ASSERT_NE(c.shipA, nullptr);
        ASSERT_NE(c.shipB, nullptr);
        EXPECT_NE(c.shipA, c.shipB);
        EXPECT_GE(c.shipA->Tier, 3);
        EXPECT_GE(c.shipB->Tier, 3);
    }
}

TEST(MainShipData, GettersClampOrRefuse) {
    auto d = Catalogue({0, 1, 2}, {1, 1, 1});
    // GetItemInfo clamps to the nearest end, while GetShipInfo answers null, which its callers
    // must check.
    EXPECT_EQ(d.GetItemInfo(9)->Index, 2);
    EXPECT_EQ(d.GetItemInfo(-3)->Index, 0);
    EXPECT_EQ(d.GetShipInfo(3), nullptr);
    EXPECT_EQ(d.GetShipInfo(-1), nullptr);
}
