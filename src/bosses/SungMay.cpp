/*
 * Drives a turning gun pod and the three patterns that command it. The weapon owns the barrels,
 * the pod's angle and the aiming flag; a pattern turns the pod and shows the line for the wind-up,
 * fires through FireBarrel, then calls Rest, recovers and calls Finish. The pod's angle is the
 * shared state: the aim line, the threat report and the shots of the burst and the spreads are all
 * taken from it. Patterns fetch the gun again after their waits, since the reference may have
 * become null meanwhile.
 */
#include "bosses/SungMay.h"

#include <algorithm>
#include <cmath>

#include "bosses/BaseShell.h"
#include "core/Spawning.h"
#include "platform/Renderers.h"
#include "platform/Tween.h"
#include "projectiles/BulletController.h"
#include "projectiles/Bullets.h"

namespace sw {

SW_REGISTER_COMPONENT(SungMay);
SW_REGISTER_COMPONENT(SungMayAttack1);
SW_REGISTER_COMPONENT(SungMayAttack2);
SW_REGISTER_COMPONENT(SungMayAttack3);

namespace {
constexpr float DEG = 3.14159265358979f / 180.0f;

// Walks the tree depth first, adding a marked parent before its own descendants. This order is the
// firing order, and the root itself is not tested.
void CollectBarrels(Transform* t, std::vector<Ref<Transform>>& out) {
    for (int i = 0; i < t->ChildCount(); ++i) {
        Transform* c = t->GetChild(i);
        if (c->gameObject()->GetComponent<NongSungMay>()) out.push_back(c);
        CollectBarrels(c, out);
    }
}
}  // namespace

// --- the pod ---

void SungMay::Fields(FieldVisitor& v) {
    BaseBossWeapon::Fields(v);
    v("pod", pod);
    v("aimLine", aimLine);
    v("aimLength", aimLength, 1.0f, 100.0f);
    v("restAngle", restAngle, -180.0f, 180.0f);
}

void SungMay::Start() {
    BaseBossWeapon::Start();
    // Clearing keeps a repeated Start from listing barrels twice. The pod as a stand-by entry
    // guarantees at least one barrel, so the patternless attack has something to fire from.
    barrels_.clear();
    CollectBarrels(transform(), barrels_);
    if (barrels_.empty()) barrels_.push_back(Pod());
    ShowAim(false);
}

Vector3 SungMay::BarrelPosition(int i) const {
    if (barrels_.empty()) return Pod()->Position();
    // Indices wrap round: with 2 barrels, i = 5 uses barrel 1. The empty check above keeps the
    // modulo from dividing by zero.
    Transform* b = barrels_[size_t(i) % barrels_.size()].Get();
    return b ? b->Position() : Pod()->Position();
}

float SungMay::PodAngle() const { return Pod()->EulerAngles().z; }

void SungMay::TurnTo(float angle, float seconds) {
    Transform* p = Pod();
    // An earlier turn still in progress would go on writing the rotation against the new one, so
    // it is ended first. Zero seconds sets the angle at once, which the sweep relies on before
    // each shot.
    Tween::KillTarget(p);
    if (seconds <= 0) p->SetEulerAngles(Vector3(0, 0, angle));
    else Tween::RotateZ(p, angle, seconds).SetEase(Ease::OutQuad).SetTarget(p);
}

GameObject* SungMay::FireBarrel(int i, const AssetRef<Template>& bullet, float damage, float angle) {
    GameObject* go = SpawnTemplate(bullet, BarrelPosition(i), angle);
    // A damage of zero or less leaves the value the bullet was spawned with.
    if (go && damage > 0)
        if (auto* bc = go->GetComponent<BulletController>()) bc->Damage = damage;
    return go;
}

void SungMay::ShowAim(bool on) {
    // The flag is set even when no line is assigned, because the threat report depends on it and
    // not on the renderer.
    aiming_ = on;
    if (auto* l = aimLine.Get()) l->SetEnabled(on);
    if (on) UpdateAim();
}

void SungMay::UpdateAim() {
    LineRenderer* l = aimLine.Get();
    if (!l || !aiming_) return;
    const float a = PodAngle() * DEG;
    Vector3 o = Pod()->Position();
    l->useWorldSpace = true;
    // Angle 0 points down and 90 points to +x. A pod at (0, 4) with angle 0 and length 14 draws
    // its line to (0, -10).
    l->SetPositions({o, o + Vector3(std::sin(a), -std::cos(a), 0) * aimLength});
}

void SungMay::Update() {
    // Outside the attack phase (a pattern cut short, the boss dead) the line goes.
    if (aiming_)
        if (auto* s = gameObject()->GetComponentInParent<BaseShell>())
            if (s->isDestroyed || s->bossStateMachine.CurrentState != s->attackState.get()) ShowAim(false);
    UpdateAim();
}

Routine SungMay::AttackCoroutine() {
    if (!CheckPlayingState()) co_return;
    if (!attackPatterns.empty()) {
        co_await RunPatternFromPool();
        co_return;
    }
    ShowAim(true);
    co_await Wait(PacedAttack::MIN_WIND_UP);
    ShowAim(false);
    // One bullet leaves each barrel in the same frame, all along the pod's present angle.
    for (int i = 0; i < BarrelCount(); ++i) FireBarrel(i, bulletObject, Damage, PodAngle());
    co_await Wait(AttackTime);
    BackToMove();
}

// --- shared ---

void SungMayPattern::Fields(FieldVisitor& v) {
    PacedAttack::Fields(v);
    v("gun", gun);
    v("maxAim", maxAim, 0.0f, 90.0f);
}

void SungMayPattern::Start() {
    if (!gun) gun = gameObject()->GetComponentInParent<SungMay>();
}

float SungMayPattern::AimAtShip() const {
    SungMay* g = Gun();
    Transform* ship = Ship();
    if (!g || !ship) return 0;
    // Measured from the pivot, which stays put while the barrels swing round with the pod.
    Vector3 from = g->Pod()->Position(), to = ship->Position();
    return std::clamp(std::atan2(to.x - from.x, from.y - to.y) / DEG, -maxAim, maxAim);
}

void SungMayPattern::Rest() const {
    if (SungMay* g = Gun()) {
        g->ShowAim(false);
        g->TurnTo(g->restAngle, 0.4f);
    }
}

void SungMayPattern::Threats(std::vector<AttackThreat>& out) const {
    SungMay* g = Gun();
    // The threat lasts as long as the aim line: through the shots in the burst and the spreads,
    // but only through the wind-up in the sweep.
    if (!IsRunning() || !g || !g->IsAiming()) return;
    Vector3 o = g->Pod()->Position();
    const float a = g->PodAngle() * DEG;
    out.push_back({true, {o.x, o.y}, {std::sin(a), -std::cos(a)}, 0.7f, 8});
}

// --- the locked burst ---

void SungMayAttack1::Fields(FieldVisitor& v) {
    SungMayPattern::Fields(v);
    v("burst", burst, 1, 64);
    v("interval", interval, 0.0f, 2.0f);
    v("jitter", jitter, 0.0f, 30.0f);
    v("recover", recover, 0.0f, 10.0f);
}

Routine SungMayAttack1::Attack() {
    BeginRunning();
    SungMay* g = Gun();
    if (g) g->ShowAim(true);
    Play(windUpSFX);
    // Follow the ship, then hold the aim for the last half second: the line shows where it fires.
    const float w = WindUp();
    // With half a second held, a 0.75 s wind-up leaves 0.25 s to follow, which takes three steps
    // of 0.1 s. A shorter wind-up than the hold gives zero and skips the loop.
    const float follow = std::max(w - PacedAttack::MIN_WIND_UP, 0.0f);
    for (float t = 0; t < follow; t += 0.1f) {
        if ((g = Gun())) g->TurnTo(AimAtShip(), 0.1f);
        co_await Wait(0.1f);
    }
    if ((g = Gun())) g->TurnTo(AimAtShip(), 0.15f);
    co_await Wait(PacedAttack::MIN_WIND_UP);
    Play(attackSFX);
    const int n = burst + 2 * Fury();
    for (int k = 0; k < n; ++k) {
        // Nothing turns the pod during the burst, so the jitter scatters shots around the locked
        // line. Passing k takes the barrels in turn.
        if ((g = Gun())) g->FireBarrel(k, bulletObject, Damage, g->PodAngle() + Random::Range(-jitter, jitter));
        co_await Wait(interval);
    }
    Rest();
    co_await Wait(Paced(recover));
    Finish();
}

// --- the sweep with a lane ---

void SungMayAttack2::Fields(FieldVisitor& v) {
    SungMayPattern::Fields(v);
    v("sweep", sweep, 0.0f, 90.0f);
    v("sweepTime", sweepTime, 0.2f, 10.0f);
    v("interval", interval, 0.03f, 2.0f);
    v("gapShots", gapShots, 1, 32);
    v("recover", recover, 0.0f, 10.0f);
}

int SungMayAttack2::GapStart(int shots, int gap, int draw) {
    // Never at the very ends: a lane at the field's edge is no lane.
    const int lo = 1, hi = std::max(lo, shots - gap - 1);
    // For 12 shots and a gap of 4, hi is 7 and a draw of 9 gives 1 + 9 % 7 = 3, leaving out shots
    // 3 to 6. If the gap nearly fills the sweep, the start stays at 1. The draw must not be
    // negative.
    return lo + (hi > lo ? draw % (hi - lo + 1) : 0);
}

Routine SungMayAttack2::Attack() {
    BeginRunning();
    const float side = Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
    const float from = side * sweep, to = -side * sweep;
    SungMay* g = Gun();
    if (g) {
        g->TurnTo(from, std::min(WindUp(), 0.6f));
        g->ShowAim(true);
    }
    Play(windUpSFX);
    co_await Wait(WindUp());
    if ((g = Gun())) g->ShowAim(false);
    Play(attackSFX);
    const float time = Paced(sweepTime);
    // The interval only sets the number of shots; the wait in the loop is time / shots, so the
    // sweep keeps its full length. A 1.6 s sweep at 0.13 s gives 12 shots. The minimum of 2 keeps
    // shots - 1 from being zero.
    const int shots = std::max(2, int(time / interval));
    const int gap0 = GapStart(shots, gapShots, Random::Range(0, 1 << 20));
    for (int k = 0; k < shots; ++k) {
        const float a = from + (to - from) * float(k) / float(shots - 1);
        if ((g = Gun())) {
            // The pod turns before firing so that the barrel's position matches the shot's angle,
            // and it goes on turning through the gap.
            g->TurnTo(a, 0);
            if (k < gap0 || k >= gap0 + gapShots) g->FireBarrel(k, bulletObject, Damage, a);
        }
        co_await Wait(time / float(shots));
    }
    Rest();
    co_await Wait(Paced(recover));
    Finish();
}

// --- the pellet spreads ---

void SungMayAttack3::Fields(FieldVisitor& v) {
    SungMayPattern::Fields(v);
    v("volleys", volleys, 1, 32);
    v("pellets", pellets, 1, 32);
    v("spread", spread, 0.0f, 180.0f);
    v("interval", interval, 0.05f, 5.0f);
    v("recover", recover, 0.0f, 10.0f);
}

Routine SungMayAttack3::Attack() {
    BeginRunning();
    SungMay* g = Gun();
    if (g) {
        g->TurnTo(AimAtShip(), 0.3f);
        g->ShowAim(true);
    }
    Play(windUpSFX);
    co_await Wait(WindUp());
    const int n = volleys + Fury();
    for (int v = 0; v < n; ++v) {
        if (!(g = Gun())) break;
        // The volley is centred on the pod's angle rather than on the ship, so it follows the line
        // the player has seen. Five pellets over 40 degrees leave at -20, -10, 0, 10 and 20 from
        // it.
        const float centre = g->PodAngle();
        Play(attackSFX);
        for (int k = 0; k < pellets; ++k) {
            float a = pellets <= 1 ? centre : centre - spread / 2 + spread * float(k) / float(pellets - 1);
            g->FireBarrel(k, bulletObject, Damage, a);
        }
        // Between volleys the pod turns to the ship again, its line still showing the aim.
        g->TurnTo(AimAtShip(), std::min(Paced(interval), 0.5f));
        // The turn above lasts no longer than this wait, so the pod has its new aim when the next
        // volley reads the angle.
        co_await Wait(Paced(interval));
    }
    Rest();
    co_await Wait(Paced(recover));
    Finish();
}

}  // namespace sw
