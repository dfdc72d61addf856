#pragma once
// The eye boss's bullet patterns and the piece that lets a boss's limbs hurt the ship.
#include <string>

#include "bosses/BossWeapon.h"

namespace sw {

// A telegraphed bullet pattern: a glow grows on the muzzle for `windUp` seconds, then `volleys`
// volleys of `count` bullets leave it in a fan `spread` degrees wide (a full ring at 360), each
// centred straight down, on the ship (`aimed`), or turned on by `turnPerVolley`.
class EyeBossAttack : public BaseAttack {
    SW_COMPONENT(EyeBossAttack)
public:
    Ref<Transform> muzzle;     // where the bullets leave (the pattern's object when unset)
    Ref<Transform> telegraph;  // the wind-up glow, scaled from 0 to 1
    float windUp = 0.8f;       // s, never under 0.5: every attack is announced
    int volleys = 3;
    float interval = 0.45f;    // s between volleys
    int count = 5;
    float spread = 60;         // degrees
    bool aimed = false;
    float turnPerVolley = 0;   // degrees
    float recover = 0.6f;      // s after the last volley before the boss moves on

    void Fields(FieldVisitor& v) override;
    void Start() override;
    Routine Attack() override;
    // The heading (degrees, 0 straight down) of bullet k of a volley centred on `centre`.
    static float BulletAngle(float centre, float spread, int k, int count);
};

// On a collider below a boss (an arm, a sword): its contacts count as the boss's own.
class BossPartCollider : public Behaviour {
    SW_COMPONENT(BossPartCollider)
public:
    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace sw
