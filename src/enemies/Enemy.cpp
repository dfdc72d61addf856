/*
 * Runs a wave enemy from arrival to death. ActiveObject plays the entry path, and its end marks
 * the move complete; until then CheckState is false and no shot leaves. A bullet met in OnContact
 * becomes a Hit for TakeHit, which lowers the health and calls KillObject once none is left. Enemy
 * adds a sideways sway and timed shots, both waiting for the same move-complete state.
 */
#include "enemies/Enemy.h"

#include "audio/MusicsManager.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Movers.h"
#include "core/Spawning.h"
#include "combat/DamageRule.h"
#include "combat/ShotCount.h"
#include "projectiles/Contacts.h"
#include "projectiles/Effects.h"
#include "projectiles/BulletController.h"

namespace sw {

SW_REGISTER_COMPONENT(BaseEnemy);
SW_REGISTER_COMPONENT(Enemy);
SW_REGISTER_COMPONENT(EnemyCrown);

void BaseEnemy::Fields(FieldVisitor& v) {
    KillableObject::Fields(v);
    v("FireSpeed", FireSpeed);
    v("IsNeedProtect", IsNeedProtect);
    v("percentToSpawnDiamond", percentToSpawnDiamond);
    v("percentToSpawnRepair", percentToSpawnRepair);
    v("Damage", Damage);
    v("sprite", sprite);
    v("shotCountText", shotCountText);
    v("explosionSFX", explosionSFX);
    v("hitColor", hitColor);
    v("path", pathName);
}

void BaseEnemy::Start() {
    KillableObject::Start();
    if (!enemyCollider) enemyCollider = sprite ? FindCollider(sprite->gameObject()) : FindCollider(gameObject());
}

void BaseEnemy::ActiveObject() {
    // The path can outlast the enemy, so the callback checks a Ref first. When PlayPath returns
    // false the move counts as complete at once; otherwise CheckState would stay false and hold
    // back the shots.
    if (!PlayPath(gameObject(), pathName, [ref = Ref<BaseEnemy>(this)] {
            if (ref) ref->OnDoPathComplete();
        }))
        SetIsMoveComplete(true);
}

bool BaseEnemy::CheckState() const {
    auto* gc = GameController::Instance.Get();
    return gc && gc->State == GameState::PLAYING && IsMoveComplete();
}

void BaseEnemy::ShowShotCount() { sw::ShowShotCount(shotCountText.Get(), shotCount); }

void BaseEnemy::OnContact(GameObject* other) {
    if (isDestroyed) return;
    if (other->CompareTag("Player")) {
        ++shotCount;
        ShowShotCount();
        HandlePlayerContact(other);
        return;
    }
    if (!other->CompareTag("Bullet")) return;
    auto* b = other->GetComponent<BulletController>();
    if (!b) return;
    Hit hit = TakeBullet(b);
    Recoil(hit.critical);
    PlayHitSFX(false);
    TakeHit(hit);
}

void BaseEnemy::Recoil(bool critical) {
    if (!sprite) return;
    RecoilSprite(sprite.Get());
    if (critical && shotCountText) {
        shotCountText->color = Color(1, 0, 0, 1);
        PunchScale(shotCountText->transform(), 1.5f, 0.2f);
    }
}

void BaseEnemy::TakeHit(const Hit& hit) {
    if (isDestroyed) return;
    auto* ship = GameLinks::ship.Get();
    // FinishingBlow can change the amount, so health and popup both use its result, not
    // hit.amount.
    float damage = FinishingBlow(hit.amount, Health(), MaxHealth, ship && ship->KetLieuActive());
    SetHealth(Health() - damage);
    ShowDamageTaken(shotCountText.Get(), Health(), MaxHealth);
    DisplayDamagePopup(damage);
    if (Health() <= 0) {
        // Set before KillObject, so that a further bullet is turned away by the checks at the top
        // of OnContact and TakeHit.
        isDestroyed = true;
        KillObject();
    } else {
        ShowHitEffect(hit.at.value_or(transform()->Position()));
    }
}

void BaseEnemy::KillObject() {
    Score();
    auto* ev = GameEvents::Instance.Get();
    if (!explosionSFX.Empty()) {
        if (auto* m = MusicsManager::Instance.Get()) m->PlayOneShot(explosionSFX, SourceAudio::EnemyExplosion);
    } else if (ev) {
        ev->PlayAudioWhenTargetExplosion();
    }
    if (ev) ev->SpawnDiamondAndRepair(transform()->Position(), percentToSpawnDiamond, percentToSpawnRepair);
    SpawnDestroyVfx();
    Destroy(gameObject());
}

// --- Enemy ---

void Enemy::Fields(FieldVisitor& v) {
    BaseEnemy::Fields(v);
    v("bulletObject", bulletObject);
    v("minTime", minTime);
    v("maxTime", maxTime);
    v("moveDirection", moveDirection);
    v("maxCount", maxCount);
    v("speed", speed);
    v("baseSpeed", baseSpeed);
    v("minSpeedRatio", minSpeedRatio);
    v("maxSpeedRatio", maxSpeedRatio);
}

void Enemy::Start() {
    BaseEnemy::Start();
    IsNeedProtect = true;
    // Starting halfway halves the first leg, which keeps the sway roughly centred on the arrival
    // point: with maxCount 200 the first turn comes after 100 updates, later ones every 200.
    count = maxCount / 2;
}

// Only a call made while the move was not complete sets the timer, so repeating it later does not
// delay the next shot.
void Enemy::SetIsMoveComplete(bool value) {
    bool was = isMoveComplete;
    BaseEnemy::SetIsMoveComplete(value);
    if (!was) nextBulletFire = Time::time + Random::Range(minTime, maxTime);
}

void Enemy::Update() {
    if (!IsMoveComplete()) {
        nextBulletFire = Time::time + float(Random::Range(0, 5));
        return;
    }
    if (Time::time > nextBulletFire) {
        MakeAShot();
        nextBulletFire = Time::time + Random::Range(minTime, maxTime);
    }
    transform()->Translate(Vector3(float(moveDirection) * speed * Time::deltaTime, 0, 0));
    // Legs are counted in updates, not seconds. The test avoids a modulo by zero; with maxCount at
    // 0 the direction flips on every update.
    count = maxCount > 0 ? (count + 1) % maxCount : 0;
    if (count == 0) moveDirection = -moveDirection;
}

void Enemy::MakeAShot() {
    if (!CheckState() || bulletObject.Empty()) return;
    GameObject* b = SpawnTemplate(bulletObject, transform()->Position());
    if (!b) return;
    // A Damage of zero or less leaves the bullet its own value.
    if (auto* bc = b->GetComponent<BulletController>(); bc && Damage > 0) bc->Damage = Damage;
    if (auto* mover = b->GetComponent<DirectMoving>()) {
        // A negative baseSpeed reverses the order of the two limits, hence the min and max: -1
        // with ratios 0.5 and 1.2 gives a speed between -1.2 and -0.5.
        float a = baseSpeed * minSpeedRatio, c = baseSpeed * maxSpeedRatio;
        mover->speed = Random::Range(std::min(a, c), std::max(a, c));
    }
}

}  // namespace sw
