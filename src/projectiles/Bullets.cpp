/*
 * Runs the bullet kinds and the helper components that steer, split, grow or bounce a projectile.
 * Most kinds set up in OnEnable, because pooled bullets are enabled again and again, and act in
 * FixedUpdate, with OnDisable used for explosions, sounds or resetting homing state. Homing kinds
 * share one target search, and two flags decide whether it runs. Geometry comes from the
 * BulletMath functions, overlap queries from Contacts, and rotation tweens and trails from
 * Effects. Ship damage and poison go out through GameLinks and GameEvents.
 */
#include "projectiles/Bullets.h"

#include "audio/MusicsManager.h"
#include "core/CameraView.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/GameLinks.h"
#include "core/Spawning.h"
#include "projectiles/Contacts.h"
#include "projectiles/Effects.h"
#include "projectiles/BulletMath.h"

namespace sw {

SW_REGISTER_COMPONENT(BulletDanNo);
SW_REGISTER_COMPONENT(bulletLanToaController);
SW_REGISTER_COMPONENT(FindEnemyBulletController);
SW_REGISTER_COMPONENT(FindEnemySinMoveBulletController);
SW_REGISTER_COMPONENT(RandomBulletController);
SW_REGISTER_COMPONENT(WaveShipAttackDistance);
SW_REGISTER_COMPONENT(ShipWaveBulletController);
SW_REGISTER_COMPONENT(SuperXuyenPhaBulletController);
SW_REGISTER_COMPONENT(SpreadBullet);
SW_REGISTER_COMPONENT(CircleBulletController);
SW_REGISTER_COMPONENT(PlasmaBullet);
SW_REGISTER_COMPONENT(ShamanBulletController);
SW_REGISTER_COMPONENT(PhanXaBorder);
SW_REGISTER_COMPONENT(NongSungMay);

namespace {
bool IsPlaying() {
    auto* gc = GameController::Instance.Get();
    return gc && gc->State == GameState::PLAYING;
}
}  // namespace

// --- exploding bullet ---

void BulletDanNo::Fields(FieldVisitor& v) {
    BulletController::Fields(v);
    v("particle", particle);
}
// Start runs once per object, so the half second without explosions counts from the first
// activation.
void BulletDanNo::Start() { startTime = Time::time + 0.5f; }
void BulletDanNo::OnEnable() {
    // Outside play the flag keeps its previous value, initially true, so a bullet enabled and
    // disabled before the game starts does not explode.
    if (!IsPlaying()) return;
    isOutsideBound = false;
    ClearTrails();
}
void BulletDanNo::FixedUpdate() {
    if (IsOutsideBulletBound()) {
        // Must be set before SetActive(false), since deactivation leads to OnDisable, which reads
        // the flag to tell leaving the screen from a hit.
        isOutsideBound = true;
        gameObject()->SetActive(false);
    }
}
void BulletDanNo::OnDisable() {
    if (isOutsideBound || particle.Empty() || Time::time <= startTime) return;
    auto* scene = gameObject()->GetScene();
    // Objects are also disabled while a scene is being torn down; spawning an explosion then would
    // put a new object into a dying scene.
    if (!scene || !scene->IsLoaded()) return;
    SpawnTemplate(particle, transform()->Position());
}

// --- homing ---

void HomingBullet::Fields(FieldVisitor& v) {
    BulletController::Fields(v);
    v("radius", radius);
    v("rotateDelay", rotateDelay);
}

void HomingBullet::SetAngle(float value) {
    HomingTurn t = ClampHomingAngle(value);
    rotateAngle = t.angle;
    // Despite its name, isFoundTarget means that seeking is over. It is set only when the turn was
    // clamped, so an ordinary target keeps being tracked step after step.
    if (t.stopSeeking) isFoundTarget = true;
}

// Takes at most one candidate from each of the Enemy and Block layers, keeps the nearer, and
// starts a short turn towards it. On equal distance the Enemy candidate stays, because the
// comparison is strict.
bool HomingBullet::SearchTarget() {
    Vector2 me(transform()->Position());
    GameObject* best = nullptr;
    float bestD = 0;
    auto consider = [&](GameObject* c) {
        if (!c) return;
        float d = glm::length(Vector2(c->transform()->Position()) - me);
        if (!best || d < bestD) { best = c; bestD = d; }
    };
    int enemy = Layers::NameToLayer("Enemy"), block = Layers::NameToLayer("Block");
    // A negative index means the layer is not defined; it must not reach the shift.
    if (enemy >= 0) consider(OverlapFirst(me, radius, 1u << enemy));
    if (block >= 0) {
        GameObject* b = OverlapFirst(me, radius, 1u << block);
        // Objects tagged Block or BossAttacker share this layer but are not homing targets.
        if (b && !b->CompareTag("Block") && !b->CompareTag("BossAttacker")) consider(b);
    }
    if (!best) return false;
    HomingTurn t = HomingAngle(me, Vector2(best->transform()->Position()));
    rotateAngle = t.angle;
    if (t.stopSeeking) isFoundTarget = true;
    // The heading is clockwise from up while Euler z runs counter-clockwise, hence the minus: a
    // target 45 degrees to the right gives z = -45. The 0.1 s tween is renewed by each successful
    // search.
    TweenRotateZ(transform(), -rotateAngle, 0.1f);
    return true;
}

void HomingBullet::FixedUpdate() {
    BulletController::FixedUpdate();
    // The base step may just have removed the bullet for leaving the bounds; a removed bullet must
    // not start a new turn.
    if (!gameObject()->ActiveInHierarchy()) return;
    if (seeking_ && !isFoundTarget) SearchTarget();
}

// Clears the homing result so that a pooled bullet seeks afresh on its next use.
void HomingBullet::OnDisable() {
    isFoundTarget = false;
    rotateAngle = 0;
    if (resetRotationOnDisable_) {
        // Tweens are killed first, otherwise a running turn would overwrite the upright rotation
        // set next. The quaternion is the identity, w first.
        KillTweens(transform());
        transform()->SetRotation(Quaternion(1, 0, 0, 0));
    }
}

void bulletLanToaController::Fields(FieldVisitor& v) {
    HomingBullet::Fields(v);
    v("isResetRot", isResetRot);
}

// Reads the rotation the bullet was launched with, so the spawner has to set it before enabling.
// An unrotated bullet (q = 0) seeks at once; the others fan out first.
void bulletLanToaController::OnEnable() {
    ClearTrails();
    seeking_ = false;
    float q = transform()->Rotation().z;
    LanToaTiming s = LanToaSchedule(q);
    if (s.seekAtOnce) { seeking_ = true; return; }
    StartRoutine(FanOut(q));
}

Routine bulletLanToaController::FanOut(float q) {
    LanToaTiming s = LanToaSchedule(q);
    co_await Wait(s.firstWait);
    TweenRotateZ(transform(), s.swingTo, s.swingTime);
    // This wait starts together with the swing and is a seventh of its length, so seeking begins
    // 1.5t after launch, while the swing is still under way.
    co_await Wait(s.secondWait);
    seeking_ = true;
}

void FindEnemySinMoveBulletController::Fields(FieldVisitor& v) {
    HomingBullet::Fields(v);
    v("speed", speed);
    v("A", A);
    v("sign", sign);
}

void FindEnemySinMoveBulletController::OnEnable() {
    ClearTrails();
    // Makes the base OnDisable leave rotation and tweens alone for this kind.
    resetRotationOnDisable_ = false;
    startTime = Time::time;
    isSinMove = true;
}

void FindEnemySinMoveBulletController::FixedUpdate() {
    HomingBullet::FixedUpdate();
    // A nonzero rotateAngle shows that the search has turned the bullet, so the wobble ends and no
    // longer competes with homing. A target exactly ahead gives angle 0 and lets the wobble go on.
    if (isFoundTarget || rotateAngle != 0) isSinMove = false;
    if (!isSinMove) return;
    angle = SinWobbleAngle(A, speed, sign, Time::time - startTime);
    TweenRotateZ(transform(), angle, 0.1f);
}

// --- random heading ---

void RandomBulletController::Fields(FieldVisitor& v) {
    BulletController::Fields(v);
    v("DeltaAngle", DeltaAngle);
}
void RandomBulletController::OnEnable() {
    ClearTrails();
    // Set on every enable, so a pooled bullet gets a new heading for each shot.
    transform()->SetEulerAngles(Vector3(0, 0, Random::Range(-DeltaAngle, DeltaAngle)));
}

// --- ship-wave range ---

void WaveShipAttackDistance::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("attackDistance", attackDistance);
}

