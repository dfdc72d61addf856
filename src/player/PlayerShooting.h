#pragma once
// The ship's guns: a volley at a fixed rate, its shape chosen by the weapon level (a list of spawn
// points on the left, central and right guns). Bullets come from the ship's pool and get their
// damage and critical flag by the shared rule.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/ParticleSystem.h"

namespace sw {

class Player;

enum class EGun : int { LEFT_GUN = 0, CENTRAL_GUN = 1, RIGHT_GUN = 2 };

struct Guns {
    Ref<GameObject> leftGun, centralGun, rightGun;
    Ref<ParticleSystem> leftGunVFX, centralGunVFX, rightGunVFX;  // muzzle particles
    void Fields(FieldVisitor& v) {
        v("leftGun", leftGun);
        v("centralGun", centralGun);
        v("rightGun", rightGun);
    }
};

struct BulletInfo {
    Ref<GameObject> gunObj;       // spawn point
    Vector3 rot{0, 0, 0};         // Euler degrees of the bullet
    EGun gun = EGun::CENTRAL_GUN; // whose muzzle flash plays
    float xOffset = 0;
    void Fields(FieldVisitor& v) {
        v("gunObj", gunObj);
        v("rot", rot);
        v("gun", gun);
        v("xOffset", xOffset);
    }
};

struct BulletLevel {
    std::vector<BulletInfo> bullets;  // one volley
    void Fields(FieldVisitor& v) { v("bullets", bullets); }
};

class PlayerShooting : public Behaviour {
    SW_COMPONENT(PlayerShooting)
public:
    static inline Ref<PlayerShooting> Instance;

    float FireSpeed = 4;      // volleys per second
    float InitFireSpeed = 4;
    Ref<Player> player;
    float nextBulletFire = 0; // game time of the next volley
    std::vector<BulletLevel> bulletLevelInfos;  // index = weapon level
    Guns guns;
    AssetRef<Template> bulletTemplate;  // the ship's bullet; its pool is made from it
    int amountToPool = 60;
    std::vector<Ref<GameObject>> bulletPool;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    int GetMaxWeaponLevel() const { return int(bulletLevelInfos.size()); }
    void MakeAShot();
    // Returns the bullet fired, or null when the pool was empty.
    GameObject* CreateShot(Vector3 position, Vector3 rotation);
    void PlayGunVFX(EGun gun);
    // An inactive bullet of this ship's pool, or null when every copy is in flight.
    GameObject* TakeBullet();
    Rng& Random() { return rng_; }

private:
    Rng rng_;
};

}  // namespace sw
