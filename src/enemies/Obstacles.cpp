/*
 * Drives the obstacles of the field, the zones and spawners that send in more, and the movers that
 * hop an object about. Blocks, fences and walls hook their drift in Start and get moving through
 * ActiveObject, which waits out the delay first; the blocks of a fence leave that to the fence.
 * Meteorites start drifting in ActiveObject itself, which may run before Start, since zones and
 * splitting meteorites launch them right after spawning. Contacts are sorted by tag and turned
 * into a Hit for TakeHit, while KillObject deals with drops and effects. Speeds are negative for
 * downward drift.
 */
#include "enemies/Obstacles.h"

#include <algorithm>
#include <cmath>

#include "audio/MusicsManager.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Movers.h"
#include "enemies/Bombs.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics2D.h"
#include "platform/Renderers.h"
#include "platform/Tween.h"
#include "projectiles/BulletController.h"

namespace sw {

SW_REGISTER_COMPONENT(BaseBlock);
SW_REGISTER_COMPONENT(FenceBlock);
SW_REGISTER_COMPONENT(Fence);
SW_REGISTER_COMPONENT(UndestroyableBlock);
SW_REGISTER_COMPONENT(Wall);
SW_REGISTER_COMPONENT(Meteorite);
SW_REGISTER_COMPONENT(SpecialMeteorite);
SW_REGISTER_COMPONENT(MeteoriteZone);
SW_REGISTER_COMPONENT(SpawnEneny);
SW_REGISTER_COMPONENT(EnemySpecialSpawn);
SW_REGISTER_COMPONENT(BaseMove);
SW_REGISTER_COMPONENT(RandomMove);
SW_REGISTER_COMPONENT(CircleMove);

namespace {
// An empty clip or a scene without a MusicsManager just stays silent.
void PlayOnce(const AudioClipRef& clip) {
    if (clip.Empty()) return;
    if (auto* m = MusicsManager::Instance.Get()) m->PlayOneShot(clip, SourceAudio::Effect);
}
// Without a GameController a collision counts as 0 damage.
float CollisionDamage(bool ship) {
    auto* gc = GameController::Instance.Get();
    return gc ? gc->GetCollisionDamage(ship) : 0;
}
}  // namespace

// --- block ---

void BaseBlock::Fields(FieldVisitor& v) {
    KillableObject::Fields(v);
    v("speed", speed);
    v("delay", delay);
    v("mangVetNut", mangVetNut);
    v("percentToSpawnDiamond", percentToSpawnDiamond);
    v("percentToSpawnRepair", percentToSpawnRepair);
}

// The crack objects are hidden here, so an undamaged block shows none until UpdateCracks picks
// one.
void BaseBlock::Start() {
    KillableObject::Start();
    soVetNut = int(mangVetNut.size());
    for (auto& c : mangVetNut)
        if (c) c->SetActive(false);
    drift.speed = speed;
    drift.Hook(this);
}

void BaseBlock::ActiveObject() { StartRoutine(StartLater()); }

// isActive stays false during the delay; the speed is copied into the drift again so that a change
// made since Start still counts.
Routine BaseBlock::StartLater() {
    if (delay > 0) co_await Wait(delay);
    isActive = true;
    drift.speed = speed;
    drift.Start(this);
}

// With 3 cracks and 100 max health, 60 left gives 0.4 × 4 = 1.6, so level 1; 25 left gives level
// 3. An empty block would give 4, one more than there are cracks, so callers must clamp. A max
// health of 0 or less gives 0 rather than a division by zero.
int BaseBlock::CrackLevel(float maxHealth, float health, int cracks) {
    if (maxHealth <= 0) return 0;
    return int((maxHealth - health) / maxHealth * float(cracks + 1));
}

// Only one crack object shows at a time: the old one is hidden before the new one appears. A dead
// block is left alone, since KillObject hides its crack.
void BaseBlock::UpdateCracks() {
    if (Health() <= 0 || soVetNut <= 0) return;
    int level = CrackLevel(MaxHealth, Health(), soVetNut);
    // Level 0 also returns here, so a crack already shown is not taken away if health climbs back
    // to nearly full.
    if (level <= 0 || level == index) return;
    if (index > 0 && vetNut) vetNut->SetActive(false);
    index = level;
    // Levels count from 1 and the list from 0. The clamp matters when a sliver of health rounds up
    // to a full loss, which gives level soVetNut + 1.
    vetNut = mangVetNut[size_t(std::min(soVetNut, level) - 1)];
    if (vetNut) vetNut->SetActive(true);
}

// Bullets, the ship and TNT each bring their own damage; other tags only reach the crack update,
// which then changes nothing unless health has moved.
void BaseBlock::OnContact(GameObject* other) {
    if (isDestroyed) return;
    if (other->CompareTag("Bullet")) {
        auto* b = other->GetComponent<BulletController>();
        if (!b) return;
        isCritical = b->IsCritical();
        // The hit is built before the bullet is removed, because the damage comes from the
        // bullet's own data.
        Hit hit = BulletHit(b);
        // Only the all-piercing kind passes a block; the one-shot pierce stops here.
        if (!hit.piercingAll && b->gameObject()->ActiveSelf()) b->Remove();
        kit::PlayEnemyHit();
        TakeHit(hit);
    } else if (other->CompareTag("Player")) {
        // Ramming hurts both sides: the block takes the GetCollisionDamage(false) amount and the
        // ship the GetCollisionDamage(true) amount.
        TakeHit(Hit::Of(CollisionDamage(false)).At(transform()->Position()).From(other));
        if (auto* ship = kit::Ship()) ship->TakeHit(Hit::Of(CollisionDamage(true)).From(gameObject()));
    } else if (other->CompareTag("TNT")) {
        // A TNT object without an attackContour does no damage to the block.
        if (auto* bomb = other->GetComponent<BaseBoom>(); bomb && bomb->attackContour)
            TakeHit(Hit::Of(bomb->attackContour->Damage, HitSource::Blast).From(other));
    }
    UpdateCracks();
}

// The collider goes off first so that nothing more touches the dying block, and the drops are
// spawned while its position is still at hand.
void BaseBlock::KillObject() {
    if (auto* c = GetComponent<Collider2D>()) c->SetEnabled(false);
    if (vetNut) vetNut->SetActive(false);
    if (auto* ev = GameEvents::Instance.Get())
        ev->SpawnDiamondAndRepair(transform()->Position(), percentToSpawnDiamond, percentToSpawnRepair);
    KillableObject::KillObject();
}

// --- fence ---

void FenceBlock::Fields(FieldVisitor& v) {
    BaseBlock::Fields(v);
    v("fence", fence);
    v("brokenParticle", brokenParticle);
    v("brokenSFX", brokenSFX);
    v("isPlayParticle", isPlayParticle);
}

// Both values are set after the base Start so that they have the last word: the block is worth no
// score, and its current health becomes the full mark from which OnHealthDecrease measures half.
void FenceBlock::Start() {
    BaseBlock::Start();
    score = 0;
    MaxHealth = Health();
}

// The block breaks at half health or below: with a maximum of 100, 51 does nothing and 50 breaks
// it. With a fence the call goes through SetBrokenState, which breaks both blocks and cuts the
// laser; a block without one breaks alone.
void FenceBlock::OnHealthDecrease() {
    if (isBroken || MaxHealth <= 0 || Health() > MaxHealth / 2) return;
    if (auto* f = fence.Get()) f->SetBrokenState();
    else Break(true);
}

// Breaking changes the look, not the health: the block stays in place and can still be shot. The
// flag lets the sprite change and effects happen once, and sprites needs a second entry for the
// broken look.
void FenceBlock::Break(bool playEffects) {
    if (isBroken) return;
    isBroken = true;
    if (sprites.size() > 1)
        if (auto* r = spriteRenderer.Get()) r->sprite = sprites[1];
    if (!playEffects) return;
    if (isPlayParticle)
        if (auto* p = brokenParticle.Get()) p->Play();
    PlayOnce(brokenSFX);
}

void Fence::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("lazerLine", lazerLine);
    v("blockLeft", blockLeft);
    v("blockRight", blockRight);
    v("damage", damage);
    v("slowPercents", slowPercents);
    v("slowDuration", slowDuration);
    v("speed", speed);
    v("delay", delay);
}

