/*
 * Drives a sword boss's attacks as coroutines. Each calls Begin, moves the boss body with tweens,
 * marks a threat where it strikes at a point, and ends in Finish, which returns the boss to its
 * move state. Some patterns let Attack run out early and continue only when an animation event
 * calls back in, with running_ deciding whether that event still counts. Patterns borrow shell
 * state such as invulnerability, contact damage and the active collider and put it back
 * themselves; Recover does so when a revive cuts an attack short.
 */
#include "bosses/Ronin.h"

#include <cmath>

#include "audio/MusicsManager.h"
#include "core/GameEvents.h"
#include "core/Spawning.h"
#include "core/Utilities.h"
#include "platform/Camera.h"
#include "platform/Tween.h"
#include "player/Player.h"
#include "player/PlayerShipLoader.h"

namespace sw {

SW_REGISTER_COMPONENT(roninAttack1New);
SW_REGISTER_COMPONENT(roninAttack2New);
SW_REGISTER_COMPONENT(roninAttack3New);
SW_REGISTER_COMPONENT(roninAttackOverlap);
SW_REGISTER_COMPONENT(roninSpecialAttack2New);
SW_REGISTER_COMPONENT(roninAttack1);
SW_REGISTER_COMPONENT(roninAttack2);
SW_REGISTER_COMPONENT(roninAttack3);
SW_REGISTER_COMPONENT(roninSpecialAttack1);
SW_REGISTER_COMPONENT(roninSpecialAttack2);
// The moments the animations hand back to the patterns.
SW_REGISTER_METHOD(roninAttack2New, Attack2Event);
SW_REGISTER_METHOD(roninAttackOverlap, OnFinishAnim);
SW_REGISTER_METHOD(roninSpecialAttack2New, Disappear);
SW_REGISTER_METHOD(roninSpecialAttack2New, EndAttack);

namespace {
const Color GREEN{0, 1, 0, 1};
const Color RED{1, 0, 0, 1};
const Color YELLOW{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

PlayerMoving* ShipMover() {
    if (auto* loader = PlayerShipLoader::Instance.Get()) return loader->GetPlayerMoving();
    return nullptr;
}
Transform* ShipTransform() {
    if (auto* loader = PlayerShipLoader::Instance.Get())
        if (Player* p = loader->GetPlayer()) return p->transform();
    return nullptr;
}
// Forces z to 0, so a z difference in an attack offset cannot carry the body out of the play
// plane.
void MoveBody(Transform* body, Vector3 to, float duration) {
    Tween::Move(body, Vector3(to.x, to.y, 0), duration).SetTarget(body);
}
constexpr float STRIKE_RADIUS = 1.4f;   // how wide a falling blow hurts around its point
}  // namespace

// --- shared --------------------------------------------------------------------------------

void RoninPattern::Fields(FieldVisitor& v) {
    BaseAttack::Fields(v);
    v("shell", shell);
}

void RoninPattern::Start() {
    if (!shell) shell = gameObject()->GetComponentInParent<RoninShell>();
    _target = ShipTransform();
    if (auto* ev = Events()) {
        ev->OnResumeAfterReset.Add(this, &RoninPattern::HandleRevive);
        subscribed_ = true;
    }
}

void RoninPattern::OnDestroy() {
    // Removes the handler only if Start added it; Events() can be null at either end.
    if (subscribed_)
        if (auto* ev = Events()) ev->OnResumeAfterReset.Remove(this, &RoninPattern::HandleRevive);
    subscribed_ = false;
}

// Looks the shell up again when the reference is empty. The result can still be null, so callers
// test it.
RoninShell* RoninPattern::Shell() const {
    if (RoninShell* s = shell.Get()) return s;
    return gameObject()->GetComponentInParent<RoninShell>();
}

// Null when there is no shell or when its driver is of another type; the patterns then run on
// without animation.
RoninAnim* RoninPattern::Driver() const {
    RoninShell* s = Shell();
    return s ? dynamic_cast<RoninAnim*>(s->anim.Get()) : nullptr;
}

// Tries the cached ship, then the ship flying now, then a fixed point low in the field, so callers
// get a usable position even with no ship.
Vector3 RoninPattern::TargetPos() const {
    if (Transform* t = _target.Get()) return t->Position();
    if (Transform* t = ShipTransform()) return t->Position();
    return Vector3(0, -3.2f, 0);
}

Borders RoninPattern::Border() const {
    if (PlayerMoving* m = ShipMover()) return m->borders;
    // Only the vertical limits are filled in here, and they are all the dive reads.
    Borders b;
    b.minY = -7;
    b.maxY = 7;
    return b;
}

float RoninPattern::AimAngle(Vector3 body, Vector3 target) {
    // From a body at (0, 5), a target at (3, -1) gives about 27 degrees. One at (6, 2) gives about
    // 63, beyond MAX_AIM, so the shot goes straight down instead of being held at 60.
    float a = std::atan2(target.x - body.x, body.y - target.y) * Rad2Deg;
    return std::fabs(a) > MAX_AIM ? 0.0f : a;
}

float RoninPattern::DiveHeight(float targetY, float minY, float maxY, bool& clamped) {
    float h = targetY + DIVE_ABOVE;
    // With limits -7 and 7, a ship at -3.2 gives 4.8, unclamped; a ship at 0 asks for 8 and gets
    // 7, clamped. The min and max accept limits given in either order, since std::clamp needs the
    // lower one first.
    float c = std::clamp(h, std::min(minY, maxY), std::max(minY, maxY));
    // Exact comparison is enough, because clamp returns the value unchanged when it is inside the
    // limits.
    clamped = c != h;
    return c;
}

// Only starts the tween and returns at once; the caller has to wait out the 0.5 s itself, and uses
// the result to pick a shorter wait when the body stays put.
bool RoninPattern::DiveToHeight() {
    Borders b = Border();
    bool clamped = false;
    Vector3 t = TargetPos();
    float h = DiveHeight(t.y, b.minY, b.maxY, clamped);
    if (clamped) return false;
    MoveBody(Body(), Vector3(t.x, h, 0), 0.5f);
    return true;
}

void RoninPattern::Choose(bool isCol1) const {
    if (RoninShell* s = Shell()) s->ToggleCollider(isCol1);
}

void RoninPattern::SwordSound(const AudioClipRef& clip) const {
    if (clip.Empty()) return;
    if (auto* m = MusicsManager::Instance.Get()) m->PlayOneShot(clip, SourceAudio::Sound);
}

void RoninPattern::Drift(float dy) const {
    Transform* body = Body();
    Tween::Move(body, body->Position() + Vector3(Random::Range(-1.0f, 1.0f), dy, 0), 0.2f).SetTarget(body);
}

void RoninPattern::Begin() {
    running_ = true;
    threatening_ = false;
    _target = ShipTransform();   // the ship flying now (a player may have changed ships)
}

// Resets this pattern's own flags only. Invulnerability, contact damage and the collider choice
// must be restored before this call, because the boss starts moving again right after it.
void RoninPattern::Finish() {
    running_ = false;
    threatening_ = false;
    BackToMove();
}

void RoninPattern::Threaten(Vector3 at, float radius) {
    threatening_ = true;
    threatAt_ = at;
    threatRadius_ = radius;
}

void RoninPattern::HandleRevive() {
    // Each pattern subscribes to the revive, so an idle one must ignore it, or it would reset a
    // boss that another pattern is using.
    if (!running_) return;
    // Stopped before Recover, so that no suspended step wakes later and changes the restored state
    // again.
    StopAllRoutines();
    Recover();
}

void RoninPattern::Recover() {
    running_ = false;
    threatening_ = false;
    if (RoninShell* s = Shell()) {
        s->IsCannotGetDamage = false;
        s->BossCollisionDamage = s->InitCollisionDamage;
        s->IsActiveOverlapAttack = false;
        s->ToggleCollider(true);
        if (auto* h = s->hideController.Get()) h->SetVisible(true);
    }
    if (RoninAnim* d = Driver()) {
        // Undoes any slow motion from ScaleAnim before the idle state is set.
        d->ResumeAnim();
        d->SetIdle();
    }
}

// --- roninAttack1New: aimed shot -------------------------------------------------------------

void roninAttack1New::Fields(FieldVisitor& v) {
    RoninPattern::Fields(v);
    v("spawnPos", spawnPos);
    v("anim", anim);
    v("readySFX", readySFX);
    v("swordSFX", swordSFX);
}

Routine roninAttack1New::Attack() {
    Begin();
    RoninAnim* a = anim ? anim.Get() : Driver();
    SetInvulnerable(true);
    Choose(false);
    if (a) a->AttackN1Start();
    SwordSound(readySFX);
    Rise(-1, 0.5f);
    co_await Wait(0.5f);
    // An AttackTime of 3 holds for 2 s, so the cut leaves 2.5 s after the start; an AttackTime of
    // 0.5 still holds for 1 s.
    co_await Wait(HoldTime(AttackTime));
    SetInvulnerable(false);
    SwordSound(swordSFX);
    Vector3 from = spawnPos ? spawnPos->Position() : Body()->Position();
    // The ship is read after the hold, so the cut goes to where it is now. The angle is measured
    // from the body even when the cut leaves from spawnPos.
    SpawnArmed(bulletObject, from, AimAngle(Body()->Position(), TargetPos()));
    if (RoninAnim* d = anim ? anim.Get() : Driver()) d->SetIdle();
    Choose(true);
    Finish();
}

// --- roninAttack2New: dive and thrust ----------------------------------------------------------

void roninAttack2New::Fields(FieldVisitor& v) {
    RoninPattern::Fields(v);
    v("attackPos", attackPos);
    v("swordSFX", swordSFX);
}

void roninAttack2New::Start() {
    RoninPattern::Start();
    // The offset from sword point to body, plus half a unit of height. With the body at (0, 4) and
    // the point at (1, 2) it is (-1, 2.5); a target at (0, -3) then puts the body at (-1, -0.5)
    // and the point at (0, -2.5), just above the target.
    if (Transform* p = attackPos.Get()) _attackOffset = Body()->Position() - p->Position() + Vector3(0, 0.5f, 0);
}

// Finishes without calling Finish. running_ stays true afterwards, which is what lets Attack2Event
// through, and Thrust closes the pattern.
Routine roninAttack2New::Attack() {
    Begin();
    co_await Wait(0.5f);
    const bool moved = DiveToHeight();
    // Covers the 0.5 s dive with a short pause above the ship before the animation starts.
    co_await Wait(moved ? 0.7f : 0.5f);
    if (RoninAnim* d = Driver()) d->AttackN2Start();
    Choose(false);
    // The thrust comes with the animation's event (Attack2Event).
}

void roninAttack2New::Attack2Event() {
    if (!IsRunning()) return;   // an event of an animation played outside this attack
    StartRoutine(Thrust());
}

Routine roninAttack2New::Thrust() {
    // Sampled once: the threat and the strike use the same point, so a ship that moves away during
    // the 0.2 s thrust is not followed.
    Vector3 at = TargetPos();
    Threaten(at, STRIKE_RADIUS);
    MoveBody(Body(), at + _attackOffset, 0.2f);
    SwordSound(swordSFX);
    co_await Wait(0.3f);
    ClearThreat();
    Drift(2);
    co_await Wait(0.2f);
    // Undoes the Choose(false) made at the end of Attack, so the boss does not fly off with the
    // strike pose's hit area.
    Choose(true);
    Finish();
}

// --- roninAttack3New: slowed heavy strike ------------------------------------------------------

void roninAttack3New::Fields(FieldVisitor& v) {
    RoninPattern::Fields(v);
    v("attackPos", attackPos);
    v("swordSFX", swordSFX);
    v("readySFX", readySFX);
}

void roninAttack3New::Start() {
    RoninPattern::Start();
    // No extra height here, so the sword point lands exactly on the target.
    if (Transform* p = attackPos.Get()) _attackOffset = Body()->Position() - p->Position();
}

Routine roninAttack3New::Attack() {
    Begin();
    RoninShell* s = Shell();
    if (s) s->IsActiveOverlapAttack = true;   // no close-range attack starts meanwhile
    Choose(true);
    const bool moved = DiveToHeight();
    co_await Wait(moved ? 0.5f : 0.3f);
    RoninAnim* d = Driver();
    if (d) d->Attack3Start();
    if (!readySFX.Empty())
        if (auto* m = MusicsManager::Instance.Get()) m->PlayFrom(readySFX, SourceAudio::SoundCut, 1);
    co_await Wait(0.2f);
    // The driver is fetched again after a wait rather than kept, since it may have gone in the
    // meantime.
    if ((d = Driver())) d->ScaleAnim(0.5f);
    co_await Wait(0.5f);
    if ((d = Driver())) d->ScaleAnim(0.3f);
    Vector3 at = TargetPos();
    Threaten(at, STRIKE_RADIUS);
    MoveBody(Body(), at + _attackOffset, 0.3f);
    SwordSound(swordSFX);
    // The fall takes 0.3 s of this second; the threat stays up for the rest while the animation is
    // still slowed.
    co_await Wait(1);
    ClearThreat();
    if ((d = Driver())) d->ResumeAnim();
    co_await Wait(0.5f);
    Drift(2);
    co_await Wait(0.2f);
    if ((s = Shell())) s->IsActiveOverlapAttack = false;
    Finish();
}

// --- roninAttackOverlap: close-range combo -----------------------------------------------------

void roninAttackOverlap::Fields(FieldVisitor& v) {
    RoninPattern::Fields(v);
    v("attackPos", attackPos);
    v("swordSFX1", swordSFX1);
    v("swordSFX2", swordSFX2);
    v("swordSFX3", swordSFX3);
}

void roninAttackOverlap::Start() {
    RoninPattern::Start();
    RoninShell* s = Shell();
    // Measured from the shell's transform because the follow loop in Attack moves that one.
    if (Transform* p = attackPos.Get()) offsetAttack = (s ? s->transform()->Position() : Body()->Position()) - p->Position();
}

Routine roninAttackOverlap::Attack() {
    Begin();
    RoninShell* s = Shell();
    SetInvulnerable(true);
    if (s) s->BossCollisionDamage = Damage;
    co_await Wait(0.2f);
    // The Ronin follows the ship for a moment and a half, its sword point on it.
    for (float t = 0; t < 1.5f - 1e-4f; t += 0.1f) {
        // Fifteen steps of 0.1 s, each aimed at the ship's latest position. The small margin in
        // the loop test keeps rounding in the summed time from adding a sixteenth.
        if ((s = Shell())) MoveBody(s->transform(), TargetPos() + offsetAttack, 0.1f);
        co_await Wait(0.1f);
    }
    // It stops where it is and slashes: the blade is live half a second later.
    Threaten(TargetPos(), STRIKE_RADIUS + 0.4f);
    if (RoninAnim* d = Driver()) d->AttackOverlapStart();
    // Runs beside this routine, so the sounds at 0, 0.5 and 1 s keep their own timing while the
    // colliders switch.
    StartRoutine(Sounds());
    co_await Wait(0.5f);
    // The strike pose's hit area is on for one second. Invulnerability and the raised contact
    // damage last longer, until FinishCombo.
    Choose(false);
    co_await Wait(1);
    Choose(true);
    ClearThreat();
    // The rest comes when the combo animation ends (OnFinishAnim).
}

Routine roninAttackOverlap::Sounds() {
    // The three sounds go together: if one clip is missing, none is played.
    if (swordSFX1.Empty() || swordSFX2.Empty() || swordSFX3.Empty()) co_return;
    SwordSound(swordSFX1);
    co_await Wait(0.5f);
    SwordSound(swordSFX2);
    co_await Wait(0.5f);
    SwordSound(swordSFX3);
}

void roninAttackOverlap::OnFinishAnim() {
    // A revive clears running_, so a late animation event cannot restart the ending.
    if (!IsRunning()) return;
    StartRoutine(FinishCombo());
}

Routine roninAttackOverlap::FinishCombo() {
    RoninShell* s = Shell();
    SetInvulnerable(false);
    if (s) s->BossCollisionDamage = s->InitCollisionDamage;
    Drift(1);
    co_await Wait(0.2f);
    // Cleared only after the drift, just before the boss is handed back. This class clears the
    // flag but does not set it.
    if ((s = Shell())) s->IsActiveOverlapAttack = false;
    Log::Info("END OVERLAP {}", s && s->IsActiveOverlapAttack ? "True" : "False");
    RoninPattern::Finish();
}

// --- roninSpecialAttack2New: vanish and strike -------------------------------------------------

void roninSpecialAttack2New::Fields(FieldVisitor& v) {
    RoninPattern::Fields(v);
    v("attackPos", attackPos);
    v("hideController", hideController);
    v("VFX", VFX);
    v("appearSFX", appearSFX);
    v("swordSFX", swordSFX);
    v("swordSFX1", swordSFX1);
}

void roninSpecialAttack2New::Start() {
    RoninPattern::Start();
    if (Transform* p = attackPos.Get()) _attackOffset = Body()->Position() - p->Position();
    if (GameObject* fx = VFX.Get()) fx->SetActive(false);
}

// First of three stages. This one ends with the vanish animation, Disappear hides the boss and
// brings it back, and EndAttack closes the pattern. Invulnerability, raised contact damage and the
// dark layer stay on across all three until EndAttackRoutine lifts them.
Routine roninSpecialAttack2New::Attack() {
    Begin();
    RoninShell* s = Shell();
    SetInvulnerable(true);
    if (s) s->BossCollisionDamage = Damage;
    co_await Wait(0.5f);
    if ((s = Shell())) s->DisableCollider();
    if (auto* ev = Events()) ev->CallDarknight(true);
    co_await Wait(1);
    if (RoninAnim* d = Driver()) d->StartAttackS2();
    SwordSound(swordSFX);
    // The Ronin vanishes when that animation ends (Disappear).
}

void roninSpecialAttack2New::Disappear() {
    if (!IsRunning()) return;
    StartRoutine(DisappearRoutine());
}

Routine roninSpecialAttack2New::DisappearRoutine() {
    // The pattern's own controller wins over the shell's. It is kept in a local so that the same
    // one that hides the figure shows it again.
    HideObjects* hide = hideController ? hideController.Get() : (Shell() ? Shell()->hideController.Get() : nullptr);
    if (hide) hide->SetVisible(false);
    hidden_ = true;
    co_await Wait(Random::Range(2.0f, 3.0f));
    // On top of the ship at once; the sword comes down three quarters of a second later.
    Vector3 at = TargetPos();
    // A jump, not a tween. The target is read after the hidden wait, so the boss appears where the
    // ship is now, with its sword point on it.
    Body()->SetPosition(Vector3(at.x + _attackOffset.x, at.y + _attackOffset.y, 0));
    if (hide) hide->SetVisible(true);
    hidden_ = false;
    // The threat lasts 0.75 + 0.3 + 0.4 = 1.45 s from the reappearance unless EndAttackRoutine
    // clears it sooner.
    Threaten(at, STRIKE_RADIUS);
    if (GameObject* fx = VFX.Get()) {
        fx->transform()->SetPosition(Vector3(at.x, at.y, 0));
        fx->SetActive(true);
    }
    SwordSound(appearSFX);
    RoninAnim* d = Driver();
    if (d) {
        d->EndAttackS2();
        // Half speed stretches the warning; normal speed returns 0.75 s later, as the strike's hit
        // area goes live.
        d->ScaleAnim(0.5f);
    }
    co_await Wait(0.75f);
    Choose(false);
    if ((d = Driver())) d->ResumeAnim();
    co_await Wait(0.3f);
    SwordSound(swordSFX1);
    co_await Wait(0.4f);
    ClearThreat();
    if (GameObject* fx = VFX.Get()) fx->SetActive(false);
}

void roninSpecialAttack2New::EndAttack() {
    if (!IsRunning()) return;
    StartRoutine(EndAttackRoutine());
}

Routine roninSpecialAttack2New::EndAttackRoutine() {
    RoninShell* s = Shell();
    SetInvulnerable(false);
    if (s) s->BossCollisionDamage = s->InitCollisionDamage;
    if (auto* ev = Events()) ev->CallDarknight(false);
    // The end event may come while DisappearRoutine is still waiting, so the threat and the effect
    // are cleared here as well.
    ClearThreat();
    if (GameObject* fx = VFX.Get()) fx->SetActive(false);
    // The body's own hit area again: the strike pose's must not stay live while it flies about.
    Choose(true);
    Drift(2);
    co_await Wait(0.2f);
    Finish();
}

void roninSpecialAttack2New::Recover() {
    RoninPattern::Recover();
    hidden_ = false;
    if (GameObject* fx = VFX.Get()) fx->SetActive(false);
    // The base class shows the shell's controller; this pattern may have hidden the figure through
    // its own.
    if (HideObjects* h = hideController.Get()) h->SetVisible(true);
    if (auto* ev = Events()) ev->CallDarknight(false);
}

// --- the sword-object set ----------------------------------------------------------------------

void RoninSwordPattern::Fields(FieldVisitor& v) {
    RoninPattern::Fields(v);
    v("weaponObject", weaponObject);
}

void RoninSwordPattern::SwordTo(Transform* at, float angle, float duration) const {
    Transform* sword = weaponObject.Get();
    if (!sword) return;
    // Without a marker the sword only turns in place.
    if (at) Tween::Move(sword, at->Position(), duration).SetTarget(sword);
    Tween::RotateZ(sword, angle, duration).SetTarget(sword);
}

void RoninSwordPattern::SwordBack(Transform* rest, float duration) const { SwordTo(rest, 0, duration); }

void roninAttack1::Fields(FieldVisitor& v) {
    RoninSwordPattern::Fields(v);
    v("pos1", pos1);
    v("pos2", pos2);
    v("colliderDodon", colliderDodon);
    v("spawnPos", spawnPos);
}

void roninAttack1::Start() {
    RoninSwordPattern::Start();
    if (auto* c = colliderDodon.Get()) c->SetEnabled(false);
}

Routine roninAttack1::Attack() {
    Begin();
    Toast("ATTACK 1", GREEN);
    SetInvulnerable(true);
    if (RoninShell* s = Shell()) {
        Transform* t = s->transform();
        // The callback can run after the pattern has gone, so it holds a Ref and checks it. The
        // sword starts up when the 0.5 s sink ends and takes another 0.5 s, which fills the 1 s
        // wait below.
        Ref<roninAttack1> self = this;
        Tween::Move(t, t->Position() + Vector3(0, -1, 0), 0.5f).SetTarget(t).OnComplete([self] {
            if (auto* me = self.Get()) me->SwordTo(me->pos2.Get(), me->Angle, 0.5f);
        });
    }
    co_await Wait(1);
    if (auto* c = colliderDodon.Get()) c->SetEnabled(true);
    // The raised sword hurts for at least a second: an AttackTime of 3 gives 2 s, one of 1.5 gives
    // 1 s.
    co_await Wait(std::max(AttackTime - 1, 1.0f));
    SetInvulnerable(false);
    if (Transform* sword = weaponObject.Get()) {
        Ref<Behaviour> col = colliderDodon;
        // The collider goes off when the sword has turned back, not when the turn starts. With no
        // sword there is no tween to wait for, so the branch below switches it off directly.
        Tween::RotateZ(sword, 0, 0.2f).SetTarget(sword).OnComplete([col] {
            if (auto* c = col.Get()) c->SetEnabled(false);
        });
        if (pos1) Tween::Move(sword, pos1->Position(), 0.1f).SetTarget(sword);
    } else if (auto* c = colliderDodon.Get()) {
        c->SetEnabled(false);
    }
    Vector3 from = spawnPos ? spawnPos->Position() : Body()->Position();
    SpawnArmed(bulletObject, from, AimAngle(Body()->Position(), TargetPos()));
    Finish();
}

void roninAttack2::Fields(FieldVisitor& v) {
    RoninSwordPattern::Fields(v);
    v("oldPos", oldPos);
    v("pos", pos);
    v("attackPos", attackPos);
    v("colliderKiem", colliderKiem);
    v("spawnPos", spawnPos);
}

void roninAttack2::Start() {
    RoninSwordPattern::Start();
    // OffsetExtra is virtual: this class lifts the strike by half a unit, while subclasses return
    // zero to land the sword point on the target.
    if (Transform* p = attackPos.Get()) _attackOffset = Body()->Position() - p->Position() + OffsetExtra();
    if (auto* c = colliderKiem.Get()) c->SetEnabled(false);
}

// Only starts tweens. If the dive is clamped, the body stays and the sword goes up at once;
// otherwise it goes up after the 0.5 s dive, so the whole raise takes 1 s. Callers start this
// beside themselves and must wait at least that long before striking.
Routine roninAttack2::RaiseOverShip() {
    Borders b = Border();
    bool clamped = false;
    Vector3 t = TargetPos();
    float h = DiveHeight(t.y, b.minY, b.maxY, clamped);
    if (clamped) {
        Toast("OUTSIDE ATTACK 2", RED);
        SwordTo(pos.Get(), Angle, 0.5f);
    } else {
        Transform* body = Body();
        Ref<roninAttack2> self = this;
        Tween::Move(body, Vector3(t.x, h, 0), 0.5f).SetTarget(body).OnComplete([self] {
            if (auto* me = self.Get()) me->SwordTo(me->pos.Get(), me->Angle, 0.5f);
        });
    }
    co_return;
}

Routine roninAttack2::Attack() {
    Begin();
    Toast("ATTACK 2", GREEN);
    co_await Wait(0.5f);
    if (auto* c = colliderKiem.Get()) c->SetEnabled(true);
    StartRoutine(RaiseOverShip());
    co_await Wait(1.5f);
    Vector3 at = TargetPos();
    // The threat stays at this point through all the slashes, though the ship may have moved on.
    Threaten(at, STRIKE_RADIUS);
    MoveBody(Body(), at + _attackOffset, 0.2f);
    co_await Wait(0.2f);
    const int slashes = Random::Range(1, 3);
    for (int k = 0; k < slashes; ++k) {
        // Each slash starts from the rest position: the sword returns upright, waits 1.5 s as a
        // warning, then cuts.
        SwordTo(oldPos.Get(), 0, 0.1f);
        co_await Wait(1.5f);
        const float r = Random::Range(-5.0f, 5.0f);
        if (Transform* sword = weaponObject.Get()) {
            Vector3 rest = oldPos ? oldPos->Position() : sword->Position();
            const float rad = r * Deg2Rad;
            // Puts the sword 2 units from rest, r degrees off straight down: r = 0 gives (0, -2),
            // r = 5 about (0.17, -1.99). The blade is turned a further 60 degrees.
            Tween::Move(sword, rest + Vector3(2 * std::sin(rad), -2 * std::cos(rad), 0), 0.1f).SetTarget(sword);
            Tween::RotateZ(sword, r + 60, 0.1f).SetTarget(sword);
        }
        co_await Wait(0.15f);
    }
    ClearThreat();
    co_await Wait(0.5f);
    SwordBack(oldPos.Get(), 0.5f);
    co_await Wait(0.5f);
    if (auto* c = colliderKiem.Get()) c->SetEnabled(false);
    Finish();
}

// The heavy strike of the sword set. Its steps are ours: a long raise that tells the blow is
// coming, one blow on the ship, and a shock of three cuts from where it lands.
Routine roninAttack3::Attack() {
    Begin();
    Toast("ATTACK 3", GREEN);
    co_await Wait(0.5f);
    StartRoutine(RaiseOverShip());   // over the ship with the sword raised, as attack 2
    co_await Wait(1.2f);
    // Switched on only for the fall, so the raised sword does not hurt during the warning as it
    // does in attack 2.
    if (auto* c = colliderKiem.Get()) c->SetEnabled(true);
    Vector3 at = TargetPos();
    Threaten(at, STRIKE_RADIUS);
    MoveBody(Body(), at + _attackOffset, 0.3f);
    // Swings from the raised Angle to its mirror image in the same 0.3 s as the fall, so both end
    // together.
    if (Transform* sword = weaponObject.Get())
        Tween::RotateZ(sword, -Angle, 0.3f).SetTarget(sword);
    co_await Wait(0.3f);
    Vector3 from = spawnPos ? spawnPos->Position() : Body()->Position();
    // Fixed directions, not aimed at the ship. They are fired after the fall has ended, so they
    // spread from the landing point.
    for (float a : {-30.0f, 0.0f, 30.0f}) SpawnArmed(bulletObject, from, a);
    co_await Wait(0.5f);
    ClearThreat();
    SwordBack(oldPos.Get(), 0.5f);
    co_await Wait(0.5f);
    // Off only once the sword is back at rest, so it still hurts on the way.
    if (auto* c = colliderKiem.Get()) c->SetEnabled(false);
    Drift(2);
    co_await Wait(0.2f);
    Finish();
}

void roninSpecialAttack1::Fields(FieldVisitor& v) {
    RoninSwordPattern::Fields(v);
    v("oldPos", oldPos);
    v("pos", pos);
    v("colliderKiem", colliderKiem);
}

void roninSpecialAttack1::Start() {
    RoninSwordPattern::Start();
    if (auto* c = colliderKiem.Get()) c->SetEnabled(false);
}

// A whirlwind of our own design (the sword set's first special): the sword is raised and held for
// a second, then spins twice round the Ronin while it sweeps low across the field, left edge to
// right edge, and goes home.
Routine roninSpecialAttack1::Attack() {
    Begin();
    Toast("SPECIAL ATTACK 1", YELLOW);
    RoninShell* s = Shell();
    SetInvulnerable(true);
    SwordTo(pos.Get(), Angle, 0.6f);
    co_await Wait(1.2f);
    if (auto* c = colliderKiem.Get()) c->SetEnabled(true);
    if ((s = Shell())) s->BossCollisionDamage = Damage;
    Camera* cam = Camera::Main();
    // The sweep runs between points 1 unit inside the camera's side edges: a view from -3.2 to 3.2
    // gives -2.2 and 2.2, the same values used when there is no camera.
    const float L = cam ? cam->ViewportToWorldPoint(Vector3(0, 0, 0)).x + 1 : -2.2f;
    const float R = cam ? cam->ViewportToWorldPoint(Vector3(1, 0, 0)).x - 1 : 2.2f;
    const Vector3 start = Body()->Position();
    // Sinks 2.5 units but stays at least 3 above the ship. From a height of 4, a ship at -3.2
    // gives 1.5, while a ship at 0 gives 3.
    const float y = std::max(start.y - 2.5f, TargetPos().y + 3);
    // Two full turns over 1.6 s, matching the 0.5 s and 1.1 s sweeps below. The relative mode adds
    // the turns to the raised angle.
    if (Transform* sword = weaponObject.Get())
        Tween::Rotate(sword, Vector3(0, 0, -720), 1.6f, RotateMode::FastBeyond360).SetRelative().SetTarget(sword);
    MoveBody(Body(), Vector3(L, y, 0), 0.5f);
    co_await Wait(0.5f);
    MoveBody(Body(), Vector3(R, y, 0), 1.1f);
    co_await Wait(1.1f);
    // The sword stops hurting when the spin ends, before its way home.
    if (auto* c = colliderKiem.Get()) c->SetEnabled(false);
    if ((s = Shell())) s->BossCollisionDamage = s->InitCollisionDamage;
    SwordBack(oldPos.Get(), 0.4f);
    SetInvulnerable(false);
    co_await Wait(0.4f);
    Finish();
}

void roninSpecialAttack2::Fields(FieldVisitor& v) {
    roninAttack2::Fields(v);
    v("hideController", hideController);
    v("VFX", VFX);
    v("warningObj", warningObj);
}

// The sword set's vanish, of our own design: under the dark layer the Ronin is gone, a mark shows
// where the ship was for most of a second, and the Ronin falls on that mark with its sword.
Routine roninSpecialAttack2::Attack() {
    Begin();
    Toast("SPECIAL ATTACK 2", YELLOW);
    RoninShell* s = Shell();
    SetInvulnerable(true);
    if (s) s->BossCollisionDamage = Damage;
    if (auto* ev = Events()) ev->CallDarknight(true);
    co_await Wait(0.5f);
    HideObjects* hide = hideController ? hideController.Get() : ((s = Shell()) ? s->hideController.Get() : nullptr);
    if (hide) hide->SetVisible(false);
    // No hit area while the figure is gone; ToggleCollider brings the body's back on reappearance.
    if ((s = Shell())) s->DisableCollider();
    co_await Wait(Random::Range(1.5f, 2.5f));
    // Mark, threat and fall share this one sample, so the ship has the 0.8 s of the mark to get
    // away.
    const Vector3 at = TargetPos();
    Threaten(at, STRIKE_RADIUS);
    // Kept in a member, not a local, so that Recover can destroy the mark if a revive interrupts
    // the wait.
    _warning = Instantiate(warningObj, Vector3(at.x, at.y, 0), Quaternion(1, 0, 0, 0));
    if (GameObject* w = _warning.Get()) w->SetActive(true);
    co_await Wait(0.8f);
    Body()->SetPosition(Vector3(at.x + _attackOffset.x, at.y + _attackOffset.y, 0));
    if (hide) hide->SetVisible(true);
    if (GameObject* fx = VFX.Get()) fx->SetActive(true);
    if ((s = Shell())) s->ToggleCollider(true);
    if (auto* c = colliderKiem.Get()) c->SetEnabled(true);
    if (Transform* sword = weaponObject.Get()) {
        Vector3 rest = oldPos ? oldPos->Position() : sword->Position();
        // Stabs 2 units down from the rest position, on top of the body's jump to the mark.
        Tween::Move(sword, rest + Vector3(0, -2, 0), 0.15f).SetTarget(sword);
    }
    co_await Wait(0.5f);
    SwordBack(oldPos.Get(), 0.3f);
    co_await Wait(0.3f);
    if (auto* c = colliderKiem.Get()) c->SetEnabled(false);
    if (GameObject* w = _warning.Get()) Destroy(w);
    if (GameObject* fx = VFX.Get()) fx->SetActive(false);
    ClearThreat();
    SetInvulnerable(false);
    if ((s = Shell())) s->BossCollisionDamage = s->InitCollisionDamage;
    if (auto* ev = Events()) ev->CallDarknight(false);
    Drift(2);
    co_await Wait(0.2f);
    Finish();
}

void roninSpecialAttack2::Recover() {
    // The base restores the shell and driver first; the rest removes what only this pattern put
    // up.
    RoninPattern::Recover();
    if (GameObject* w = _warning.Get()) Destroy(w);
    if (GameObject* fx = VFX.Get()) fx->SetActive(false);
    if (auto* c = colliderKiem.Get()) c->SetEnabled(false);
    if (auto* ev = Events()) ev->CallDarknight(false);
}

}  // namespace sw
