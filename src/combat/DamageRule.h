#pragma once
// The damage and critical-hit rule shared by the ship's guns and every target.
//
// Shooter side: a shot is critical when the ship's critical rate (percent) exceeds a uniform
// integer r in [0, 100); a critical shot deals Damage x PlayerCriticalPercents / 100 and pierces
// only when the piercing power-up is taken. A non-critical shot never pierces.
// Target side: on a critical bullet the target also loses MaxHealth x ExtraDamageRate / 100 and
// (MaxHealth - Health) x LostHealthDamageRate / 100.
// Finishing blow (KetLieu): with the power-up taken, a hit on a target at 30 % of its health or
// less takes all that is left.
#include "core/Hit.h"
#include "platform/Math.h"
#include "projectiles/BulletController.h"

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

// The hit a bullet deals to a target of that health: its damage with the critical extras, its
// critical and piercing flags.
inline Hit BulletHitOn(const BulletController& bullet, float maxHealth, float health) {
    Hit h = Hit::Of(HitDamage(bullet.Damage, bullet.IsCritical(), maxHealth, health, bullet.ExtraDamageRate,
                              bullet.LostHealthDamageRate),
                    HitSource::Bullet);
    h.critical = bullet.IsCritical();
    h.piercing = bullet.IsXuyenPha;
    h.piercingAll = bullet.IsXuyenPhaAll;
    h.from = bullet.gameObject();
    return h;
}

constexpr float KET_LIEU_HEALTH_RATIO = 0.3f;

// The amount a hit takes once the finishing blow is weighed: everything left when the power-up is
// taken and the target is at 30 % of its health or less. A target without a maximum health is
// never finished off (its ratio means nothing).
inline float FinishingBlow(float amount, float health, float maxHealth, bool ketLieuActive) {
    if (ketLieuActive && maxHealth > 0 && health / maxHealth <= KET_LIEU_HEALTH_RATIO) return health;
    return amount;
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
