/*
 * Aims a boss turret at the ship and runs its attack as a chain of timed routines. The aiming loop
 * measures the angle every rotateDelay seconds and turns the core only while IsAttacking is clear,
 * so that flag decides whether aiming or the attack controls the rotation. The round core's attack
 * fades the glow in, shows the warning line, updates the beam until AttackTime is over, fades out
 * and sends the shell back to its move state. Start must run first, because it stores the glow's
 * full alpha, which the fades count towards.
 */
#include "bosses/BossCore.h"

#include <algorithm>
#include <cmath>

#include "audio/MusicsManager.h"
#include "bosses/BaseShell.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Spawning.h"
#include "platform/Physics2D.h"
#include "platform/Renderers.h"
#include "platform/Tween.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"

namespace sw {

SW_REGISTER_COMPONENT(BaseCore);
SW_REGISTER_COMPONENT(RoundCore);

namespace {
// A missing game controller counts as not playing, so the core then neither turns nor fires.
bool GamePlaying() {
    auto* gc = GameController::Instance.Get();
    return gc && gc->IsPlaying();
}
Transform* ShipTransform() {
    if (auto* loader = PlayerShipLoader::Instance.Get())
        if (auto* p = loader->GetPlayer()) return p->transform();
    return nullptr;
}
}  // namespace

void BaseCore::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("AttackTime", AttackTime);
    v("AimTime", AimTime);
    v("target", target);
    v("rotateDelay", rotateDelay);
}

// The arguments are (dx, -dy) instead of the usual (dy, dx), which puts zero on the down axis the
// beam fires along. From (0, 0) to (3, -3) this is atan2(3, 3), or 45 degrees; a point straight
// above gives 180.
float BaseCore::AimAngle(Vector3 from, Vector3 to) {
    return std::atan2(to.x - from.x, from.y - to.y) * 180.0f / 3.14159265358979f;
}

void BaseCore::DoRotate() { StartRoutine(RotateLoop()); }

// Has no end of its own: it runs until the core's routines are stopped, after which turning again
// takes another DoRotate.
Routine BaseCore::RotateLoop() {
    for (;;) {
        if (Transform* t = target.Get()) {
            // The angle is refreshed even during an attack; only the turn itself is held back.
            rotateAngle = AimAngle(transform()->Position(), t->Position());
            if (!IsAttacking && GamePlaying())
                Tween::RotateZ(transform(), rotateAngle, rotateDelay).SetTarget(transform());
        }
        co_await Wait(rotateDelay);
    }
}

void BaseCore::DoAttack() { attackCoroutine = StartRoutine(AttackCoroutine()); }

// Stops every routine on the core, the aiming loop included, not just the one held in
// attackCoroutine.
void BaseCore::TerminateAttack() { StopAllRoutines(); }

Routine BaseCore::AttackCoroutine() {
    Log::Info("ATTACK");
    co_await Wait(1);
}

// --- round core ---

void RoundCore::Fields(FieldVisitor& v) {
    BaseCore::Fields(v);
    v("lazer", lazer);
    v("warningLine", warningLine);
    v("damagePerSecond", damagePerSecond);
    v("aimColor", aimColor);
    v("shell", shell);
    v("laserSFX", laserSFX);
    v("beamStartPrefab", beamStartPrefab);
    v("beamEndPrefab", beamEndPrefab);
    v("dotEye", dotEye);
    v("glow", glow);
}

void RoundCore::Start() {
    if (auto* l = lazer.Get()) l->SetEnabled(false);
    if (auto* w = warningLine.Get()) w->SetEnabled(false);
    if (!glow) glow = gameObject()->GetComponent<SpriteRenderer>();
    if (!shell) shell = gameObject()->GetComponentInParent<BaseShell>();
    // The alpha set in content is the goal of the fade-in. It must be saved before the next line
    // clears it, and the glow sprite must be resolved by now for ApplyGlow to hide it.
    _initAimColorAlpha = aimColor.a;
    aimColor.a = 0;
    ApplyGlow();
    GetTarget();
    if (auto* ev = Events()) {
        ev->OnGameOver.Add(this, &RoundCore::DestroyBeamEnds);
        subscribed_ = true;
    }
}

void RoundCore::OnDestroy() {
    if (subscribed_)
        if (auto* ev = Events()) ev->OnGameOver.Remove(this, &RoundCore::DestroyBeamEnds);
    subscribed_ = false;
}

// Without a ship the previous target stays, so a target set in content survives until a ship is
// found.
Transform* RoundCore::GetTarget() {
    if (Transform* t = ShipTransform()) target = t;
    return target.Get();
}

void RoundCore::ApplyGlow() {
    if (auto* g = glow.Get()) g->color = aimColor;
}

// Runs at the end of the beam, on game over and on termination. Resetting the references makes a
// repeated call harmless and keeps FireBeam from moving objects already handed to Destroy.
void RoundCore::DestroyBeamEnds() {
    if (auto* b = beamStart.Get()) Destroy(b);
    if (auto* b = beamEnd.Get()) Destroy(b);
    beamStart.Reset();
    beamEnd.Reset();
}

