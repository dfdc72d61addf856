/*
 * Gives a target its health, its reaction to contacts and its death. A trigger contact reaches
 * OnContact, which turns the ship or a bullet into a Hit for TakeHit; by default that goes to
 * ApplyPlainHit, which lowers the health, then kills the target or shows a hit effect, and last
 * shows the number. isDestroyed marks a target already killed, and isCritical carries the bullet's
 * flag to the popup.
 */
#include "combat/KillableObject.h"

#include "audio/MusicsManager.h"
#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/GameLinks.h"
#include "core/Spawning.h"
#include "projectiles/Contacts.h"
#include "combat/DamagePopup.h"
#include "combat/DamageRule.h"
#include "projectiles/BulletController.h"

namespace sw {

SW_REGISTER_COMPONENT(KillableObject);

void KillableObject::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("isShowDamagePopup", isShowDamagePopup);
    v("health", health);
    v("score", score, 0, MAX_SCORE);
    v("destroyVFX", destroyVFX);
    v("sprites", sprites);
    v("spriteRenderer", spriteRenderer);
    v("enemyCollider", enemyCollider);
    v("damageTextTransform", damageTextTransform);
    v("canvas", canvas);
    v("isKillOnInvisible", isKillOnInvisible);
}

void KillableObject::Start() {
    // A target that starts without positive health gets a maximum of 1, so ratios against
    // MaxHealth never divide by zero.
    MaxHealth = Health() > 0 ? Health() : 1;
    isActive = false;
    if (!canvas) {
        if (auto* c = transform()->Find("Canvas")) canvas = c;
    }
}

void KillableObject::CheckOutside() {
    if (!isKillOnInvisible) return;
    auto* gc = GameController::Instance.Get();
    if (!gc) return;
    Vector3 p = transform()->Position();
    if (gc->CheckOutsideBoundary(p.x, p.y)) Destroy(gameObject());
}

void KillableObject::OnTriggerEnter2D(Collider2D* other) {
    if (auto* go = ContactObject(other)) OnContact(go);
}

void KillableObject::HandlePlayerContact(GameObject* ship) {
    auto* gc = GameController::Instance.Get();
    if (!gc) return;
    if (auto* flying = GameLinks::ship.Get()) flying->TakeHit(Hit::Of(gc->GetCollisionDamage(true)).From(gameObject()));
    TakeHit(Hit::Of(gc->GetCollisionDamage(false)).From(ship));
}

// The critical extras use the health before this hit. With MaxHealth 200, health 150, a critical
// damage of 10, an extra rate of 5 and a lost-health rate of 10, the hit is 10 + 10 + 5 = 25.
Hit KillableObject::TakeBullet(BulletController* bullet) {
    if (!bullet->Pierces()) bullet->Remove();
    isCritical = bullet->IsCritical();
    return BulletHitOn(*bullet, MaxHealth, Health());
}

void KillableObject::OnContact(GameObject* other) {
    if (isDestroyed) return;
    if (other->CompareTag("Player")) {
        HandlePlayerContact(other);
        return;
    }
    if (other->CompareTag("Bullet")) {
        if (auto* b = other->GetComponent<BulletController>()) TakeHit(TakeBullet(b));
    }
}

void KillableObject::ShowHitEffect(Vector3 position) {
    GameObject* fx = PooledHitFx();
    if (!fx) return;
    fx->transform()->SetPosition(position);
    fx->transform()->SetRotation(Quaternion(1, 0, 0, 0));
    fx->SetActive(true);
    hitFx = fx;
}

void KillableObject::TakeHit(const Hit& hit) { ApplyPlainHit(hit); }

void KillableObject::ApplyPlainHit(const Hit& hit) {
    SetHealth(Health() - hit.amount);
    if (Health() <= 0 && !isDestroyed) {
        // Set before KillObject, because the object lingers for half a second and OnContact must
        // ignore whatever touches it meanwhile.
        isDestroyed = true;
        KillObject();
    } else if (!isDestroyed) {
        ShowHitEffect(hit.at.value_or(transform()->Position()));
    }
    // Comes after the health change, since the popup adds the damage back to learn the health
    // before the hit.
    DisplayDamagePopup(hit.amount);
}

void KillableObject::DisplayDamagePopup(float damage) {
    if (!isShowDamagePopup) return;
    float before = Health() + damage;
    if (before <= 0) return;  // already dead before this hit
    GameObject* popup = PooledDamagePopup();
    if (!popup) return;
    Vector3 at = damageTextTransform ? damageTextTransform->Position() : transform()->Position();
    popup->transform()->SetPosition(at);
    popup->transform()->SetRotation(Quaternion(1, 0, 0, 0));
    popup->SetActive(true);
    // An overkill shows only what was left: a hit of 50 that leaves health at -20 gives before =
    // 30, so 30 is shown.
    float shown = Health() < 0 ? before : damage;
    if (auto* d = popup->GetComponent<DamageTextPopup>()) d->Setup(at, float(int(shown)), isCritical);
}

void KillableObject::HideSprite() {
    if (auto* r = spriteRenderer.Get()) r->SetEnabled(false);
}

void KillableObject::SpawnDestroyVfx() {
    if (!destroyVFX.Empty()) SpawnTemplate(destroyVFX, transform()->Position());
}

void KillableObject::KillObject() {
    Score();
    if (auto* ev = GameEvents::Instance.Get()) ev->PlayAudioWhenTargetExplosion();
    HideSprite();
    SpawnDestroyVfx();
    Destroy(gameObject(), 0.5f);
}

// Without a ship the gain stays at 100 percent. A score of 50 with a gain of 120 pays 60 coins,
// and the sum saturates instead of overflowing.
void KillableObject::Score(bool isSpawnCoin) {
    float gain = 100;
    if (auto* flying = GameLinks::ship.Get()) gain = flying->CoinGainPercents();
    int coins = CoinsForScore(score, gain);
    if (auto* gc = GameController::Instance.Get()) gc->SetCoinCount(SaturatingAdd(gc->CoinCount(), coins));
    if (score > 0 && isSpawnCoin)
        if (auto* ev = GameEvents::Instance.Get()) ev->SpawnCoinObject(transform()->Position(), coins);
    // Cleared last, after the payout and the coin check have read it, so a second call pays
    // nothing.
    score = 0;
}

void KillableObject::PlayHitSFX(bool isBoss) {
    auto* m = MusicsManager::Instance.Get();
    if (!m) return;
    if (isBoss) m->PlayBossHit();
    else m->PlayEnemyHit();
}

}  // namespace sw
