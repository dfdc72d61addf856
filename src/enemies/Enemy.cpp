#include "enemies/Enemy.h"

#include "audio/MusicsManager.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Movers.h"
#include "core/Spawning.h"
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
    if (auto* loader = GameLinks::shipLoader.Get()) player.Set(loader->CurrentTarget());
    if (!enemyCollider) enemyCollider = sprite ? FindCollider(sprite->gameObject()) : FindCollider(gameObject());
}

void BaseEnemy::ActiveObject() {
    if (!PlayPath(gameObject(), pathName, [ref = Ref<BaseEnemy>(this)] {
            if (ref) ref->OnDoPathComplete();
        }))
        SetIsMoveComplete(true);
}

bool BaseEnemy::CheckState() const {
    auto* gc = GameController::Instance.Get();
    return gc && gc->State == GameState::PLAYING && IsMoveComplete();
}

void BaseEnemy::ShowShotCount() {
    if (auto* label = shotCountText.Get()) label->SetText(std::to_string(shotCount));
}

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
    bool crit = b->IsCritical();
    float damage = TakeBullet(b);
    Recoil(crit);
    PlayHitSFX(false);
    GetDamage(damage);
}

void BaseEnemy::Recoil(bool critical) {
    if (!sprite) return;
    RecoilSprite(sprite.Get());
    if (critical && shotCountText) {
        shotCountText->color = Color(1, 0, 0, 1);
        PunchScale(shotCountText->transform(), 1.5f, 0.2f);
    }
}

void BaseEnemy::GetDamage(float damage) {
    if (isDestroyed) return;
    if (player && player->KetLieuActive() && Health() / MaxHealth <= 0.3f) damage = Health();
    SetHealth(Health() - damage);
    if (auto* label = shotCountText.Get()) {
        int taken = mathf::RoundToInt(MaxHealth - std::max(Health(), 0.0f));
        label->SetText(std::to_string(taken));
        float ratio = Health() / MaxHealth;
        label->color = ratio < 0.2f ? Color(1, 0, 0, 1) : ratio < 0.55f ? Color::Yellow() : Color::White();
    }
    DisplayDamagePopup(damage);
    if (Health() <= 0) {
        isDestroyed = true;
        KillObject();
    } else {
        ShowHitEffect(transform()->Position());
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
    count = maxCount / 2;
}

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
    count = maxCount > 0 ? (count + 1) % maxCount : 0;
    if (count == 0) moveDirection = -moveDirection;
}

void Enemy::MakeAShot() {
    if (!CheckState() || bulletObject.empty()) return;
    GameObject* b = SpawnTemplate(bulletObject, transform()->Position());
    if (!b) return;
    if (auto* bc = b->GetComponent<BulletController>(); bc && Damage > 0) bc->Damage = Damage;
    if (auto* mover = b->GetComponent<DirectMoving>()) {
        float a = baseSpeed * minSpeedRatio, c = baseSpeed * maxSpeedRatio;
        mover->speed = Random::Range(std::min(a, c), std::max(a, c));
    }
}

}  // namespace sw
