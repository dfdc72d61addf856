/*
 * Fires volleys on a timer: Update calls MakeAShot, which picks the bullet list for the weapon
 * level, and CreateShot takes, places and arms a pooled bullet for each entry. Nothing fires until
 * Start has found the Player and the game is playing. Damage is worked out per bullet from the
 * Player's current stats, so a changed stat counts from the next shot.
 */
#include "player/PlayerShooting.h"

#include "core/GameController.h"
#include "core/GameEvents.h"
#include "core/Spawning.h"
#include "projectiles/Effects.h"
#include "combat/DamageRule.h"
#include "player/Player.h"
#include "projectiles/BulletController.h"

namespace sw {

SW_REGISTER_COMPONENT(PlayerShooting);

void PlayerShooting::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("FireSpeed", FireSpeed);
    v("InitFireSpeed", InitFireSpeed);
    v("bulletLevelInfos", bulletLevelInfos);
    v("guns", guns);
    v("bulletTemplate", bulletTemplate);
    v("amountToPool", amountToPool);
}

void PlayerShooting::Awake() {
    if (!Instance) Instance = this;
}

void PlayerShooting::Start() {
    if (!player) player = GetComponent<Player>();
    auto muzzle = [](const Ref<GameObject>& gun) -> ParticleSystem* {
        return gun ? FindParticle(gun.Get()) : nullptr;
    };
    // Found here because Fields does not load the muzzle particles; a gun that is unset leaves its
    // effect null, which PlayGunVFX skips.
    guns.leftGunVFX = muzzle(guns.leftGun);
    guns.centralGunVFX = muzzle(guns.centralGun);
    guns.rightGunVFX = muzzle(guns.rightGun);
    rng_ = Random::Fork();
}

void PlayerShooting::Update() {
    if (Time::time > nextBulletFire) {
        MakeAShot();
        // The timer restarts even if MakeAShot declined to fire. A FireSpeed of 4 gives 0.25 s
        // between volleys; the floor avoids dividing by zero.
        nextBulletFire = Time::time + 1.0f / std::max(FireSpeed, 0.001f);
    }
}

void PlayerShooting::MakeAShot() {
    auto* gc = GameController::Instance.Get();
    if (!player || !gc || !gc->IsPlaying()) return;
    if (bulletLevelInfos.empty()) return;
    // A level past the last list uses the last one: with five lists, level 7 fires list 4.
    int level = std::clamp(player->WeaponLevel, 0, int(bulletLevelInfos.size()) - 1);
    for (auto& info : bulletLevelInfos[size_t(level)].bullets) {
        Vector3 at = info.gunObj ? info.gunObj->transform()->Position() : transform()->Position();
        at.x += info.xOffset;
        CreateShot(at, info.rot);
        PlayGunVFX(info.gun);
    }
}

GameObject* PlayerShooting::CreateShot(Vector3 position, Vector3 rotation) {
    GameObject* b = TakeBullet();
    if (!b) return nullptr;
    b->transform()->SetPosition(position);
    b->transform()->SetEulerAngles(rotation);
    b->SetActive(true);
    auto* bc = b->GetComponent<BulletController>();
    if (!bc || !player) return b;
    // Each bullet gets its own roll, so one volley can mix critical and normal hits. The results
    // are written after activation and so replace anything set by it.
    ShotDamage s = MakeShotDamage(player->Damage, player->PlayerCriticalRate, player->PlayerCriticalPercents,
                                  player->ExtraDamageRate, player->IsXuyenPhaActived, rng_.Range(0, 100));
    bc->IsXuyenPha = s.isXuyenPha;
    bc->SetIsCritical(s.isCritical);
    bc->Damage = s.damage;
    bc->ExtraDamageRate = s.extraDamageRate;
    return b;
}

GameObject* PlayerShooting::TakeBullet() {
    return TakeFromPool(bulletPool, bulletTemplate.path, amountToPool, nullptr);
}

void PlayerShooting::PlayGunVFX(EGun gun) {
    Component* fx = nullptr;
    switch (gun) {
        case EGun::LEFT_GUN: fx = guns.leftGunVFX.Get(); break;
        case EGun::CENTRAL_GUN: fx = guns.centralGunVFX.Get(); break;
        case EGun::RIGHT_GUN: fx = guns.rightGunVFX.Get(); break;
        default: return;
    }
    if (fx) PlayParticle(fx);
}

}  // namespace sw
