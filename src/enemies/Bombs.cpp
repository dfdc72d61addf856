/*
 * Runs the bombs and the diving enemies from activation to removal. A plain bomb arms, counts down
 * and reaches Blast, which leaves the area damage to its BoomContour and removes the object after
 * the ring has grown. Both divers share one DiveAttack record between routines and physics steps:
 * DiveLoop raises isAttacking and speeds the dive up, and DiveBeyondCheck lowers it past the
 * border, which lets the loop go on to the turn back. The loop starts through ActiveObject, and
 * its handle is kept so that a pause can stop it.
 */
#include "enemies/Bombs.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Movers.h"
#include "core/Utilities.h"
#include "platform/Physics2D.h"
#include "platform/Renderers.h"
#include "platform/Tween.h"
#include "platform/ui/Text.h"
#include "combat/DamageRule.h"
#include "combat/ShotCount.h"
#include "projectiles/BulletController.h"

namespace sw {

SW_REGISTER_COMPONENT(BoomContour);
SW_REGISTER_COMPONENT(BaseBoom);
SW_REGISTER_COMPONENT(TNT);
SW_REGISTER_COMPONENT(EnemyTuSatCollision);
SW_REGISTER_COMPONENT(EnemyTuSatTNT);

// --- blast ring ---

void BoomContour::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("line", line);
    v("lineRadius", lineRadius);
    v("lineWidth", lineWidth);
    v("Damage", Damage);
    v("collider", collider);
    v("attackList", attackList);
}

void BoomContour::Start() {
    // A collider, when set, overrides the lineRadius field: radius 1.5 at a y scale of -2 gives a
    // ring of 1.5 * 2 = 3.
    if (auto* c = collider.Get()) lineRadius = c->Radius() * std::fabs(c->transform()->LossyScale().y);
    Redraw();
}

void BoomContour::Redraw() {
    auto* l = line.Get();
    if (!l) return;
    // The circle is drawn in the line's own space: undo its scale so the ring has the world radius.
    float scale = std::fabs(l->transform()->LossyScale().x);
    // A line scaled to almost nothing would blow up the divisions below, so it counts as scale 1.
    // With lineRadius 3 and scale 0.5 the circle is drawn at 6 and shows as 3.
    if (scale < 1e-4f) scale = 1;
    GameObjectEx::DrawCircle(gameObject(), l, lineRadius / scale, lineWidth / scale);
}

void BoomContour::FixedUpdate() {
    // Redrawing on physics steps follows changes of the line's scale; a hidden ring skips the
    // work.
    if (IsVisible()) Redraw();
}

void BoomContour::SetVisible(bool isVisible) {
    if (auto* l = line.Get()) l->SetEnabled(isVisible);
}

bool BoomContour::IsVisible() const {
    auto* l = line.Get();
    return l && l->enabled();
}

void BoomContour::SetColor(Color color) {
    if (auto* l = line.Get()) l->SetColor(color);
}

// Several colliders can lead to the same killable, so the set lets each one through once. Both the
// collider's object and the killable's object are compared with self, because the two may differ.
std::vector<KillableObject*> BoomContour::Targets(Vector3 centre, float radius, const std::vector<std::string>& tags,
                                                  const GameObject* self) {
    std::vector<KillableObject*> out;
    std::set<KillableObject*> seen;
    for (Collider2D* c : Physics2D::OverlapCircleAll(Vector2(centre.x, centre.y), radius)) {
        GameObject* go = c->gameObject();
        if (go == self || go->IsDestroying() || !kit::HasTag(go, tags)) continue;
        auto* k = kit::KillableOf(go);
        if (!k || k->isDestroyed || k->gameObject() == self || !seen.insert(k).second) continue;
        out.push_back(k);
    }
    return out;
}

// The damage falls at once over the full attackRadius; the growing ring afterwards is only the
// picture of it. The root of the ring's hierarchy is left out of the targets.
void BoomContour::Attack(float duration, float attackRadius) {
    SetVisible(true);
    Vector3 centre = transform()->Position();
    // Copies first: a target's death may destroy other objects of the list.
    std::vector<Ref<KillableObject>> hit;
    for (auto* k : Targets(centre, attackRadius, attackList, transform()->Root()->gameObject())) hit.emplace_back(k);
    // The state is checked again for each target, since an earlier hit in this loop may already
    // have finished a later one.
    for (auto& k : hit)
        if (auto* target = k.Get(); target && !target->isDestroyed)
            target->TakeHit(Hit::Of(Damage, HitSource::Blast).From(gameObject()));
    StartRoutine(Grow(duration, attackRadius));
}

