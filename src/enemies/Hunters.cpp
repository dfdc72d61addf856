/*
 * Drives the enemies that aim at the ship, and the guard that covers other enemies with its
 * shield. Each kind runs as a set of routines started from Start or ActiveObject. Hunters and
 * snipers share the facing loop and SpawnBullet, which either spawns a bullet or starts the Laser
 * routine; isAttackLazer tells the other routines that an attack is under way. The guard picks a
 * living sibling as its client, flies to it, then follows it from FixedUpdate until it is gone.
 * Its shield switches itself off when broken and returns after a delay.
 */
#include "enemies/Hunters.h"

#include <algorithm>

#include "audio/MusicsManager.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Movers.h"
#include "enemies/EnemyKit.h"
#include "platform/Physics2D.h"
#include "platform/Renderers.h"
#include "platform/Tween.h"
#include "platform/ui/Text.h"
#include "projectiles/BulletController.h"

namespace sw {

SW_REGISTER_COMPONENT(BaseEnemyHunter);
SW_REGISTER_COMPONENT(EnemyHunter);
SW_REGISTER_COMPONENT(RandomOffset);
SW_REGISTER_COMPONENT(EnemySniper);
SW_REGISTER_COMPONENT(EnemyBaoVe);
SW_REGISTER_COMPONENT(EnemyBaoVeKhien);

namespace {
void SetLabel(Component* label, const std::string& text) {
    // The label is held as a plain Component, so a null or a component that is not a Text is
    // passed over quietly.
    if (auto* t = dynamic_cast<Text*>(label)) t->SetText(text);
}
void SetShown(Behaviour* b, bool on) {
    if (b) b->SetEnabled(on);
}
}  // namespace

// --- laser ---

LaserBeam::Trace LaserBeam::Cast(Vector3 origin, Vector3 direction) {
    Vector2 o(origin.x, origin.y), d(direction.x, direction.y);
    // The default end is a full-length miss. It also serves a near-zero direction, which cannot be
    // normalized and so returns before the raycast.
    Trace t{origin + direction * LENGTH, false};
    if (glm::length(d) < 1e-6f) return t;
    d = glm::normalize(d);
    for (const auto& hit : Physics2D::RaycastAll(o, d, LENGTH)) {
        GameObject* go = hit.collider->gameObject();
        // Colliders without the Player tag do not block the beam; it passes through them and stops
        // at the first Player hit in the returned list.
        if (!go->CompareTag("Player")) continue;
        // The 2D hit point has no depth, so the end takes the z of the origin and the beam stays
        // in one plane.
        t.end = Vector3(hit.point.x, hit.point.y, origin.z);
        t.hitsShip = true;
        break;
    }
    return t;
}

// --- base hunter ---

void BaseEnemyHunter::Fields(FieldVisitor& v) {
    BaseEnemy::Fields(v);
    v("hunterType", type);  // "type" names the component in files
    v("gun", gun);
    v("bulletObject", bulletObject);
    v("rotateDuration", rotateDuration);
    v("rotateAngle", rotateAngle);
    v("aimingTime", aimingTime);
    v("attackTime", attackTime);
    v("rotateDelay", rotateDelay);
    v("isPauseRotate", isPauseRotate);
    v("BulletCustomSpeed", BulletCustomSpeed);
    v("lazer", lazer);
    v("beamStartObject", beamStartObject);
    v("beamEndObject", beamEndObject);
    v("laserSFX", laserSFX);
    v("attackPos", attackPos);
    v("damagePerSecond", damagePerSecond);
    v("timeOfLazer", timeOfLazer);
}

void BaseEnemyHunter::Start() {
    BaseEnemy::Start();
    if (auto* gc = GameController::Instance.Get()) target = gc->FindTarget();
    // The ship is the fallback when the controller is absent or finds no target; Facing tries it
    // again later if it is still null.
    if (!target) target = kit::ShipTransform();
    HideLaser();
    // A missing bullet or beam template is told once, now, not at the first shot.
    if (IsLaser()) {
        kit::TemplateField(this, "beamStartObject", beamStartObject);
        kit::TemplateField(this, "beamEndObject", beamEndObject);
    } else {
        kit::TemplateField(this, "bulletObject", bulletObject);
    }
}

// Clears up beam ends left over when the hunter goes while its laser is on, since the cleanup at
// the end of Laser is then not reached.
void BaseEnemyHunter::OnDestroy() {
    if (beamStart) Destroy(beamStart.Get());
    if (beamEnd) Destroy(beamEnd.Get());
}

void BaseEnemyHunter::StartFacing() {
    // A second facing loop would start competing rotations, so a running one is kept. StopFacing
    // empties the handle to allow a fresh start.
    if (!facing_.IsRunning()) facing_ = StartRoutine(Facing());
}

void BaseEnemyHunter::StopFacing() {
    StopRoutine(facing_);
    facing_ = {};
}

Routine BaseEnemyHunter::Facing() {
    while (true) {
        // The wait comes first so that each continue below still yields; without it the loop would
        // spin inside one frame.
        co_await Wait(0.2f);
        if (!target) target = kit::ShipTransform();
        // A laser hunter holds its angle during an attack, which lets the ship step out of the
        // beam. Bullet hunters keep turning.
        if (!CheckState() || (IsLaser() && isAttackLazer) || !target) continue;
        float angle = kit::FaceAngle(transform()->Position(), target->Position());
        // The turn lasts as long as the wait above, so one rotation finishes about when the next
        // is due.
        Tween::RotateZ(transform(), angle, 0.2f);
    }
}

void BaseEnemyHunter::SpawnBullet() {
    if (type == int(EnemyHunterType::Bullet)) {
        Vector3 at = attackPos ? attackPos->Position() : transform()->Position();
        // The bullet takes the hunter's own z rotation, so it leaves in the direction the hunter
        // is facing now, not straight at the target.
        GameObject* b = kit::SpawnField(this, "bulletObject", bulletObject, at, QuatToEuler(transform()->Rotation()).z);
        if (!b) return;
        if (auto* bc = b->GetComponent<BulletController>()) bc->Damage = Damage;
        // A BulletCustomSpeed of 0 means the bullet keeps the speed of its template.
        if (auto* m = b->GetComponent<DirectMoving>(); m && BulletCustomSpeed != 0) m->speed = BulletCustomSpeed;
    } else if (type == int(EnemyHunterType::Lazer)) {
        // The beam runs as its own routine, so SpawnBullet returns at once and a caller that must
        // wait for the end watches isAttackLazer.
        StartRoutine(Laser());
    }
}

void BaseEnemyHunter::HideLaser() {
    if (auto* l = lazer.Get()) {
        l->SetPositionCount(0);
        l->SetEnabled(false);
    }
}

Routine BaseEnemyHunter::Laser() {
    if (!kit::IsPlaying()) co_return;
    isAttackLazer = true;
    if (!laserSFX.Empty())
        if (auto* m = MusicsManager::Instance.Get()) m->PlayOneShot(laserSFX, SourceAudio::Effect);
    Vector3 origin = attackPos ? attackPos->Position() : transform()->Position();
    beamStart = kit::SpawnField(this, "beamStartObject", beamStartObject, origin, 0, transform());
    beamEnd = kit::SpawnField(this, "beamEndObject", beamEndObject, origin, 0, transform());
    // Damage by the time really spent in the beam: frame-rate independent.
    float start = Time::time, last = Time::time;
    while (Time::time - start < timeOfLazer) {
        // Origin and direction are read again on each step, so the beam follows the hunter when it
        // moves.
        origin = attackPos ? attackPos->Position() : transform()->Position();
        LaserBeam::Trace trace = LaserBeam::Cast(origin, transform()->Down());
        // The first pass has dt 0 and only draws. Later passes charge the time since the previous
        // one: at 20 damage per second, a step of 0.05 seconds deals 1. The charged time stays
        // below timeOfLazer in total.
        float dt = std::min(Time::time - last, timeOfLazer);
        last = Time::time;
        if (trace.hitsShip && isAttackLazer && dt > 0)
            if (auto* ship = kit::Ship()) {
                ship->TakeHit(Hit::Of(damagePerSecond * dt, HitSource::Beam).From(gameObject()));
                // Sums the damage sent to the ship, not the health it really lost.
                laserDealt_ += damagePerSecond * dt;
            }
        if (auto* l = lazer.Get()) {
            // Both points are world positions, so the line must not apply the hunter's own
            // transform to them.
            l->useWorldSpace = true;
            l->SetPositions({origin, trace.end});
            l->SetEnabled(true);
        }
        Quaternion rot = transform()->Rotation();
        if (beamStart) { beamStart->transform()->SetPosition(origin); beamStart->transform()->SetRotation(rot); }
        if (beamEnd) { beamEnd->transform()->SetPosition(trace.end); beamEnd->transform()->SetRotation(rot); }
        co_await Wait(LaserBeam::STEP);
    }
    if (beamStart) Destroy(beamStart.Get());
    if (beamEnd) Destroy(beamEnd.Get());
    HideLaser();
    isAttackLazer = false;
}

// --- hunter ---

void EnemyHunter::Fields(FieldVisitor& v) {
    BaseEnemyHunter::Fields(v);
    v("xOffset", xOffset);
    v("yOffset", yOffset);
    v("moveDelayTime", moveDelayTime);
    v("shootingDelayTime", shootingDelayTime);
    v("rangeX", rangeX);
    v("rangeY", rangeY);
    v("numberOfBullet", numberOfBullet);
    v("bulletDelay", bulletDelay);
}

void EnemyHunter::Start() {
    BaseEnemyHunter::Start();
    StartFacing();
    StartRoutine(Shooting());
    StartRoutine(Hunting());
    // Guards choose their client by this flag, so a hunter is not picked, whatever its field held.
    IsNeedProtect = false;
}

// Tries the side given by off first and mirrors it when that would touch or cross a border. With
// the ship at 2, off 3, no spread and borders -4 and 4, the first try is 5, so the result is 2 - 3
// = -1.
float EnemyHunter::ChooseX(float shipX, float off, float spread1, float spread2, float minX, float maxX) {
    float x = shipX + off + spread1;
    if (x <= minX || x >= maxX) x = shipX - off + spread2;
    return x;
}

Routine EnemyHunter::Hunting() {
    co_await Wait(moveDelayTime);
    while (true) {
        if (CheckState())
            if (auto* ship = kit::Ship()) {
                Vector3 s = ship->ShipTransform()->Position();
                ShipBorders b = ship->Borders();
                float x = ChooseX(s.x, xOffset, Random::Range(-rangeX, rangeX), Random::Range(-rangeX, rangeX), b.minX, b.maxX);
                float y = std::clamp(s.y + yOffset + Random::Range(-rangeY, rangeY), b.minY, b.maxY);
                Tween::Move(transform(), Vector3(x, y, 0), 1.0f);
            }
        // The lower limit makes the loop pause even when moveDelayTime is zero.
        co_await Wait(std::max(moveDelayTime, 0.05f));
    }
}

Routine EnemyHunter::Shooting() {
    while (true) {
        co_await Wait(std::max(shootingDelayTime, 0.05f));
        if (!CheckState()) continue;
        for (int i = 0; i < numberOfBullet; ++i) {
            SpawnBullet();
            // The gap falls between shots, not after the last: 3 bullets with a delay of 0.2 leave
            // at 0, 0.2 and 0.4 seconds. With no delay the whole burst leaves in one frame.
            if (bulletDelay > 0 && i + 1 < numberOfBullet) co_await Wait(bulletDelay);
        }
    }
}

void RandomOffset::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("hunter", hunter);
    v("rangeY", rangeY);
}