// With IsAttacking clear the beam is drawn at full length and hits nothing. The line and the two
// end objects are each optional.
Vector3 RoundCore::FireBeam(float dt) {
    Transform* eye = dotEye ? dotEye.Get() : transform();
    Vector3 origin = eye->Position();
    Vector3 dir = transform()->Down();
    Vector3 end = origin + dir * BEAM_LENGTH;
    if (IsAttacking) {
        for (const RaycastHit2D& hit : Physics2D::RaycastAll(Vector2(origin.x, origin.y), Vector2(dir.x, dir.y), BEAM_LENGTH)) {
            GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
            if (!go || !go->CompareTag("Player")) continue;
            // Damage is scaled by the elapsed time: 100 per second over 0.01 s is 1 point.
            if (auto* ship = GameLinks::ship.Get())
                ship->TakeHit(Hit::Of(float(damagePerSecond) * dt, HitSource::Beam).From(gameObject()));
            Vector3 d = go->transform()->Position() - origin;
            // The beam is cut at the distance of the ship's centre but keeps its own direction, so
            // it need not end exactly on the centre. A ship offset by (3, -4) gives a beam 5 units
            // long.
            end = origin + dir * std::sqrt(d.x * d.x + d.y * d.y);
            // Stopping at the first player collider keeps a ship with several colliders from being
            // hurt more than once per update.
            break;
        }
    }
    if (auto* l = lazer.Get()) {
        l->SetEnabled(true);
        l->startWidth = 1;
        l->SetPositionCount(2);
        l->SetPosition(0, origin);
        l->SetPosition(1, end);
    }
    if (auto* b = beamStart.Get()) {
        b->transform()->SetPosition(origin);
        b->transform()->SetRotation(transform()->Rotation());
    }
    if (auto* b = beamEnd.Get()) {
        b->transform()->SetPosition(end);
        b->transform()->SetRotation(transform()->Rotation());
    }
    return end;
}

Routine RoundCore::Warning() {
    // From the warning on, the aim is locked: what the line shows is where the beam goes.
    IsAttacking = true;
    // The last turn may still be under way for up to rotateDelay. Left running, it would swing the
    // core after the line is drawn, and the beam would miss the line.
    Tween::KillTarget(transform());
    if (auto* w = warningLine.Get()) {
        Transform* eye = dotEye ? dotEye.Get() : transform();
        Vector3 origin = eye->Position();
        w->SetPositionCount(2);
        w->SetPosition(0, origin);
        w->SetPosition(1, origin + transform()->Down() * BEAM_LENGTH);
        w->SetEnabled(true);
    }
    co_await Wait(0.5f);
    if (auto* w = warningLine.Get()) w->SetEnabled(false);
    // The darkening switched on here stays through the beam; AttackCoroutine switches it off
    // afterwards.
    if (auto* ev = Events()) ev->CallDarknightCustom(true, 0.5f, 0.5f);
    co_await Wait(0.1f);
    if (!laserSFX.Empty())
        if (auto* m = MusicsManager::Instance.Get()) m->PlayOneShot(laserSFX, SourceAudio::SoundCut);
}

// With the default times and an alpha of 1 this takes about 3.6 s: 0.5 fade-in, 0.5 further
// aiming, 0.6 warning, 1 beam, 0.5 fade-out and 0.5 pause.
Routine RoundCore::AttackCoroutine() {
    if (!GamePlaying()) {
        // Left here the boss would wait in its attack state for good: move on instead.
        co_await Wait(0.5f);
        if (auto* s = shell.Get()) s->ChangeState(s->moveState.get());
        co_return;
    }
    // Ten steps of 0.05 s reach the full alpha, so an alpha of 1 gives steps of 0.1. An alpha of 0
    // gives a step of 0, and the checks on step then skip both fades.
    const float step = (_initAimColorAlpha - aimColor.a) / 10;
    while (step > 0 && aimColor.a < _initAimColorAlpha) {
        aimColor.a += step;
        ApplyGlow();
        co_await Wait(0.05f);
    }
    // The fade-in has already used about half a second of AimTime. A shorter AimTime gives no
    // extra wait instead of a negative one.
    co_await Wait(std::max(0.0f, AimTime - 0.5f));
    co_await Warning();
    beamStart = SpawnTemplate(beamStartPrefab, transform()->Position(), 0, transform());
    beamEnd = SpawnTemplate(beamEndPrefab, transform()->Position(), 0, transform());
    IsAttacking = true;
    const float endTime = Time::time + AttackTime;
    // Damage follows the time that really passed between updates, so the beam hurts by
    // damagePerSecond whatever the frame rate.
    float last = Time::time;
    while (Time::time < endTime) {
        float now = Time::time;
        // On the first pass now equals last, so the beam appears without doing damage; each later
        // pass charges for the wait before it.
        FireBeam(now - last);
        last = now;
        co_await Wait(TICK);
    }
    if (auto* ev = Events()) ev->CallDarknightCustom(false, 0, 0.5f);
    DestroyBeamEnds();
    if (auto* l = lazer.Get()) l->SetEnabled(false);
    while (step > 0 && aimColor.a > 0) {
        aimColor.a = std::clamp(aimColor.a - step, 0.0f, 1.0f);
        ApplyGlow();
        co_await Wait(0.05f);
    }
    // Repeated float steps may not land on zero exactly, and the next attack derives its step from
    // this value.
    aimColor.a = 0;
    ApplyGlow();
    // From here the aiming loop may turn the core again, during the closing pause and before the
    // shell moves.
    IsAttacking = false;
    co_await Wait(0.5f);
    if (auto* s = shell.Get()) s->ChangeState(s->moveState.get());
}

// A stopped routine never reaches its own ending, so the lines, beam ends and glow are put away
// here by hand.
void RoundCore::TerminateAttack() {
    if (auto* l = lazer.Get()) l->SetEnabled(false);
    if (auto* w = warningLine.Get()) w->SetEnabled(false);
    DestroyBeamEnds();
    aimColor.a = 0;
    ApplyGlow();
    StopAllRoutines();
}

}  // namespace sw