void Fence::Start() {
    drift.speed = speed;
    drift.Hook(this);
    if (!blockLeft || !blockRight) {
        // A fence needs its two blocks; without them it stays dark and only drifts.
        kit::FieldError(this, !blockLeft ? "blockLeft" : "blockRight", "the fence has no block on this side; its laser is off");
        valid_ = false;
        if (lazerLine) lazerLine->SetActive(false);
        return;
    }
    // The back links let either block bring down the whole fence when it loses half its health.
    if (auto* l = blockLeft.Get()) l->fence = this;
    if (auto* r = blockRight.Get()) r->fence = this;
    DrawLine();
    StartRoutine(LaserRoutine());
}

// The null tests come before the IsDestroying calls, which need both blocks. A hidden laser line
// counts as broken too.
bool Fence::IsBroken() const {
    return broken_ || !lazerLine || !lazerLine->ActiveSelf() || !blockLeft || !blockRight || blockLeft->IsDestroying() ||
           blockRight->IsDestroying();
}

// The ends are given as world positions, so the line has to use world space or it would be shifted
// by its own transform.
void Fence::DrawLine() {
    if (!lazerLine || !blockLeft || !blockRight) return;
    if (auto* l = lazerLine->GetComponent<LineRenderer>()) {
        l->useWorldSpace = true;
        l->SetPositions({blockLeft->transform()->Position(), blockRight->transform()->Position()});
    }
}