Routine BoomContour::Grow(float duration, float radius) {
    float from = lineRadius, start = Time::time;
    duration = std::max(duration, 0.01f);
    while (Time::time - start < duration) {
        SetRadius(from + (radius - from) * (Time::time - start) / duration);
        co_await Wait(0.01f);
    }
    SetRadius(radius);
}

// --- bomb base ---

void BaseBoom::Fields(FieldVisitor& v) {
    KillableObject::Fields(v);
    v("line", line);
    v("circleCollider", circleCollider);
    v("countdownImages", countdownImages);
    v("explodedDuration", explodedDuration);
    v("speed", speed);
    v("delay", delay);
    v("attackContour", attackContour);
    v("attackRadius", attackRadius);
}

void BaseBoom::Start() {
    KillableObject::Start();
    score = 0;  // bombs pay nothing
    if (auto* c = attackContour.Get()) c->SetVisible(false);
    drift.speed = speed;
    drift.Hook(this);
}

void BaseBoom::ActiveObject() { StartRoutine(StartLater()); }

Routine BaseBoom::StartLater() {
    if (delay > 0) co_await Wait(delay);
    isActive = true;
    // Read again after the delay, so a speed changed since Start still counts.
    drift.speed = speed;
    drift.Start(this);
}

// Several paths can ask for the blast, and blasted_ lets only the first through. isDestroyed must
// be set before Attack, because Targets passes over destroyed objects and so leaves this bomb out
// of its own blast.
void BaseBoom::Blast() {
    if (blasted_) return;
    blasted_ = true;
    isExploded = true;
    isDestroyed = true;
    drift.Set(0);
    if (auto* l = line.Get()) l->SetEnabled(true);
    for (auto& img : countdownImages)
        if (img) img->SetActive(false);
    if (auto* c = attackContour.Get()) c->Attack(explodedDuration, attackRadius);
    if (auto* ev = GameEvents::Instance.Get()) ev->PlayAudioWhenTargetExplosion();
    HideSprite();
    if (auto* col = GetComponent<Collider2D>()) col->SetEnabled(false);
    SpawnDestroyVfx();
    // The object outlives its hidden sprite so the ring can finish: with explodedDuration 1 the
    // ring is full at 1 s and removal is due at 1.4 s.
    Destroy(gameObject(), explodedDuration + 0.4f);
}

// --- TNT ---

void TNT::Fields(FieldVisitor& v) {
    BaseBoom::Fields(v);
    v("tntDamage", tntDamage);
    v("listTag", listTag);
    v("idleAnim", idleAnim);
    v("countdownAnim", countdownAnim);
    v("frameTime", frameTime);
    v("countdownTime", countdownTime);
    v("detectRadius", detectRadius);
    v("vungKichNo", vungKichNo);
    v("mask", mask);
    v("assignBlock", assignBlock);
}

// isLinkToBlock is remembered here because the reference alone cannot tell a bomb that lost its
// block from one that never had any, and Update blasts only the first kind.
void TNT::Start() {
    BaseBoom::Start();
    score = 0;
    if (auto* ring = vungKichNo.Get()) {
        ring->SetRadius(detectRadius);
        ring->SetVisible(true);
    }
    // Riding a block: the bomb keeps the block's drift (see Update).
    isLinkToBlock = assignBlock.Get() != nullptr;
    SetAnim(idleAnim);
}

// isExploded is already true during the countdown, so an armed bomb reports tntDamage; a waiting
// one reports the controller's collision damage, or tntDamage when there is no controller.
float TNT::TNTDamage() const {
    if (isExploded) return tntDamage;
    auto* gc = GameController::Instance.Get();
    return gc ? gc->GetCollisionDamage(true) : tntDamage;
}

