/*
 * Delivers poison to the ship in three ways: on contact from a straight shot, on landing from an
 * arcing glob, and repeatedly from a pool on the field. All three go through RaisePoison, which
 * passes a rate on to the game events. A glob moves itself from Launch through Update to Land, and
 * Land spawns the pool and hands it the owner check. The pool keeps its timing in a coroutine,
 * while FixedUpdate does the poisoning and watches for reasons to end early; the armed and fading
 * flags link the two.
 */
#include "projectiles/Toxic.h"

#include <algorithm>
#include <cmath>

#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/GameLinks.h"
#include "core/Spawning.h"
#include "platform/Renderers.h"
#include "platform/Tween.h"
#include "projectiles/Contacts.h"

namespace sw {

SW_REGISTER_COMPONENT(NormalToxicBulletController);
SW_REGISTER_COMPONENT(ToxicBulletController);
SW_REGISTER_COMPONENT(ToxicZoneController);

namespace {
// Does nothing while no GameEvents instance exists.
void RaisePoison(float rate) {
    if (auto* ev = GameEvents::Instance.Get()) ev->PlayerTrungDoc(rate);
}
}  // namespace

// --- the straight poison shot ---

void NormalToxicBulletController::Fields(FieldVisitor& v) {
    BulletController::Fields(v);
    v("toxicDamageRate", toxicDamageRate, 0.0f, 200.0f);
    v("particle", particle);
}

// Clears the one-shot flag, so a shot that is disabled and enabled again can poison once more.
void NormalToxicBulletController::OnEnable() {
    BulletController::OnEnable();
    used_ = false;
}

// A contact with anything but the player leaves used_ false, so a later touch of the ship still
// poisons.
void NormalToxicBulletController::OnTriggerEnter2D(Collider2D* other) {
    GameObject* go = ContactObject(other);
    if (used_ || !go || !go->CompareTag("Player")) return;
    used_ = true;   // one poisoning per shot, even when it grazes two of the ship's colliders
    SpawnTemplate(particle, transform()->Position());
    RaisePoison(toxicDamageRate);
}

// --- the lobbed glob ---

void ToxicBulletController::Fields(FieldVisitor& v) {
    BulletController::Fields(v);
    v("zoneObject", zoneObject);
    v("markerObject", markerObject);
    v("flightTime", flightTime, MIN_FLIGHT, 10.0f);
    v("arcHeight", arcHeight, 0.0f, 10.0f);
    v("splashRadius", splashRadius, 0.0f, 5.0f);
    v("toxicDamageRate", toxicDamageRate, 0.0f, 200.0f);
    v("fallDistance", fallDistance, 0.0f, 20.0f);
}

// A glob launched before its Start keeps that target. Otherwise it drops straight down: from y = 5
// with fallDistance 4 it lands at y = 1.
void ToxicBulletController::Start() {
    if (!launched_) Launch(transform()->Position() - Vector3(0, fallDistance, 0), flightTime);
}

// Keeps the glob's own z, so only x and y of the target count. Calling it again restarts the
// flight from the current position and replaces the old marker. The lower limit on the duration
// also keeps Progress from dividing by zero.
void ToxicBulletController::Launch(Vector3 to, float seconds) {
    from_ = transform()->Position();
    to_ = Vector3(to.x, to.y, from_.z);
    start_ = Time::time;
    duration_ = std::max(seconds, MIN_FLIGHT);
    launched_ = true;
    landed_ = false;
    if (auto* m = marker_.Get()) Destroy(m);
    marker_ = SpawnTemplate(markerObject, to_);
}

float ToxicBulletController::Progress() const {
    if (!launched_) return 0;
    return std::clamp((Time::time - start_) / duration_, 0.0f, 1.0f);
}

void ToxicBulletController::Update() {
    if (!launched_ || landed_) return;
    // At u = 0.5 the sine is 1, so an arcHeight of 1.5 puts the glob 1.5 above the midpoint at
    // scale 1.4. At both ends the sine is practically 0 and the glob sits on the straight line at
    // scale 1.
    const float u = Progress();
    const float lift = std::sin(u * 3.14159265f);
    transform()->SetPosition(from_ + (to_ - from_) * u + Vector3(0, arcHeight * lift, 0));
    const float s = 1 + 0.4f * lift;   // nearer the camera at the top of the arc
    transform()->SetLocalScale(Vector3(s, s, 1));
    if (u >= 1) Land();
}

void ToxicBulletController::Land() {
    landed_ = true;
    transform()->SetPosition(to_);
    if (auto* ship = GameLinks::ship.Get()) {
        // Measured to the ship's centre, ignoring z. With radius 0.7, a ship 0.5 across and 0.4 up
        // is hit, since 0.25 + 0.16 = 0.41 is within 0.49.
        Vector3 d = ship->ShipTransform()->Position() - to_;
        if (d.x * d.x + d.y * d.y <= splashRadius * splashRadius) {
            ship->TakeHit(Hit::Of(Damage, HitSource::Bullet).At(to_).From(gameObject()));
            RaisePoison(toxicDamageRate);
        }
    }
    if (GameObject* zone = SpawnTemplate(zoneObject, to_))
        if (auto* z = zone->GetComponent<ToxicZoneController>()) z->ownerAlive = ownerAlive;
    Destroy(gameObject());
}

// Covers both a landing and a glob removed in mid-flight, so the marker does not outlast it.
void ToxicBulletController::OnDestroy() {
    if (auto* m = marker_.Get()) Destroy(m);
}

// --- the poison zone ---

void ToxicZoneController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("radius", radius, 0.05f, 10.0f);
    v("armTime", armTime, MIN_ARM, 10.0f);
    v("lifeTime", lifeTime, 0.5f, 60.0f);
    v("fadeTime", fadeTime, 0.0f, 5.0f);
    v("toxicDamageRate", toxicDamageRate, 0.0f, 200.0f);
    v("tick", tick, 0.02f, 5.0f);
    v("sprite", sprite);
    v("warnAlpha", warnAlpha, 0.0f, 1.0f);
    v("fullAlpha", fullAlpha, 0.0f, 1.0f);
}

