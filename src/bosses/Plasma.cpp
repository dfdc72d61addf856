/*
 * Runs a boss whose weapon plays one pattern from its pool, or the base volley when the pool is
 * empty. Both patterns open with BeginRunning and share WindUpAndFire, which starts the animation,
 * grows the charge markers and waits for the key frame. Only after that do they spawn orbs, shrink
 * the markers, sit out a recovery and call Finish.
 */
#include "bosses/Plasma.h"

#include <algorithm>
#include <cmath>

#include "bosses/BaseShell.h"
#include "core/Movers.h"
#include "platform/Tween.h"

namespace sw {

SW_REGISTER_COMPONENT(PlasmaWeapon);
SW_REGISTER_COMPONENT(PlasmaAttack1);
SW_REGISTER_COMPONENT(PlasmaAttack2);
SW_REGISTER_METHOD(PlasmaPattern, KeyFrame);

namespace {
constexpr float KEY_FRAME_TIMEOUT = 2;
constexpr float DEG = 3.14159265358979f / 180.0f;
}

Routine PlasmaWeapon::AttackCoroutine() {
    if (!CheckPlayingState()) co_return;
    if (!attackPatterns.empty()) {
        co_await RunPatternFromPool();
        co_return;
    }
    co_await BaseBossWeapon::AttackCoroutine();
    BackToMove();
}

// --- shared ---

void PlasmaPattern::Fields(FieldVisitor& v) {
    PacedAttack::Fields(v);
    v("anim", anim);
    v("emitters", emitters);
    v("charges", charges);
    v("orbSpeed", orbSpeed, 0.0f, 30.0f);
}

void PlasmaPattern::Start() {
    if (!anim)
        if (auto* w = gameObject()->GetComponentInParent<BaseBossWeapon>()) anim = w->anim;
    // Tested again because the weapon may be missing or have no driver of its own.
    if (!anim)
        if (BaseShell* s = Shell()) anim = s->anim;
    for (auto& c : charges)
        if (auto* t = c.Get()) t->SetLocalScale(Vector3(0, 0, 1));
}

Vector3 PlasmaPattern::Emitter(int i) const {
    // The index wraps, so with two emitters shots 0, 1, 2 leave from 0, 1, 0. An empty list or an
    // unset entry falls back to the pattern's own position.
    if (!emitters.empty())
        if (Transform* t = emitters[size_t(i) % emitters.size()].Get()) return t->Position();
    return transform()->Position();
}

GameObject* PlasmaPattern::Orb(Vector3 at, float angle) const {
    GameObject* go = SpawnArmed(bulletObject, at, angle);
    // orbSpeed is a positive magnitude and is stored negated; 0 leaves the template's speed alone.
    if (go && orbSpeed > 0)
        if (auto* m = go->GetComponent<DirectMoving>()) m->speed = -orbSpeed;
    return go;
}

void PlasmaPattern::Charge(float seconds) const {
    for (auto& c : charges)
        if (Transform* t = c.Get()) {
            t->SetLocalScale(Vector3(0, 0, 1));
            // InQuad starts slowly: at half the time the marker is only a quarter grown.
            Tween::Scale(t, Vector3(1, 1, 1), seconds).SetEase(Ease::InQuad).SetTarget(t);
        }
}

void PlasmaPattern::Discharge() const {
    for (auto& c : charges)
        if (Transform* t = c.Get()) Tween::Scale(t, Vector3(0, 0, 1), 0.15f).SetTarget(t);
}

Routine PlasmaPattern::WindUpAndFire() {
    // Read before the animation starts, so that a key frame arriving during the wind-up is not
    // missed.
    const int seen = Signals();
    if (auto* a = anim.Get()) a->StartPlasmaAttackAnim();
    Play(windUpSFX);
    Charge(WindUp());
    co_await Wait(WindUp());
    // The timeout lets the attack go on when the animation sends no key frame.
    co_await WaitSignal(seen, KEY_FRAME_TIMEOUT);
    Play(attackSFX);
}

// --- orbs at the walls ---

void PlasmaAttack1::Fields(FieldVisitor& v) {
    PlasmaPattern::Fields(v);
    v("count", count, 1, 16);
    v("wallAngle", wallAngle);
    v("interval", interval, 0.0f, 5.0f);
    v("recover", recover, 0.0f, 10.0f);
}

Routine PlasmaAttack1::Attack() {
    BeginRunning();
    co_await WindUpAndFire();
    const int n = count + Fury();
    const float side0 = Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
    for (int k = 0; k < n; ++k) {
        // With three orbs and side0 = 1 the sides run +1, -1, +1.
        const float side = (k % 2 == 0) ? side0 : -side0;
        Orb(Emitter(k), side * Random::Range(wallAngle.x, wallAngle.y));
        if (k + 1 < n) co_await Wait(Paced(interval));
    }
    Discharge();
    co_await Wait(Paced(recover));
    Finish();
}

// --- the heavy drop ---

void PlasmaAttack2::Fields(FieldVisitor& v) {
    PlasmaPattern::Fields(v);
    v("maxAim", maxAim, 0.0f, 90.0f);
    v("secondLane", secondLane, 0.0f, 10.0f);
    v("recover", recover, 0.0f, 10.0f);
}

Routine PlasmaAttack2::Attack() {
    BeginRunning();
    co_await WindUpAndFire();
    const Vector3 from = Emitter(0);
    float shipX = 0, shipY = -3.2f;
    if (Transform* ship = Ship()) {
        shipX = ship->Position().x;
        shipY = ship->Position().y;
    }
    // Angle from straight down, positive towards larger x. From (0, 5) to a ship at (2.4, -3.2) it
    // is about 16 degrees; a ship 8.2 to the side gives 45, cut to 30 when maxAim is 30.
    auto aim = [&](float x) {
        float a = std::atan2(x - from.x, from.y - shipY) / DEG;
        return std::clamp(a, -maxAim, maxAim);
    };
    Orb(from, aim(shipX));
    if (Fury() >= 2) {
        // The second lane on the side with more room.
        float x2 = shipX + (shipX > 0 ? -secondLane : secondLane);
        // With a lane of 2.4, a ship at x = 1 puts this orb's target at -1.4.
        Orb(from, aim(x2));
    }
    Discharge();
    co_await Wait(Paced(recover));
    Finish();
}

}  // namespace sw