// Restarts the animation at its first frame. An empty list leaves the current sprite in place and
// stops the animation.
void TNT::SetAnim(const std::vector<std::string>& frames) {
    frames_ = frames;
    frame_ = 0;
    frameClock_ = 0;
    if (!frames_.empty())
        if (auto* r = spriteRenderer.Get()) r->sprite = frames_[0];
}

void TNT::Update() {
    if (!frames_.empty() && frameTime > 0) {
        frameClock_ += Time::deltaTime;
        // The clock restarts from 0 and drops the excess, so an update moves one frame at most:
        // with frameTime 0.12 and updates of 0.05 s, the frame changes at 0.15 s.
        if (frameClock_ >= frameTime) {
            frameClock_ = 0;
            frame_ = (frame_ + 1) % frames_.size();
            if (auto* r = spriteRenderer.Get()) r->sprite = frames_[frame_];
        }
    }
    // The animation above runs on so the countdown frames can play; the block and the trigger
    // matter only to a waiting bomb.
    if (isExploded || armed_) return;
    if (isLinkToBlock && assignBlock && !assignBlock->IsDestroying())
        if (auto* m = assignBlock->GetComponent<DirectMoving>()) drift.Set(m->speed);
    // A lost block sets the bomb off at once, without countdown. This stands before the IsPlaying
    // check, so it also happens while the game is not playing.
    if (isLinkToBlock && (!assignBlock || assignBlock->IsDestroying() || (kit::KillableOf(assignBlock.Get()) && kit::KillableOf(assignBlock.Get())->isDestroyed))) {
        if (auto* ring = vungKichNo.Get()) ring->SetVisible(false);
        Blast();
        return;
    }
    if (!kit::IsPlaying()) return;
    Vector3 p = transform()->Position();
    for (Collider2D* c : Physics2D::OverlapCircleAll(Vector2(p.x, p.y), detectRadius, kit::MaskOf(mask))) {
        // Colliders under the bomb's own transform must not trigger it.
        if (c->transform()->IsChildOf(transform())) continue;
        KillObject();
        return;
    }
}

// Nothing dies here: the call only starts the countdown, and repeated calls are ignored. Setting
// isExploded now makes OnContact ignore touches until the blast, while the bomb drifts on at its
// last speed until Blast sets it to 0.
void TNT::KillObject() {
    if (armed_ || blasted_) return;
    armed_ = true;
    isExploded = true;
    StartRoutine(Countdown());
}

void TNT::CountDown() { KillObject(); }

Routine TNT::Countdown() {
    SetAnim(countdownAnim);
    co_await Wait(countdownTime);
    // The trigger ring goes before the blast ring appears, so the two are not shown together.
    if (auto* ring = vungKichNo.Get()) ring->SetVisible(false);
    Blast();
}

// A touch hurts the other object and does not arm the bomb; arming by nearness is left to Update.
void TNT::OnContact(GameObject* other) {
    if (isExploded) return;
    if (other->CompareTag("Bullet")) {
        // Bullets cannot hurt a bomb: they are only used up.
        if (auto* b = other->GetComponent<BulletController>(); b && !b->Pierces()) b->Remove();
        return;
    }
    if (!kit::HasTag(other, listTag)) return;
    auto* gc = GameController::Instance.Get();
    if (!gc) return;
    if (other->CompareTag("Player")) {
        if (auto* ship = kit::Ship()) ship->TakeHit(Hit::Of(gc->GetCollisionDamage(true)).From(gameObject()));
    } else if (auto* k = kit::KillableOf(other)) {
        k->TakeHit(Hit::Of(gc->GetCollisionDamage(false)).From(gameObject()));
    }
}

// --- divers ---

void DiveAttack::Fields(FieldVisitor& v) {
    v("deltaX", deltaX);
    v("minY", minY);
    v("maxY", maxY);
    v("aimTime", aimTime);
    v("giaToc", giaToc);
    v("turnbackPosY", turnbackPosY);
    v("turnbackDelaytime", turnbackDelaytime);
    v("percentToSpawnDiamond", percentToSpawnDiamond);
    v("percentToSpawnRepair", percentToSpawnRepair);
    v("shotCountText", shotCountText);
    v("image", image);
    v("trail", trail);
    v("isRotate", isRotate);
}