// Uses the hunter on the same object when no field names one, then hands it a random offset: x
// between -2 and 2, y between the two ends of rangeY.
void RandomOffset::Awake() {
    if (!hunter) hunter = GetComponent<EnemyHunter>();
    if (auto* h = hunter.Get()) h->SetOffset(Random::Range(-2.0f, 2.0f), Random::Range(rangeY.x, rangeY.y));
}

// --- sniper ---

void EnemySniper::Fields(FieldVisitor& v) {
    BaseEnemyHunter::Fields(v);
    v("GunObject", GunObject);
    v("GunOldPos", GunOldPos);
    v("GunPos", GunPos);
}

void EnemySniper::Start() {
    BaseEnemyHunter::Start();
    StartFacing();
    StartRoutine(AttackCycle());
    if (gun) gun->SetActive(false);
    IsNeedProtect = true;
}

Routine EnemySniper::AttackCycle() {
    while (true) {
        if (!CheckState()) {
            co_await Wait(0.5f);
            continue;
        }
        co_await Wait(attackTime);
        // The game may have paused or ended during attackTime, so the state is tested again before
        // the aim is shown.
        if (!CheckState()) continue;
        if (GunObject && GunPos) {
            // Facing stops while the gun slides to its firing place and starts again when the
            // slide ends. The callback checks a Ref because the sniper may be gone by then.
            StopFacing();
            Ref<EnemySniper> self = this;
            Tween::LocalMove(GunObject.Get(), GunPos->LocalPosition(), 0.05f).SetEase(Ease::Linear).OnComplete([self] {
                if (self) self->StartFacing();
            });
        }
        // Raised before the warning, not at the shot, so a laser sniper already holds its angle
        // while the ship can still move away.
        isAttackLazer = true;
        if (gun) gun->SetActive(true);
        // The gun marker shows for half a second. A bullet follows at once, while a laser waits
        // another half second, so it fires a full second after the marker appeared.
        co_await Wait(0.5f);
        if (gun) gun->SetActive(false);
        if (IsLaser()) co_await Wait(0.5f);
        SpawnBullet();
        // A bullet attack is over as soon as it is fired; for a laser the flag stays up until the
        // beam routine lowers it.
        if (!IsLaser()) isAttackLazer = false;
        if (GunObject && GunOldPos) {
            StopFacing();
            Ref<EnemySniper> self = this;
            Tween::LocalMove(GunObject.Get(), GunOldPos->LocalPosition(), 0.1f).SetEase(Ease::OutBack).OnComplete([self] {
                if (self) self->StartFacing();
            });
        }
        // The laser runs on its own; the next aim waits until it is over.
        auto laserOver = WaitUntil([this] { return !isAttackLazer; });
        co_await laserOver;
    }
}