void WaveShipAttackDistance::Start() {
    // The listener holds a checked reference, since the event may fire after this component is
    // gone. At game start the range returns to 4, whatever value was loaded.
    Ref<WaveShipAttackDistance> self = this;
    if (auto* ev = GameEvents::Instance.Get())
        ev->OnGameStart.Add([self] { if (self) self->attackDistance = 4; }, this);
}

void ShipWaveBulletController::Start() {
    if (auto* loader = GameLinks::shipLoader.Get()) {
        player = loader->GetShip(4);
        if (player)
            if (auto* d = player->GetComponent<WaveShipAttackDistance>()) distance = d->attackDistance;
    }
}

void ShipWaveBulletController::FixedUpdate() {
    BulletController::FixedUpdate();
    // Without a ship there is no centre to measure from, so only the screen bounds apply.
    if (!player || !gameObject()->ActiveInHierarchy()) return;
    float limit = 4;
    // Read again on each step so that a change of the ship's range affects bullets already in
    // flight; 4 is used when the ship carries no range component.
    if (auto* d = player->GetComponent<WaveShipAttackDistance>()) limit = d->attackDistance;
    if (glm::length(transform()->Position() - player->Position()) > limit) gameObject()->SetActive(false);
}

// --- super piercing bullet ---

void SuperXuyenPhaBulletController::Fields(FieldVisitor& v) {
    BulletController::Fields(v);
    v("timeToFire", timeToFire);
}
void SuperXuyenPhaBulletController::OnEnable() {
    ClearTrails();
    fading_ = false;
    if (!bulletCollider) bulletCollider = FindCollider(gameObject());
    // The previous flight ended with the collider off, so a reused bullet needs it switched back
    // on to hit anything.
    if (bulletCollider) bulletCollider->SetEnabled(true);
}
void SuperXuyenPhaBulletController::FixedUpdate() {
    // The base step is not called, as it would remove the bullet at once. The flag keeps later
    // steps from starting the routine again.
    if (fading_ || !IsOutsideBulletBound()) return;
    fading_ = true;
    if (bulletCollider) bulletCollider->SetEnabled(false);
    StartRoutine(FadeOut());
}
Routine SuperXuyenPhaBulletController::FadeOut() {
    // The bullet stays active for half a second without its collider, then goes back to the pool.
    co_await Wait(0.5f);
    gameObject()->SetActive(false);
}