bool DiveAttack::IsBeyond(Vector3 p, const ShipBorders& b, float off) {
    // The comparisons are strict: with minY -5 and off 2, y = -7 is still within and -7.1 is
    // beyond.
    return p.x < b.minX - off || p.x > b.maxX + off || p.y < b.minY - off || p.y > b.maxY + off;
}

namespace {

// Clearing on switch-off matters to DiveLoop, which hides the trail before it jumps to the top;
// otherwise old points could draw a streak across the screen.
void ShowTrail(TrailRenderer* t, bool on) {
    if (!t) return;
    t->emitting = on;
    t->SetEnabled(on);
    if (!on) t->Clear();
}

// Turns the diver's down side to the ship every 0.2 s while it may turn.
Routine DiveFacing(Transform* self, DiveAttack* d, bool bomb) {
    while (true) {
        // While turning is barred, a bomb looks again only once a second, so it may resume turning
        // up to 1 s late. The routine has no end of its own; DiveDeath stops it.
        if (!(d->isRotate && kit::IsPlaying())) {
            co_await Wait(bomb ? 1.0f : 0.2f);
            continue;
        }
        if (Transform* ship = kit::ShipTransform()) Tween::RotateZ(self, kit::FaceAngle(self->Position(), ship->Position()), 0.2f);
        co_await Wait(0.2f);
    }
}

// One pass is flight to the start point, aim, dive and turn back. From speed 0 with giaToc 4, the
// dive sets -4, -8, -12 and so on, one step per 0.1 s. The inner loop has no limit of its own and
// runs until isAttacking is lowered from outside.
Routine DiveLoop(Transform* self, DiveAttack* d, DirectMoving* moving) {
    while (true) {
        d->startAttackPosition = Vector3(Random::Range(-d->deltaX, d->deltaX), Random::Range(d->minY, d->maxY), 0);
        ShowTrail(d->trail.Get(), true);
        Tween::Move(self, d->startAttackPosition, 1.0f);
        // Matches the length of the move, so aiming begins on arrival.
        co_await Wait(1.0f);
        co_await Wait(d->aimTime);
        d->isAttacking = true;
        // Stops DiveFacing from starting new turns, so the diver does not follow the ship during
        // the dive.
        d->isRotate = false;
        while (d->isAttacking) {
            if (moving) moving->speed -= d->giaToc;
            co_await Wait(0.1f);
        }
        co_await Wait(0.5f);
        ShowTrail(d->trail.Get(), false);
        if (moving) moving->speed = 0;
        // Tweens still running on the diver are dropped before it is placed, so they cannot work
        // against the new position.
        Tween::KillTarget(self);
        self->SetPosition(Vector3(Random::Range(-d->deltaX, d->deltaX), d->turnbackPosY, 0));
        d->isRotate = true;
        co_await Wait(d->turnbackDelaytime);
    }
}

// The attack handle first holds this routine and then the loop it starts, so a pause stops
// whichever is running. The owner is tested again after the wait because it may be gone by then.
// The new loop begins with a fresh start point and a full aim.
Routine DiveAfterResume(Ref<Behaviour> owner, DiveAttack* d, Ref<DirectMoving>* moving, RoutineHandle* attack) {
    if (owner) co_await Wait(1.0f);
    if (owner) *attack = owner->StartRoutine(DiveLoop(owner->transform(), d, moving->Get()));
}

// Both divers: pause stops the dive where it is; resume (when the dive had started and the game
// was playing before the pause) flies back to the chosen start point, then dives again a second
// later. The references are the owner's own members, used only while the owner lives.
void HookDivePauseResume(Behaviour* owner, DiveAttack& dive, Ref<DirectMoving>& moving, RoutineHandle& attack,
                         const bool& started, const bool& exploded) {
    auto* ev = GameEvents::Instance.Get();
    if (!ev) return;
    Ref<Behaviour> ref = owner;
    DiveAttack* d = &dive;
    Ref<DirectMoving>* m = &moving;
    RoutineHandle* a = &attack;
    // Pointers rather than copies, because both flags change after the hooks are made and must be
    // read when the event comes.
    const bool* s = &started;
    const bool* x = &exploded;
    ev->OnPause.Add([ref, m, a] {
        if (!ref) return;
        if (auto* mover = m->Get()) mover->speed = 0;
        ref->StopRoutine(*a);
    }, owner);
    ev->OnResume.Add([ref, d, m, a, s, x] {
        if (!ref || !*s || *x || !kit::WasPlayingBeforePause()) return;
        // A dive cut off by the pause leaves this raised; lowering it keeps DiveBeyondCheck away
        // from the flight back until the new loop raises it again.
        d->isAttacking = false;
        ref->StopRoutine(*a);
        *a = ref->StartRoutine(DiveAfterResume(ref, d, m, a));
        Tween::Move(ref->transform(), d->startAttackPosition, 1.0f);
    }, owner);
}

// Ends the inner loop of DiveLoop by lowering isAttacking. Without a ship there are no borders to
// compare with, and the dive goes on.
void DiveBeyondCheck(Transform* self, DiveAttack& d, DirectMoving* moving) {
    auto* ship = kit::Ship();
    if (!ship || !d.isAttacking) return;
    if (!DiveAttack::IsBeyond(self->Position(), ship->Borders(), d.offset)) return;
    d.isAttacking = false;
    if (moving) moving->speed = 0;
}

// With the finishing-blow power-up the flying ship's, the hit as the diver takes it.
Hit DiveHitTaken(KillableObject& k, Hit hit) {
    auto* ship = kit::Ship();
    hit.amount = FinishingBlow(hit.amount, k.Health(), k.MaxHealth, ship && ship->KetLieuActive());
    return hit;
}

// A bullet always stops at a diver, piercing or not.
Hit DiveBullet(KillableObject& k, BulletController* b) {
    // The hit is read before Remove, while the bullet is still there to be asked.
    Hit hit = k.BulletHit(b);
    if (b->Pierces()) b->Remove();
    kit::PlayEnemyHit();
    return hit;
}

void DiveDeath(KillableObject& k, DiveAttack& d, DirectMoving* moving) {
    // Routines stop first: a DiveLoop left running would take giaToc off the speed again after it
    // is set to 0.
    k.StopAllRoutines();
    if (d.image) d.image->SetActive(false);
    if (moving) moving->speed = 0;
    d.isAttacking = false;
    if (auto* ev = GameEvents::Instance.Get())
        ev->SpawnDiamondAndRepair(k.transform()->Position(), d.percentToSpawnDiamond, d.percentToSpawnRepair);
}

}  // namespace