void EnemySniper::KillObject() {
    // Routines stop first, because another step of Laser would switch the line on again after
    // HideLaser. The beam ends are left to OnDestroy.
    StopAllRoutines();
    HideLaser();
    if (gun) gun->SetActive(false);
    if (GunObject) GunObject->gameObject()->SetActive(false);
    BaseEnemy::KillObject();
}

// --- guard ---

void EnemyBaoVe::Fields(FieldVisitor& v) {
    KillableObject::Fields(v);
    v("khien", khien);
    v("timeToSelectNewClient", timeToSelectNewClient);
    v("delay", delay);
    v("shotCountText", shotCountText);
}

void EnemyBaoVe::Start() {
    KillableObject::Start();
    if (auto* k = khien.Get()) k->SetIsActive(true);
    FindTarget();
    SetupObjects();
}

void EnemyBaoVe::FindTarget() {
    if (auto* gc = GameController::Instance.Get()) target = gc->FindTarget();
    if (!target) target = kit::ShipTransform();
}

// Candidates are active siblings under the same parent that ask for protection and are not dying.
// Without a parent the list stays empty, which SetupClient treats as nobody left to guard.
void EnemyBaoVe::SetupObjects() {
    objects.clear();
    Transform* parent = transform()->Parent();
    if (!parent) return;
    for (Transform* c : parent->Children()) {
        GameObject* go = c->gameObject();
        if (go == gameObject() || go->IsDestroying() || !go->ActiveInHierarchy()) continue;
        auto* e = go->GetComponent<BaseEnemy>();
        if (e && e->IsNeedProtect && !e->isDestroyed) objects.push_back(e);
    }
}