// Passes run every 0.05 s, about 20 a second, and each one redraws the line because the blocks may
// have moved. A pass with the ship in the beam sends the full damage value again, so damage is per
// pass and not per second; the slowdown is renewed as well.
Routine Fence::LaserRoutine() {
    while (!IsBroken()) {
        DrawLine();
        Vector3 a = blockLeft->transform()->Position(), b = blockRight->transform()->Position();
        float length = std::fabs(b.x - a.x);
        // The tiny x offset keeps normalize from dividing by zero when both blocks stand on the
        // same spot.
        Vector2 dir = glm::normalize(Vector2(b.x - a.x, b.y - a.y) + Vector2(1e-6f, 0));
        for (const auto& hit : Physics2D::RaycastAll(Vector2(a.x, a.y), dir, length)) {
            if (!hit.collider->gameObject()->CompareTag("Player")) continue;
            if (auto* ship = kit::Ship()) {
                ship->TakeHit(Hit::Of(damage, HitSource::Beam).From(gameObject()));
                ship->SlowDown(slowPercents, slowDuration);
            }
        }
        co_await Wait(0.05f);
    }
    // The loop also ends when a block is being destroyed or the line was hidden from elsewhere.
    // The fence is not marked broken in those cases, so the remaining parts are broken here.
    if (!broken_) SetBrokenState();
}

// Reached from a damaged block as well as from LaserRoutine; the flag, set before anything else,
// makes the second call do nothing.
void Fence::SetBrokenState() {
    if (broken_) return;
    broken_ = true;
    if (lazerLine) lazerLine->SetActive(false);
    if (auto* l = blockLeft.Get()) l->Break(true);
    if (auto* r = blockRight.Get()) r->Break(true);
}

void Fence::ActiveObject() { StartRoutine(StartLater()); }

Routine Fence::StartLater() {
    if (delay > 0) co_await Wait(delay);
    isActive = true;
    drift.speed = speed;
    drift.Start(this);
}

// Only an active fence is removed, so one that waits outside the play area for its delay survives.
void Fence::FixedUpdate() {
    if (isActive && kit::IsOutsidePlayArea(transform()->Position())) Destroy(gameObject());
}

