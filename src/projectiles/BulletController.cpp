/*
 * Gives a projectile its crit state, trails and removal. Each physics step checks the position
 * against the game controller's bullet bounds and passes a bullet that has left them to the
 * virtual Remove(), which picks between deactivating and destroying by tag.
 */
#include "projectiles/BulletController.h"

#include "core/GameController.h"
#include "projectiles/Effects.h"

namespace sw {

SW_REGISTER_COMPONENT(BulletController);

void BulletController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("Damage", Damage);
    v("ExtraDamageRate", ExtraDamageRate);
    v("LostHealthDamageRate", LostHealthDamageRate);
    v("trail", trail);
    v("critTrail", critTrail);
    v("IsXuyenPhaAll", IsXuyenPhaAll);
}

void BulletController::SetIsCritical(bool value) {
    isCritical_ = value;
    // The two trails are exclusive: the one switched off is also wiped, so a bullet changing state
    // leaves no remnant of the other look.
    SetEmitting(critTrail.Get(), value);
    SetEmitting(trail.Get(), !value);
}

void BulletController::ClearTrails() {
    ClearTrail(trail.Get());
    ClearTrail(critTrail.Get());
}

// A reused bullet would otherwise draw a streak from where it last vanished to its new position.
void BulletController::OnEnable() { ClearTrails(); }

bool BulletController::IsOutsideBulletBound() const {
    auto* gc = GameController::Instance.Get();
    // With no controller there are no bounds to test, so the bullet counts as inside and stays.
    if (!gc) return false;
    Vector3 p = transform()->Position();
    return gc->CheckBulletOutsideBound(p.x, p.y);
}

void BulletController::FixedUpdate() {
    if (IsOutsideBulletBound()) Remove();
}

void BulletController::Remove() {
    // Pooled player bullets are reused; spawned enemy bullets are not in any pool.
    if (CompareTag("Bullet") || CompareTag("EnemyBullet")) gameObject()->SetActive(false);
    else Destroy(gameObject());
}

}  // namespace sw