// --- collision diver ---

void EnemyTuSatCollision::Fields(FieldVisitor& v) {
    KillableObject::Fields(v);
    dive.Fields(v);
    v("damage", damage);
    v("delay", delay);
    v("isXuyenPha", isXuyenPha);
}

void EnemyTuSatCollision::Start() {
    KillableObject::Start();
    isKillOnInvisible = true;
    moving = GetComponent<DirectMoving>();
    // Begin may have added the mover already; the lookup above finds it, so no second one is
    // added.
    if (!moving) moving = gameObject()->AddComponent<DirectMoving>();
    moving->speed = 0;
    dive.offset = 2;
    StartRoutine(DiveFacing(transform(), &dive, false));
    HookDivePauseResume(this, dive, moving, attack_, started_, isExploded);
}

void EnemyTuSatCollision::ActiveObject() { StartRoutine(Begin()); }

Routine EnemyTuSatCollision::Begin() {
    // A wave starts its members before their first frame: find the mover here too.
    if (!moving) moving = GetComponent<DirectMoving>();
    if (!moving) moving = gameObject()->AddComponent<DirectMoving>();
    if (delay > 0) co_await Wait(delay);
    isActive = true;
    // From here FixedUpdate leaves out the base check, and the resume hook may restart the dive.
    started_ = true;
    attack_ = StartRoutine(DiveLoop(transform(), &dive, moving.Get()));
}

void EnemyTuSatCollision::FixedUpdate() {
    // Once its attack cycle runs, a diver that overshoots turns back to the top instead of being
    // removed by the play-area check (the area ends before the ship's border plus its offset).
    if (!started_) KillableObject::FixedUpdate();
    if (!isExploded) DiveBeyondCheck(transform(), dive, moving.Get());
}