// --- indestructible block ---

void UndestroyableBlock::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("collisionDamage", collisionDamage);
    v("speed", speed);
    v("delay", delay);
    v("hitSFX", hitSFX);
}

void UndestroyableBlock::Start() {
    drift.speed = speed;
    drift.Hook(this);
}

void UndestroyableBlock::ActiveObject() { StartRoutine(StartLater()); }

Routine UndestroyableBlock::StartLater() {
    if (delay > 0) co_await Wait(delay);
    isActive = true;
    drift.speed = speed;
    drift.Start(this);
}

// Unlike the fence, this check does not wait for isActive, so the block must already be placed
// inside the play area.
void UndestroyableBlock::FixedUpdate() {
    if (kit::IsOutsidePlayArea(transform()->Position())) Destroy(gameObject());
}

// Bullets cost the block nothing: they leave a spark and a sound, and are removed unless they
// pierce everything. The spark is placed before Remove, while the bullet's position can still be
// read.
void UndestroyableBlock::OnTriggerEnter2D(Collider2D* c) {
    GameObject* other = c ? c->gameObject() : nullptr;
    if (!other) return;
    if (other->CompareTag("Bullet")) {
        auto* b = other->GetComponent<BulletController>();
        kit::HitFxAt(other->transform()->Position() + Vector3(0, 0.15f, 0));
        PlayOnce(hitSFX);
        if (b && !b->IsXuyenPhaAll) b->Remove();
    } else if (other->CompareTag("Player")) {
        if (auto* ship = kit::Ship()) ship->TakeHit(Hit::Of(collisionDamage).From(gameObject()));
    }
}

// --- wall ---

void Wall::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("speed", speed);
    v("delay", delay);
}

// The enemies are gathered once, so one attached to the wall later is not woken by it.
void Wall::Start() {
    enemiesOnWall.clear();
    for (auto* e : gameObject()->GetComponentsInChildren<BaseEnemy>()) enemiesOnWall.emplace_back(e);
    drift.speed = speed;
    drift.Hook(this);
}

void Wall::ActiveObject() { StartRoutine(StartLater()); }

Routine Wall::StartLater() {
    if (delay > 0) co_await Wait(delay);
    isActive = true;
    drift.speed = speed;
    drift.Start(this);
}

void Wall::FixedUpdate() {
    Vector3 p = transform()->Position();
    if (kit::IsOutsidePlayArea(p)) {
        Destroy(gameObject());
        return;
    }
    if (isActiveEnemy) return;
    auto* ship = kit::Ship();
    // The enemies sleep until the wall's own y drops below the top of the ship's border; without a
    // ship they keep waiting.
    if (!ship || p.y >= ship->Borders().maxY) return;
    isActiveEnemy = true;
    // The enemies ride the wall instead of flying a path, so they are told that their path is
    // complete. Those already gone are skipped.
    for (auto& e : enemiesOnWall)
        if (auto* enemy = e.Get()) enemy->OnDoPathComplete();
}

// --- meteorites ---

void Meteorite::Fields(FieldVisitor& v) {
    KillableObject::Fields(v);
    v("bulletTags", bulletTags);
    v("collisionDamageRatio", collisionDamageRatio);
    v("movingController", movingController);
    v("body", body);
    v("particle", particle);
    v("percentToSpawnDiamond", percentToSpawnDiamond);
    v("percentToSpawnRepair", percentToSpawnRepair);
    v("meteoriteCollider", meteoriteCollider);
    v("speed", speed);
    v("spin", spin);
}

// activated_ remembers an ActiveObject call made before Start. In that case the drift starts again
// here; otherwise it is held at 0 until activation.
void Meteorite::Start() {
    KillableObject::Start();
    isKillOnInvisible = true;
    if (!movingController) movingController = GetComponent<DirectMoving>();
    drift_.moving = movingController;
    drift_.speed = speed;
    drift_.Hook(this);
    isActive = activated_;
    if (activated_) drift_.Start(this);
    else drift_.Set(0);
}

