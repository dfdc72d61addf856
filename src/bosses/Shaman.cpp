/*
 * Runs the boss's five attacks as coroutines built on one skeleton: start the animation, grow the
 * glow through the wind-up, wait for a key frame signal, spawn bullets, recover, then Finish. The
 * shared base class supplies the muzzle position, the aim and the glow. Key frames reach a routine
 * as a signal count, which it reads before starting the animation so that a signal raised during
 * the wind-up is measured against the older count. Angles are in degrees from straight down,
 * positive towards +x.
 */
#include "bosses/Shaman.h"

#include <algorithm>
#include <cmath>

#include "core/GameEvents.h"
#include "core/GameLinks.h"
#include "core/Spawning.h"
#include "platform/Tween.h"
#include "projectiles/Toxic.h"

namespace sw {

SW_REGISTER_COMPONENT(ShamanAttack1);
SW_REGISTER_COMPONENT(ShamanAttack2);
SW_REGISTER_COMPONENT(ShamanAttack3);
SW_REGISTER_COMPONENT(ShamanAttackOverlap);
SW_REGISTER_COMPONENT(ShamanAttackS2New);
SW_REGISTER_METHOD(ShamanPattern, KeyFrame);

namespace {
constexpr float KEY_FRAME_TIMEOUT = 2;   // s a pattern waits for its animation's key frame
constexpr float DEG = 3.14159265358979f / 180.0f;
}

// --- shared ---

void ShamanPattern::Fields(FieldVisitor& v) {
    PacedAttack::Fields(v);
    v("shell", shell);
    v("anim", anim);
    v("muzzle", muzzle);
    v("glow", glow);
    v("maxAim", maxAim, 0.0f, 180.0f);
}

void ShamanPattern::Start() {
    // The shell has to be resolved first, because the animation driver is looked up through it.
    // The cast leaves anim null when the shell's driver is of another type, which is why the
    // attacks test Anim() before each call.
    if (!shell) shell = gameObject()->GetComponentInParent<ShamanShell>();
    if (!anim)
        if (auto* s = shell.Get()) anim = dynamic_cast<ShamanAnim*>(s->anim.Get());
    if (auto* g = glow.Get()) g->SetLocalScale(Vector3(0, 0, 1));
}

Vector3 ShamanPattern::Muzzle() const {
    if (muzzle) return muzzle->Position();
    if (BaseShell* s = Shell()) return s->transform()->Position();
    return transform()->Position();
}

float ShamanPattern::AimAtShip(Vector3 from) const {
    Transform* ship = Ship();
    if (!ship) return 0;
    Vector3 to = ship->Position();
    // The arguments are swapped from the usual atan2(y, x) so that zero points down. A ship 3
    // right of and 3 below the muzzle gives 45; one level with it on the right gives 90, cut to 60
    // by the default maxAim.
    float a = std::atan2(to.x - from.x, from.y - to.y) / DEG;
    return std::clamp(a, -maxAim, maxAim);
}

GameObject* ShamanPattern::Orb(const AssetRef<Template>& bullet, Vector3 at, float angle) const {
    return SpawnArmed(bullet, at, angle);
}

void ShamanPattern::GrowGlow(float seconds) const {
    if (Transform* g = glow.Get()) {
        // Resetting to zero first makes the wind-up start from nothing, even if an earlier attack
        // left the glow partly grown.
        g->SetLocalScale(Vector3(0, 0, 1));
        Tween::Scale(g, Vector3(1, 1, 1), seconds).SetEase(Ease::Linear).SetTarget(g);
    }
}

void ShamanPattern::DropGlow() const {
    if (Transform* g = glow.Get()) Tween::Scale(g, Vector3(0, 0, 1), 0.15f).SetTarget(g);
}

// --- the fan ---

void ShamanAttack1::Fields(FieldVisitor& v) {
    ShamanPattern::Fields(v);
    v("count", count, 1, 32);
    v("spread", spread, 0.0f, 180.0f);
    v("recover", recover, 0.0f, 10.0f);
}

// Spreads n angles evenly, both edges included: centre 0, spread 64 and n = 5 give -32, -16, 0,
// 16, 32. A single orb takes the centre, which also avoids dividing by n - 1 = 0.
float ShamanAttack1::FanAngle(float centre, float spread, int k, int n) {
    if (n <= 1) return centre;
    return centre - spread / 2 + spread * float(k) / float(n - 1);
}

Routine ShamanAttack1::Attack() {
    BeginRunning();
    const int seen = Signals();
    if (auto* a = Anim()) a->AttackN1Start();
    Play(windUpSFX);
    GrowGlow(WindUp());
    co_await Wait(WindUp());
    co_await WaitSignal(seen, KEY_FRAME_TIMEOUT);
    Play(attackSFX);
    DropGlow();
    // Muzzle and aim are sampled after the key frame, so the fan goes to where the ship is at
    // release, not where it was when the wind-up began.
    const Vector3 from = Muzzle();
    const float centre = AimAtShip(from);
    const int n = count + Fury();
    for (int k = 0; k < n; ++k) Orb(bulletObject, from, FanAngle(centre, spread, k, n));
    co_await Wait(Paced(recover));
    if (auto* a = Anim()) a->SetIdle();
    Finish();
}

// --- the bouncing hexes ---

void ShamanAttack2::Fields(FieldVisitor& v) {
    ShamanPattern::Fields(v);
    v("count", count, 1, 32);
    v("offAngle", offAngle, 0.0f, 90.0f);
    v("recover", recover, 0.0f, 10.0f);
}

Routine ShamanAttack2::Attack() {
    BeginRunning();
    int seen = Signals();
    if (auto* a = Anim()) a->AttackN2Start();   // the cast, then the channel loops
    Play(windUpSFX);
    GrowGlow(WindUp());
    co_await Wait(WindUp());
    const int n = count + Fury();
    for (int k = 0; k < n; ++k) {
        co_await WaitSignal(seen, KEY_FRAME_TIMEOUT);
        // Reading the count again makes the next hex wait for a new pass of the channel; with the
        // old count, one signal would release them all. If no signal comes, the timeout lets the
        // cast go on.
        seen = Signals();
        Play(attackSFX);
        const Vector3 from = Muzzle();
        const float side = (k % 2 == 0) ? 1.0f : -1.0f;
        // The offset is added after the aim is clamped, so a hex may leave at up to maxAim +
        // offAngle. For a ship at 10 degrees the defaults give 34, -14, 34.
        Orb(bulletObject, from, AimAtShip(from) + side * offAngle);
    }
    DropGlow();
    if (auto* a = Anim()) a->AttackN2End();
    co_await Wait(Paced(recover));
    Finish();
}

// --- the plague rain ---

void ShamanAttack3::Fields(FieldVisitor& v) {
    ShamanPattern::Fields(v);
    v("count", count, 1, 16);
    v("spacing", spacing, 0.5f, 5.0f);
    v("flightTime", flightTime, ToxicBulletController::MIN_FLIGHT, 5.0f);
    v("recover", recover, 0.0f, 10.0f);
}

// With the ship at 0 and spacing 1.9, k = 0 to 4 land at 0, 1.9, -1.9, 3.8, -3.8. With the ship at
// 2 and maxX 3, k = 1 would reach 3.9 and folds to 0.1. The last clamp covers a field too narrow
// for either side.
float ShamanAttack3::LandingX(float shipX, int k, float spacing, float minX, float maxX) {
    // 0, +1, -1, +2, -2 ... spacings from the ship; a point beyond a wall folds to the other side.
    const int step = (k + 1) / 2;
    float x = shipX + float(k % 2 == 1 ? step : -step) * spacing;
    if (x > maxX) x = shipX - float(step) * spacing;
    if (x < minX) x = shipX + float(step) * spacing;
    return std::clamp(x, minX, maxX);
}

Routine ShamanAttack3::Attack() {
    BeginRunning();
    const int seen = Signals();
    if (auto* a = Anim()) a->AttackN3Start();
    Play(windUpSFX);
    GrowGlow(WindUp());
    co_await Wait(WindUp());
    co_await WaitSignal(seen, KEY_FRAME_TIMEOUT);
    Play(attackSFX);
    DropGlow();
    Transform* ship = Ship();
    const Vector3 target = ship ? ship->Position() : Vector3(0, -3.2f, 0);
    ShipBorders b;
    if (auto* s = GameLinks::ship.Get()) b = s->Borders();
    // The callback holds its own copy of this reference rather than the pattern, so a glob can
    // still ask about its owner after this routine has ended.
    Ref<ShamanShell> owner = shell;
    const int n = count + Fury();
    for (int k = 0; k < n; ++k) {
        GameObject* go = SpawnArmed(bulletObject, Muzzle());
        auto* glob = go ? go->GetComponent<ToxicBulletController>() : nullptr;
        if (!glob) continue;
        glob->ownerAlive = [owner] {
            const ShamanShell* s = owner.Get();
            return s && !s->isDestroyed;
        };
        const float x = LandingX(target.x, k, spacing, b.minX, b.maxX);
        // The outer globs land a little later: the pools spread out from the ship's spot.
        glob->Launch(Vector3(x, target.y, 0), flightTime + 0.12f * float((k + 1) / 2));
    }
    // Recovery is counted from the landing of the middle glob, which has the shortest flight.
    co_await Wait(flightTime + Paced(recover));
    Finish();
}

// --- the close-range ring ---

void ShamanAttackOverlap::Fields(FieldVisitor& v) {
    ShamanPattern::Fields(v);
    v("count", count, 1, 64);
    v("recover", recover, 0.0f, 10.0f);
    v("threatRadius", threatRadius, 0.0f, 10.0f);
}

Routine ShamanAttackOverlap::Attack() {
    BeginRunning();
    const int seen = Signals();
    if (auto* a = Anim()) a->AttackOverlapStart();
    Play(windUpSFX);
    GrowGlow(WindUp());
    co_await Wait(WindUp());
    co_await WaitSignal(seen, KEY_FRAME_TIMEOUT);
    Play(attackSFX);
    DropGlow();
    BaseShell* s = Shell();
    const Vector3 centre = s ? s->transform()->Position() : transform()->Position();
    // Fury adds no orbs here. Ten orbs stand 36 degrees apart, at 18, 54 and so on up to 342.
    const int n = count;
    // Half a step off straight down: no orb flies down the middle of the ship's lane.
    for (int k = 0; k < n; ++k) Orb(bulletObject, centre, 360.0f * (float(k) + 0.5f) / float(n));
    co_await Wait(Paced(recover));
    if (auto* r = shell.Get()) r->IsActiveOverlapAttack = false;
    if (auto* a = Anim()) a->SetIdle();
    Finish();
}

void ShamanAttackOverlap::Threats(std::vector<AttackThreat>& out) const {
    if (!IsRunning()) return;
    if (BaseShell* s = Shell()) {
        // The position is read on each call, so the reported circle follows the shell if it moves.
        Vector3 p = s->transform()->Position();
        out.push_back({false, {p.x, p.y}, {0, 0}, threatRadius, 7});
    }
}

// --- the venom storm ---

void ShamanAttackS2New::Fields(FieldVisitor& v) {
    ShamanPattern::Fields(v);
    v("pulses", pulses, 1, 32);
    v("perPulse", perPulse, 1, 64);
    v("turnPerPulse", turnPerPulse, -180.0f, 180.0f);
    v("recover", recover, 0.0f, 10.0f);
}

Routine ShamanAttackS2New::Attack() {
    BeginRunning();
    int seen = Signals();
    if (auto* ev = Events()) ev->CallDarknight(true);
    if (auto* a = Anim()) a->StartAttackS2();   // loops; each pass raises the pulse
    Play(windUpSFX);
    GrowGlow(WindUp());
    co_await Wait(WindUp());
    const int n = pulses + Fury();
    // Drawn once per storm, so the turn between rings stays exact. With 8 orbs 45 degrees apart, a
    // turn of 22.5 sends the second ring through the gaps of the first, and the third back along
    // the first ring's lines.
    const float start = Random::Range(0.0f, 360.0f);
    for (int p = 0; p < n; ++p) {
        co_await WaitSignal(seen, KEY_FRAME_TIMEOUT);
        seen = Signals();
        Play(attackSFX);
        const Vector3 from = Muzzle();
        for (int k = 0; k < perPulse; ++k)
            Orb(bulletObject, from, start + turnPerPulse * float(p) + 360.0f * float(k) / float(perPulse));
    }
    DropGlow();
    if (auto* a = Anim()) a->EndAttackS2();
    // Pairs with the call made before the wind-up; the dark layer is released before the recovery,
    // not after it.
    if (auto* ev = Events()) ev->CallDarknight(false);
    co_await Wait(Paced(recover));
    Finish();
}

}  // namespace sw