void EnemyTuSatCollision::OnContact(GameObject* other) {
    if (isExploded || isDestroyed) return;
    if (other->CompareTag("Player")) {
        if (auto* ship = kit::Ship()) ship->TakeHit(Hit::Of(damage).From(gameObject()));
        if (!isXuyenPha) {
            // Set before KillObject so that another contact is ignored. With isXuyenPha the diver
            // survives the ram and can hurt the ship again on a later contact.
            isDestroyed = true;
            KillObject();
        }
        return;
    }
    if (!other->CompareTag("Bullet")) return;
    if (auto* b = other->GetComponent<BulletController>()) TakeHit(DiveBullet(*this, b));
}

void EnemyTuSatCollision::TakeHit(const Hit& hit) {
    if (isDestroyed) return;
    // The finishing blow is judged on the health before this hit, while the text below shows the
    // health after it.
    ApplyPlainHit(DiveHitTaken(*this, hit));
    ShowDamageTaken(dive.shotCountText.Get(), Health(), MaxHealth);
}

void EnemyTuSatCollision::KillObject() {
    DiveDeath(*this, dive, moving.Get());
    // From here on FixedUpdate, OnContact and the resume hook pass this diver over.
    isExploded = true;
    KillableObject::KillObject();
}

// --- diving bomb ---

void EnemyTuSatTNT::Fields(FieldVisitor& v) {
    TNT::Fields(v);
    dive.Fields(v);
    v("path", pathName);
}

void EnemyTuSatTNT::Start() {
    TNT::Start();
    if (!drift.moving) drift.moving = gameObject()->AddComponent<DirectMoving>();
    // Holds the bomb still until DiveLoop moves it.
    drift.Set(0);
    // The margin grows with the trigger radius: 1.5 + 0.5 = 2 with the default.
    dive.offset = detectRadius + 0.5f;
    StartRoutine(DiveFacing(transform(), &dive, true));
    HookDivePauseResume(this, dive, drift.moving, attack_, started_, isExploded);
}

// Takes the place of the base bomb's StartLater: Begin runs DiveLoop on the drift's mover instead
// of starting the drift.
void EnemyTuSatTNT::ActiveObject() { StartRoutine(Begin()); }

Routine EnemyTuSatTNT::Begin() {
    if (!drift.moving) drift.moving = GetComponent<DirectMoving>();
    if (!drift.moving) drift.moving = gameObject()->AddComponent<DirectMoving>();
    if (delay > 0) co_await Wait(delay);
    isActive = true;
    started_ = true;
    attack_ = StartRoutine(DiveLoop(transform(), &dive, drift.moving.Get()));
}

void EnemyTuSatTNT::FixedUpdate() {
    if (!started_) KillableObject::FixedUpdate();  // as the collision diver: it turns back instead
    if (!isExploded) DiveBeyondCheck(transform(), dive, drift.moving.Get());
}

// Unlike the plain bomb, this one takes damage from bullets; other contacts follow the TNT rules.
void EnemyTuSatTNT::OnContact(GameObject* other) {
    if (isExploded) return;
    if (other->CompareTag("Bullet")) {
        if (auto* b = other->GetComponent<BulletController>()) TakeHit(DiveBullet(*this, b));
        return;
    }
    TNT::OnContact(other);
}

void EnemyTuSatTNT::TakeHit(const Hit& hit) {
    if (isExploded || isDestroyed) return;
    ApplyPlainHit(DiveHitTaken(*this, hit));
    ShowDamageTaken(dive.shotCountText.Get(), Health(), MaxHealth);
}

// TNT::Update calls this when something enters detectRadius, so nearness blasts this bomb without
// a countdown. DiveDeath must come before Blast, as it stops the dive and asks for the drops at
// the bomb's position.
void EnemyTuSatTNT::KillObject() {
    if (blasted_) return;
    DiveDeath(*this, dive, drift.moving.Get());
    if (auto* ring = vungKichNo.Get()) ring->SetVisible(false);
    Blast();
    // Asks for removal 0.4 s sooner than the request made in Blast.
    Destroy(gameObject(), explodedDuration);
}

}  // namespace sw