// Sets up the controller and drift by itself because Start may not have run yet. The speed field
// must hold its final value before this call.
void Meteorite::ActiveObject() {
    activated_ = true;
    isActive = true;
    if (!movingController) movingController = GetComponent<DirectMoving>();
    drift_.moving = movingController;
    drift_.speed = speed;
    drift_.Start(this);
}

float Meteorite::Speed() const { return movingController ? movingController->speed : speed; }

// Only the body turns, so the meteorite's own rotation stays as it was set; at 40 degrees per
// second a full turn takes 9 s.
void Meteorite::Update() {
    if (body && isActive && !isDestroyed) body->transform()->Rotate(Vector3(0, 0, spin * Time::deltaTime));
}

// A ram costs the ship the contact damage times collisionDamageRatio, cut to a whole number: 11 ×
// 2.5 = 27.5 becomes 27.
void Meteorite::OnContact(GameObject* other) {
    if (isDestroyed) return;
    if (kit::HasTag(other, bulletTags)) {
        auto* b = other->GetComponent<BulletController>();
        if (!b) return;
        Hit hit = BulletHit(b);
        if (!hit.piercingAll && b->gameObject()->ActiveSelf()) b->Remove();
        PlayHitSFX(false);
        TakeHit(hit);
    } else if (other->CompareTag("Player")) {
        // Rammed: the meteorite breaks and the ship takes the ratio of the contact damage.
        if (auto* ship = kit::Ship())
            ship->TakeHit(Hit::Of(float(int(CollisionDamage(true) * collisionDamageRatio))).From(gameObject()));
        // One point more than the remaining health, so that a single ram is enough to break it.
        TakeHit(Hit::Of(Health() + 1).From(other));
    } else if (other->CompareTag("TNT")) {
        if (auto* bomb = other->GetComponent<TNT>()) TakeHit(Hit::Of(bomb->TNTDamage(), HitSource::Blast).From(other));
    }
    // The score is cleared once it has been added to the coins, so this step cannot pay it twice.
    if (Health() <= 0 && score > 0) {
        if (auto* gc = GameController::Instance.Get()) gc->SetCoinCount(gc->CoinCount() + score);
        score = 0;
    }
}

// Does the whole ending itself instead of calling the KillableObject version. The collider and
// sprites go at once, but the object stays until its particles are done: the last one may appear
// at the end of duration and live startLifetime longer, so 1 s and 0.5 s keep it for 1.5 s.
// Without particles it stays 0.5 s.
void Meteorite::KillObject() {
    if (auto* c = GetComponent<Collider2D>()) c->SetEnabled(false);
    HideSprite();
    if (body) body->SetActive(false);
    float life = 0.5f;
    if (auto* p = particle.Get()) {
        p->Play();
        life = p->startLifetime + p->duration;
    }
    Score();
    auto* ev = GameEvents::Instance.Get();
    if (ev) {
        ev->PlayAudioWhenTargetExplosion();
        ev->SpawnDiamondAndRepair(transform()->Position(), percentToSpawnDiamond, percentToSpawnRepair);
    }
    SpawnDestroyVfx();
    drift_.Set(0);
    Destroy(gameObject(), life);
}

void SpecialMeteorite::Fields(FieldVisitor& v) {
    Meteorite::Fields(v);
    v("meteoritePiece", meteoritePiece);
    v("pieceCount", pieceCount);
    v("deltaAngle", deltaAngle);
}

void SpecialMeteorite::Start() {
    Meteorite::Start();
    kit::TemplateField(this, "meteoritePiece", meteoritePiece);
}