void EnemyBaoVe::ActiveObject() { StartRoutine(ActivateLater()); }

Routine EnemyBaoVe::ActivateLater() {
    if (delay > 0) co_await Wait(delay);
    // Until this is set FixedUpdate picks no client; otherwise the empty client before activation
    // would look like a lost one.
    started_ = true;
    SetupClient();
}

void EnemyBaoVe::SetupClient() {
    SetupObjects();
    if (objects.empty()) {
        // Nobody left to guard: it leaves the fight (no coins, it was not shot down).
        score = 0;
        isDestroyed = true;
        KillObject();
        return;
    }
    // The index needs integer Range to leave out its upper end; the list is known not to be empty
    // here.
    client = objects[size_t(Random::Range(0, int(objects.size())))]->gameObject();
    MoveToNewClient(timeToSelectNewClient);
}

void EnemyBaoVe::MoveToNewClient(float time) {
    GameObject* c = client.Get();
    if (!c) return;
    isProtecting = false;
    // Holds FixedUpdate back during the flight, so that its short follow moves do not cut this one
    // off.
    choosing_ = true;
    Vector3 p = c->transform()->Position();
    // Follow moves from the last client may still be running and would pull against the new one.
    // The shield is a separate object and needs the same treatment.
    Tween::KillTarget(transform());
    Tween::Move(transform(), p - Vector3(0, GUARD_OFFSET, 0), time);
    if (auto* k = khien.Get()) {
        Tween::KillTarget(k->transform());
        Tween::Move(k->transform(), p - Vector3(0, SHIELD_OFFSET, 0), time);
    }
    StartRoutine(SettleOnClient(time));
}