// --- enemy spread ---

void SpreadBullet::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("customBullet", customBullet);
    v("halfCount", halfCount);
    v("halfAngle", halfAngle);
    v("endY", endY);
}

void SpreadBullet::FixedUpdate() {
    if (isSpread) return;
    Vector3 p = transform()->Position();
    if (p.y >= endY) return;
    isSpread = true;
    float z = transform()->EulerAngles().z;
    for (float a : SpreadAngles(z, halfCount, halfAngle)) {
        // A clone starts at the original's pose, so position and angle are set below for both
        // sources. With halfCount 1 and halfAngle 45 the pieces head z, z+45 and z-45.
        GameObject* copy = customBullet.Empty() ? CloneObject(gameObject()) : SpawnTemplate(customBullet, p, a);
        if (!copy) continue;
        copy->transform()->SetPosition(p);
        copy->transform()->SetEulerAngles(Vector3(0, 0, a));
        if (auto* s = copy->GetComponent<SpreadBullet>()) s->isSpread = true;  // the pieces do not split again
    }
    Destroy(gameObject());
}

// --- growing circle ---

void CircleBulletController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("timeDelta", timeDelta);
    v("scaleDelta", scaleDelta);
}
void CircleBulletController::Start() { StartRoutine(Grow()); }
Routine CircleBulletController::Grow() {
    for (;;) {
        // The lower limit keeps the endless loop waiting a positive time even if timeDelta is zero
        // or negative.
        co_await Wait(std::max(timeDelta, 0.001f));
        // Height grows a third as fast as width: by default x gains 0.05 and y about 0.017 every
        // 0.1 s.
        transform()->SetLocalScale(transform()->LocalScale() + Vector3(scaleDelta, scaleDelta / 3, 0));
    }
}

// --- plasma split ---

void PlasmaBullet::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("smallBullet", smallBullet);
    v("deltaAngle", deltaAngle);
    v("SmallPlasmaCount", SmallPlasmaCount);
    v("SmallPlasmaDamage", SmallPlasmaDamage);
    v("spreadSFX", spreadSFX);
    v("hitSFX", hitSFX);
}