void SpecialMeteorite::KillObject() {
    // Read before the base KillObject, which sets the drift to 0. Pieces fly twice as fast as the
    // whole: -1.5 becomes -3.
    float pieceSpeed = 2 * (activated_ ? Speed() : speed);
    // A meteorite standing still when it breaks would leave motionless pieces, so its configured
    // speed is used instead.
    if (pieceSpeed == 0) pieceSpeed = 2 * speed;
    Meteorite::KillObject();
    if (pieceCount <= 0) return;
    // Each piece gets an equal share of the whole meteorite's health.
    float share = MaxHealth / float(pieceCount);
    float z = transform()->EulerAngles().z;
    Transform* parent = transform()->Parent();
    for (int i = 0; i < pieceCount; ++i) {
        // Each piece is turned at random around the parent's heading: with z at 10 and deltaAngle
        // 90 it lands between -80 and 100. It goes under the meteorite's parent, so it outlives
        // the meteorite.
        GameObject* piece = kit::SpawnField(this, "meteoritePiece", meteoritePiece, transform()->Position(),
                                            z + Random::Range(-deltaAngle, deltaAngle), parent);
        if (!piece) return;
        if (auto* m = piece->GetComponent<Meteorite>()) {
            // A maximum of 90 split in 3 gives 30 each. The speed has to be set before
            // ActiveObject, which copies it into the drift.
            m->health = share;
            m->speed = pieceSpeed;
            m->ActiveObject();
        }
    }
}

void MeteoriteZone::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("zone", zone);
    v("meteorites", meteorites);
    v("count", count);
    v("interval", interval);
    v("delay", delay);
    v("speedRange", speedRange);
    v("heightRange", heightRange);
    v("spread", spread);
}

void MeteoriteZone::Entry(MeteoriteZoneID id, float r1, float r2, Vector2 heightRange, float spreadDeg, Vector3& p,
                          float& z) {
    constexpr float SIDE_X = 3.3f, TOP_Y = 6.2f;
    // Maps r2 from 0..1 to -spreadDeg..spreadDeg: with 25 degrees, 0 gives -25, 0.5 gives 0 and 1
    // gives 25.
    float aim = (r2 * 2 - 1) * spreadDeg;
    switch (id) {
        case MeteoriteZoneID::LEFT:
            // With a height range of 1 to 5, an r1 of 0.25 enters at y = 2.
            p = Vector3(-SIDE_X, heightRange.x + r1 * (heightRange.y - heightRange.x), 0);
            z = 60 + aim;  // down side towards the lower right
            break;
        case MeteoriteZoneID::RIGHT:
            p = Vector3(SIDE_X, heightRange.x + r1 * (heightRange.y - heightRange.x), 0);
            z = -60 + aim;
            break;
        default:
            // The top is also the fallback for an unknown zone number. x runs from -2.4 to 2.4 and
            // the aim is narrower than from the sides: 25 degrees of spread become 15.
            p = Vector3(-2.4f + r1 * 4.8f, TOP_Y, 0);
            z = aim * 0.6f;
            break;
    }
}

void MeteoriteZone::ActiveObject() { StartRoutine(Send()); }

Routine MeteoriteZone::Send() {
    if (delay > 0) co_await Wait(delay);
    for (auto& path : meteorites) kit::TemplateField(this, "meteorites", path);
    // Time outside of play uses up none of the count, but a failed spawn does, so a broken
    // template cannot keep the zone alive for ever.
    while (sent_ < count && !meteorites.empty()) {
        if (kit::IsPlaying()) {
            const AssetRef<Template>& path = meteorites[size_t(Random::Range(0, int(meteorites.size())))];
            Vector3 p;
            float z = 0;
            Entry(MeteoriteZoneID(zone), Random::Value(), Random::Value(), heightRange, spread, p, z);
            // The meteorites go under the zone's parent, not the zone, so they stay when the zone
            // destroys itself.
            if (GameObject* m = kit::SpawnField(this, "meteorites", path, p, z, transform()->Parent())) {
                if (auto* met = m->GetComponent<Meteorite>()) {
                    // speedRange holds positive numbers; the sign is turned here to make them
                    // drift down.
                    met->speed = -Random::Range(speedRange.x, speedRange.y);
                    met->ActiveObject();
                }
            }
            ++sent_;
        }
        // The floor of 0.1 s keeps the loop from spinning without a pause when interval is 0.
        co_await Wait(std::max(interval, 0.1f));
    }
    Destroy(gameObject());
}