// The absolute value keeps the radius positive on a mirrored object: radius 1 at x scale -2 gives
// 2.
float ToxicZoneController::Radius() const { return radius * std::fabs(transform()->LocalScale().x); }

bool ToxicZoneController::Contains(Vector3 p) const {
    Vector3 d = p - transform()->Position();
    const float r = Radius();
    return d.x * d.x + d.y * d.y <= r * r;
}

void ToxicZoneController::SetAlpha(float a) {
    if (auto* r = dynamic_cast<SpriteRenderer*>(sprite.Get())) {
        Color c = r->color;
        c.a = a;
        r->color = c;
    }
}

void ToxicZoneController::Start() { StartRoutine(Life()); }

// lifeTime includes the warning: with armTime 0.6 and lifeTime 4 the pool is armed for 3.4 s. A
// lifeTime below armTime makes the second wait 0.
Routine ToxicZoneController::Life() {
    // The warning: it grows in faintly and pulses; nothing happens to a ship inside yet.
    SetAlpha(warnAlpha);
    if (auto* r = dynamic_cast<SpriteRenderer*>(sprite.Get())) {
        Transform* t = r->transform();
        const Vector3 full = t->LocalScale();
        t->SetLocalScale(full * 0.3f);
        Tween::Scale(t, full, std::max(armTime, MIN_ARM)).SetEase(Ease::OutQuad).SetTarget(t);
    }
    co_await Wait(std::max(armTime, MIN_ARM));
    if (fading_) co_return;
    armed_ = true;
    // Zero makes the first poisoning due at the next FixedUpdate.
    nextTick_ = 0;
    SetAlpha(fullAlpha);
    co_await Wait(std::max(lifeTime - armTime, 0.0f));
    Vanish();
}

// Reached from both Life and FixedUpdate; the first call wins. Stopping the routines keeps Life
// from arming a pool that is already fading.
void ToxicZoneController::Vanish() {
    if (fading_) return;
    fading_ = true;
    armed_ = false;
    StopAllRoutines();
    if (auto* r = dynamic_cast<SpriteRenderer*>(sprite.Get()); r && fadeTime > 0)
        Tween::Fade(r, 0, fadeTime).SetTarget(r->transform());
    Destroy(gameObject(), fadeTime);
}

void ToxicZoneController::FixedUpdate() {
    if (fading_) return;
    auto* gc = GameController::Instance.Get();
    const bool levelOver = gc && (gc->State == GameState::VICTORY || gc->State == GameState::GAMEOVER);
    // Tested before armed_, so a pool still in its warning fades too. An empty ownerAlive means
    // there is no owner to watch.
    if ((ownerAlive && !ownerAlive()) || levelOver) {
        Vanish();
        return;
    }
    if (!armed_ || Time::time < nextTick_) return;
    auto* ship = GameLinks::ship.Get();
    if (!ship || !Contains(ship->ShipTransform()->Position())) return;
    // Moves on only when the ship was inside, so a ship entering an idle pool is poisoned at once.
    // With tick 0.2, a poisoning at 10.0 s blocks the next until 10.2 s.
    nextTick_ = Time::time + tick;
    RaisePoison(toxicDamageRate);
}

}  // namespace sw
