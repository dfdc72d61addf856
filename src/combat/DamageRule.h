#pragma once
// The damage and critical-hit rule shared by the ship's guns and every target.
//
// Shooter side: a shot is critical when the ship's critical rate (percent) exceeds a uniform
// integer r in [0, 100); a critical shot deals Damage x PlayerCriticalPercents / 100 and pierces
// only when the piercing power-up is taken. A non-critical shot never pierces.
// Target side: on a critical bullet the target also loses MaxHealth x ExtraDamageRate / 100 and
// (MaxHealth - Health) x LostHealthDamageRate / 100.
#include "platform/Math.h"

namespace sw {

struct ShotDamage {
    float damage = 0;
    bool isCritical = false;
    bool isXuyenPha = false;
    float extraDamageRate = 0;
};

inline bool IsCriticalRoll(float criticalRate, int r) { return criticalRate > float(r); }

inline ShotDamage MakeShotDamage(float damage, float criticalRate, float criticalPercents,
                                 float extraDamageRate, bool xuyenPhaActived, int r) {
    ShotDamage s;
    s.isCritical = IsCriticalRoll(criticalRate, r);
    s.damage = s.isCritical ? damage * criticalPercents / 100.0f : damage;
    s.isXuyenPha = s.isCritical && xuyenPhaActived;
    s.extraDamageRate = extraDamageRate;
    return s;
}

inline float HitDamage(float bulletDamage, bool isCritical, float maxHealth, float health,
                       float extraDamageRate, float lostHealthDamageRate) {
    if (!isCritical) return bulletDamage;
    return bulletDamage + maxHealth * extraDamageRate / 100.0f +
           (maxHealth - health) * lostHealthDamageRate / 100.0f;
}

// Coins a kill pays: the integer part of coinGainPercents x score / 100.
inline int CoinsForScore(int score, float coinGainPercents) {
    return SaturatingInt(double(coinGainPercents) * double(score) / 100.0);
}

// Coin pictures a payout scatters: one per five coins, none below five.
inline int CoinPickupCount(int amount) { return amount < 5 ? 0 : amount / 5; }

// Low health is at or below the ratio; a MaxHealth of 0 gives a NaN ratio, which is never low.
inline bool IsLowHealthRatio(float health, float maxHealth, float lowHealthRatio) {
    return health / maxHealth <= lowHealthRatio;
}

}  // namespace sw
