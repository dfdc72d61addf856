/*
 * Fires bullets from up to two points in an endless routine that begins at game start and stops
 * when the next button is clicked. FireCycle runs only while the ship's guns exist and are
 * enabled, and each bullet takes its damage from the Player when fired.
 */
#include "player/SpawnSupperXuyenPhaBullet.h"

#include "core/GameEvents.h"
#include "core/Spawning.h"
#include "platform/ui/Graphic.h"
#include "player/Player.h"
#include "player/PlayerShooting.h"
#include "projectiles/BulletController.h"
#include "projectiles/Effects.h"

namespace sw {

SW_REGISTER_COMPONENT(SpawnSupperXuyenPhaBullet);

void SpawnSupperXuyenPhaBullet::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("timeToFire", timeToFire);
    v("leftPos", leftPos);
    v("rightPos", rightPos);
    v("damageMultiplier", damageMultiplier);
    v("barHoiChieu", barHoiChieu);
}

void SpawnSupperXuyenPhaBullet::Start() {
    if (!player) player = GetComponent<Player>();
    if (!shooting) shooting = GetComponent<PlayerShooting>();
    auto* ev = GameEvents::Instance.Get();
    if (!ev) return;
    Ref<SpawnSupperXuyenPhaBullet> self = this;
    ev->OnGameStart.Add([self] {
        // Only a ship that is active at game start begins the cycle, so the deactivated ships in
        // the scene stay silent.
        if (self && self->gameObject()->ActiveInHierarchy()) self->StartRoutine(self->FireCycle());
    }, this);
    ev->OnNextButtonClicked.Add([self] { if (self) self->StopAllRoutines(); }, this);
}

Routine SpawnSupperXuyenPhaBullet::FireCycle() {
    for (;;) {
        if (!shooting || !shooting->enabled()) {
            // This wait also hands control back; without it the loop would spin forever while the
            // guns are off.
            co_await Wait(0.5f);
            continue;
        }
        if (leftPos) MakeFire(leftPos->Position());
        if (rightPos) MakeFire(rightPos->Position());
        // The bar fills over the same time as the wait below, so it is full when the next shots
        // leave.
        if (barHoiChieu) TweenFill(barHoiChieu.Get(), 0, 1, timeToFire);
        co_await Wait(timeToFire);
    }
}

void SpawnSupperXuyenPhaBullet::MakeFire(Vector3 position) {
    GameObject* b = PooledSuperBullet();
    if (!b) return;
    b->transform()->SetPosition(position);
    b->transform()->SetRotation(Quaternion(1, 0, 0, 0));
    b->SetActive(true);
    // With the default multiplier of 3, a ship with Damage 10 fires bullets of 30.
    if (auto* bc = b->GetComponent<BulletController>(); bc && player) bc->Damage = damageMultiplier * player->Damage;
}

}  // namespace sw