Routine EnemyBaoVe::SettleOnClient(float time) {
    co_await Wait(time);
    choosing_ = false;
    // The client may have gone during the flight. Protection then stays off, and the next
    // FixedUpdate picks another.
    isProtecting = client.Get() != nullptr;
}

void EnemyBaoVe::FixedUpdate() {
    CheckOutside();
    if (isDestroyed || choosing_ || !started_) return;
    GameObject* c = client.Get();
    // The client is gone (also when it died while the guard was still on its way): pick another.
    if (!c || c->IsDestroying() || IsClientDead(c)) {
        isProtecting = false;
        SetupClient();
        return;
    }
    if (!isProtecting || !c) return;
    Vector3 p = c->transform()->Position();
    // A new 0.2 second move on each physics step aims at the latest position, so guard and shield
    // trail the client smoothly instead of jumping.
    Tween::Move(transform(), p - Vector3(0, GUARD_OFFSET, 0), 0.2f);
    if (auto* k = khien.Get()) Tween::Move(k->transform(), p - Vector3(0, SHIELD_OFFSET, 0), 0.2f);
}

bool EnemyBaoVe::IsClientDead(GameObject* c) {
    auto* e = c->GetComponent<BaseEnemy>();
    // An object without a BaseEnemy counts as alive. The flag is raised before the object is
    // removed, so a killed client is noticed early.
    return e && e->isDestroyed;
}

void EnemyBaoVe::OnContact(GameObject* other) {
    if (other->Name() == "Bullet" || other->CompareTag("Bullet")) {
        ++shotCount;
        SetLabel(shotCountText.Get(), std::to_string(shotCount));
        kit::PlayEnemyHit();
    }
    KillableObject::OnContact(other);
}

void EnemyBaoVe::KillObject() {
    KillableObject::KillObject();
    // The shield would otherwise stay behind, since it does not remove itself when it leaves the
    // view.
    if (auto* k = khien.Get()) Destroy(k->gameObject());
}

// --- shield ---

void EnemyBaoVeKhien::Fields(FieldVisitor& v) {
    KillableObject::Fields(v);
    v("TimeToResetKhien", TimeToResetKhien);
    v("shotCountText", shotCountText);
}

void EnemyBaoVeKhien::Start() {
    KillableObject::Start();
    isKillOnInvisible = false;  // removed with its guard
    SetIsActive(true);
}

// Switches only the collider and the sprite. The game object stays active, because the routine
// that brings the shield back runs on it. Switching off always starts that reset.
void EnemyBaoVeKhien::SetIsActive(bool value) {
    active_ = value;
    // The guard's Start also calls this, possibly before the shield's own Start, hence the lookup
    // when enemyCollider is not set.
    SetShown(enemyCollider ? enemyCollider.Get() : GetComponent<Collider2D>(), value);
    SetShown(spriteRenderer.Get(), value);
    if (!value) ResetKhien();
}

void EnemyBaoVeKhien::ResetKhien() {
    // Health is refilled at the moment of breaking, not on return, so the shield is ready when
    // ResetLater switches it on.
    SetHealth(MaxHealth);
    isDestroyed = false;
    shotCount = 0;
    SetLabel(shotCountText.Get(), "");
    StartRoutine(ResetLater());
}

Routine EnemyBaoVeKhien::ResetLater() {
    co_await Wait(TimeToResetKhien);
    SetIsActive(true);
}

void EnemyBaoVeKhien::OnContact(GameObject* other) {
    if (!active_) return;
    if (other->Name() == "Bullet" || other->CompareTag("Bullet")) {
        ++shotCount;
        SetLabel(shotCountText.Get(), std::to_string(shotCount));
        kit::PlayEnemyHit();
    }
    KillableObject::OnContact(other);
}

void EnemyBaoVeKhien::TakeHit(const Hit& hit) {
    // Hits during the reset are ignored, otherwise they would wear down the refilled health and
    // could start a second reset.
    if (!active_) return;
    SetHealth(Health() - hit.amount);
    // Damage beyond the remaining health is lost: with 10 left, a hit of 30 breaks the shield and
    // the reset puts it back to MaxHealth, with nothing carried over.
    if (Health() <= 0) SetIsActive(false);  // broken, never destroyed by damage
    else ShowHitEffect(hit.at.value_or(transform()->Position()));
    DisplayDamagePopup(hit.amount);
}

}  // namespace sw
