#pragma once
// The bullet kinds derived from BulletController and the bullet helper components.
#include <string>

#include "platform/Audio.h"
#include "projectiles/BulletController.h"
#include "platform/Physics2D.h"

namespace sw {

class Collider2D;

// Explodes when a hit removes it (not when it leaves the screen, nor within its first 0.5 s).
class BulletDanNo : public BulletController {
    SW_COMPONENT(BulletDanNo)
public:
    AssetRef<Template> particle;  // explosion template
    bool isOutsideBound = true;
    float startTime = 0;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;
};

// Shared target search of the homing kinds.
class HomingBullet : public BulletController {
public:
    float radius = 2;
    float rotateAngle = 0;
    bool isFoundTarget = false;
    float rotateDelay = 0.05f;
    void Fields(FieldVisitor& v) override;
    void FixedUpdate() override;
    void OnDisable() override;
    void SetAngle(float value);
    // One search step; true when a target was found this step.
    bool SearchTarget();

protected:
    bool seeking_ = true;
    bool resetRotationOnDisable_ = true;
};

// Fans out first (side bullets swing towards the centre line), then homes.
class bulletLanToaController : public HomingBullet {
    SW_COMPONENT(bulletLanToaController)
public:
    bool isResetRot = true;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;

private:
    Routine FanOut(float q);
};

class FindEnemyBulletController : public HomingBullet {
    SW_COMPONENT(FindEnemyBulletController)
};

class FindEnemySinMoveBulletController : public HomingBullet {
    SW_COMPONENT(FindEnemySinMoveBulletController)
public:
    float speed = 10, A = 4, sign = 1, startTime = 0;
    bool isSinMove = true;
    float angle = 0;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void FixedUpdate() override;
};

class RandomBulletController : public BulletController {
    SW_COMPONENT(RandomBulletController)
public:
    float DeltaAngle = 5;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
};

// The ship-wave bullets' range around their ship (world units).
class WaveShipAttackDistance : public Behaviour {
    SW_COMPONENT(WaveShipAttackDistance)
public:
    float attackDistance = 4;
    void Fields(FieldVisitor& v) override;
    void Start() override;
};

class ShipWaveBulletController : public BulletController {
    SW_COMPONENT(ShipWaveBulletController)
public:
    Ref<Transform> player;
    float distance = 4;
    void Start() override;
    void FixedUpdate() override;
};

class SuperXuyenPhaBulletController : public BulletController {
    SW_COMPONENT(SuperXuyenPhaBulletController)
public:
    float timeToFire = 3;
    Ref<Collider2D> bulletCollider;
    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void FixedUpdate() override;

private:
    Routine FadeOut();
    bool fading_ = false;
};

// Splits into a fan of 2*halfCount+1 bullets when it falls below endY.
class SpreadBullet : public Behaviour {
    SW_COMPONENT(SpreadBullet)
public:
    AssetRef<Template> customBullet;  // empty: copies of itself
    int halfCount = 1;
    int halfAngle = 45;
    float endY = 0;
    bool isSpread = false;
    void Fields(FieldVisitor& v) override;
    void FixedUpdate() override;
};

// Grows while it flies.
class CircleBulletController : public Behaviour {
    SW_COMPONENT(CircleBulletController)
public:
    float timeDelta = 0.1f, scaleDelta = 0.05f;
    void Fields(FieldVisitor& v) override;
    void Start() override;

private:
    Routine Grow();
};

// Boss plasma: splits into small bullets at the screen edge.
class PlasmaBullet : public Behaviour {
    SW_COMPONENT(PlasmaBullet)
public:
    std::string smallBullet;
    float deltaAngle = 30;
    int SmallPlasmaCount = 5;
    float SmallPlasmaDamage = 10;
    bool isSpawnSmallBullet = false;
    AudioClipRef spreadSFX, hitSFX;
    void Fields(FieldVisitor& v) override;
    void FixedUpdate() override;
    void OnDisable() override;
};

// Shaman boss bullet: hurts the ship by overlap and may poison it.
class ShamanBulletController : public BulletController {
    SW_COMPONENT(ShamanBulletController)
public:
    bool IsToxic = false;
    AssetRef<Template> particle;
    float radius = 0.3f;
    bool isDestroyOnInvisible = true;
    float toxicDamageRate = 1;
    int countTrungDoc = 0;
    int toxicMultiplier = 1;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;

private:
    void UpdateRadius();
};

// Bounces off the screen edges, at most MaxCount times.
class PhanXaBorder : public Behaviour {
    SW_COMPONENT(PhanXaBorder)
public:
    float offset = 0, initOffset = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    int MaxCount = 10;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    int Count() const { return count_; }
    void SetCount(int c) { count_ = c; }

private:
    int count_ = 0;
};

// Marker for a gun barrel of the gun-machine boss.
class NongSungMay : public Behaviour {
    SW_COMPONENT(NongSungMay)
};

}  // namespace sw