// --- spawner ---

void SpawnEneny::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("enemies", enemies);
    v("maxAlive", maxAlive);
}

// Drops the entries that are gone or being destroyed from the list before counting, so their
// places are free again at once.
int SpawnEneny::Alive() {
    spawned.erase(std::remove_if(spawned.begin(), spawned.end(), [](const Ref<GameObject>& r) { return !r || r->IsDestroying(); }),
                  spawned.end());
    return int(spawned.size());
}

GameObject* SpawnEneny::Spawn(Vector3 position, Transform* parent) {
    if (enemies.empty() || Alive() >= maxAlive) return nullptr;
    const AssetRef<Template>& path = enemies[size_t(Random::Range(0, int(enemies.size())))];
    GameObject* go = kit::SpawnField(this, "enemies", path, position, 0, parent);
    if (!go) return nullptr;
    go->SetActive(true);
    spawned.emplace_back(go);
    // It joins the fight at once: started like a wave starts its members.
    for (auto& c : go->Components())
        if (auto* a = dynamic_cast<IActiveable*>(c.get())) {
            // Only the first IActiveable component found is started; the break leaves others
            // untouched.
            a->ActiveObject();
            break;
        }
    return go;
}

void EnemySpecialSpawn::Fields(FieldVisitor& v) {
    BaseEnemy::Fields(v);
    v("spawner", spawner);
    v("spawnPos", spawnPos);
    v("spawnDelayTime", spawnDelayTime);
}

void EnemySpecialSpawn::Start() {
    BaseEnemy::Start();
    if (!spawner) spawner = GetComponent<SpawnEneny>();
    StartRoutine(SpawnLoop());
}

// The wait comes first, so nothing appears right at the start, and it is at least 0.5 s. The
// spawner and the enemy are checked again afterwards because either may have gone meanwhile. A
// failed CheckState skips the turn and waits anew.
Routine EnemySpecialSpawn::SpawnLoop() {
    while (spawner) {
        co_await Wait(std::max(spawnDelayTime, 0.5f));
        if (!spawner || isDestroyed) break;
        if (!CheckState()) continue;
        // Each position asks for one copy and Spawn refuses above its cap: with 4 positions and
        // maxAlive 6, the first turn brings 4, the next 2, then none until some die.
        for (auto& at : spawnPos)
            if (at) spawner->Spawn(at->Position(), transform()->Parent());
    }
}

// --- movers ---

void BaseMove::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("isMoving", isMoving);
}

// Both calls are needed: a stopped routine leaves the current tween running, and a killed tween
// leaves the routine free to start the next hop.
void BaseMove::EndMove() {
    StopAllRoutines();
    Tween::KillTarget(transform());
}

void RandomMove::Fields(FieldVisitor& v) {
    BaseMove::Fields(v);
    v("rangeX", rangeX);
    v("rangeY", rangeY);
}

void RandomMove::MakeMove(float moveDuration, float moveDelay) { StartRoutine(Moves(moveDuration, moveDelay)); }

Routine RandomMove::Moves(float moveDuration, float moveDelay) {
    (void)moveDelay;
    // The upper bound is exclusive, so there are 3 or 4 hops. They share moveDuration, but the 0.1
    // s rest after each comes on top: 2 s in 4 hops takes about 2.4 s.
    int n = Random::Range(3, 5);
    float step = moveDuration / float(n);
    // isMoving is looked at between hops only, so clearing it lets the current one finish.
    for (int i = 0; i < n && isMoving; ++i) {
        // The target is drawn from the ranges themselves and not added to the present position, so
        // hops cannot wander out of them.
        Tween::Move(transform(), Vector3(Random::Range(-rangeX, rangeX), Random::Range(rangeY.x, rangeY.y), 0), step);
        co_await Wait(step + 0.1f);
    }
}

}  // namespace sw