void PlasmaBullet::FixedUpdate() {
    if (isSpawnSmallBullet) return;
    auto* gc = GameController::Instance.Get();
    Vector3 p = transform()->Position();
    float edgeX = CameraView::TopRightWorld().x;
    float minY = gc ? gc->_bulletMinY : -CameraView::TopRightWorld().y;
    // Only the sides and the bottom trigger the split, the bottom half a unit early; above the top
    // edge nothing happens. The sides assume a view centred on x = 0.
    if (!(p.x > edgeX || p.x < -edgeX || p.y < minY + 0.5f)) return;
    // Set before spawning and not cleared here, so one object splits once.
    isSpawnSmallBullet = true;
    if (!spreadSFX.Empty())
        if (auto* m = MusicsManager::Instance.Get()) m->PlayOneShot(spreadSFX, SourceAudio::Effect);
    float z = transform()->EulerAngles().z;
    for (float a : PlasmaAngles(z, SmallPlasmaCount, deltaAngle)) {
        GameObject* b = SpawnTemplate(smallBullet, p, a);
        if (!b) continue;
        if (auto* bc = b->GetComponent<BulletController>()) bc->Damage = SmallPlasmaDamage;
    }
}

// Plays on every disable, whatever caused it.
void PlasmaBullet::OnDisable() {
    if (!hitSFX.Empty())
        if (auto* m = MusicsManager::Instance.Get()) m->PlayOneShot(hitSFX, SourceAudio::Effect);
}

// --- shaman bullet ---

void ShamanBulletController::Fields(FieldVisitor& v) {
    BulletController::Fields(v);
    v("IsToxic", IsToxic);
    v("particle", particle);
    v("isDestroyOnInvisible", isDestroyOnInvisible);
    v("toxicDamageRate", toxicDamageRate);
    v("toxicMultiplier", toxicMultiplier);
}

void ShamanBulletController::UpdateRadius() {
    // Collider radii are unscaled, so the local scale is applied: 0.3 at scale 2 gives 0.6.
    // Without a circle collider the current radius is kept.
    if (float r = CircleRadius(gameObject()); r > 0) radius = r * transform()->LocalScale().x;
}

void ShamanBulletController::Start() { UpdateRadius(); }

void ShamanBulletController::FixedUpdate() {
    // Refreshed on each step because the scale can change in flight.
    UpdateRadius();
    if (isDestroyOnInvisible && IsOutsideBulletBound()) {
        Destroy(gameObject());
        return;
    }
    int layer = Layers::NameToLayer("Player");
    if (layer < 0) return;
    GameObject* hit = OverlapFirst(Vector2(transform()->Position()), radius, 1u << layer);
    if (!hit) return;
    auto* ship = GameLinks::ship.Get();
    // At most toxicMultiplier poisonings per bullet. A toxic hit also deals the normal damage
    // below; a non-toxic bullet is not destroyed here and reports a hit on each step it overlaps
    // the ship.
    if (IsToxic && countTrungDoc < toxicMultiplier) {
        if (!particle.Empty()) SpawnTemplate(particle, transform()->Position());
        ++countTrungDoc;
        Destroy(gameObject());
        if (auto* ev = GameEvents::Instance.Get()) ev->PlayerTrungDoc(toxicDamageRate);
    }
    if (ship) ship->TakeHit(Hit::Of(Damage, HitSource::Bullet).From(gameObject()));
}

// --- bouncing ---

void PhanXaBorder::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("MaxCount", MaxCount);
}

void PhanXaBorder::Start() {
    float r = CircleRadius(gameObject());
    if (r <= 0) r = 0.2f;
    offset = initOffset = r * transform()->LocalScale().x;
    // The bounds are taken once and centred on the origin; later camera changes are not followed.
    Vector2 tr = CameraView::TopRightWorld();
    minX = -tr.x; maxX = tr.x; minY = -tr.y; maxY = tr.y;
}

void PhanXaBorder::FixedUpdate() {
    // Once MaxCount bounces are used up, the bullet flies on past the edges.
    if (count_ >= MaxCount) return;
    Bounce b = BounceStep(Vector2(transform()->Position()), transform()->EulerAngles(), offset, initOffset, minX, maxX, minY, maxY);
    // Stored even without a bounce, since that is how the offset returns from 0 to its normal
    // value on the step after one.
    offset = b.offset;
    if (!b.bounced) return;
    transform()->SetEulerAngles(b.euler);
    ++count_;
}

}  // namespace sw
