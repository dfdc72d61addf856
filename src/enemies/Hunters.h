#pragma once
// Enemies that react to the ship: the hunter follows it around the lower field and fires volleys
// (or a laser), the sniper stays put and aims a visible gun, the guard parks under another enemy of
// its wave with a shield that breaks and comes back.
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "core/IActiveable.h"
#include "combat/KillableObject.h"
#include "platform/ui/Text.h"

namespace sw {

class LineRenderer;

enum class EnemyHunterType : int { Bullet = 0, Lazer = 1 };

// The ray laser of hunters and snipers: 50 units along the shooter's down side from attackPos,
// cut short by the ship, which takes damagePerSecond while it stands in the beam.
struct LaserBeam {
    static constexpr float LENGTH = 50;
    static constexpr float STEP = 0.01f;  // s between ray casts
    // Where the beam ends and whether it touches the ship.
    struct Trace {
        Vector3 end;
        bool hitsShip = false;
    };
    static Trace Cast(Vector3 origin, Vector3 direction);
};

class BaseEnemyHunter : public BaseEnemy {
    SW_COMPONENT(BaseEnemyHunter)
public:
    int type = int(EnemyHunterType::Bullet);
    Ref<Transform> target;
    Ref<GameObject> gun;               // the aim marker
    AssetRef<Template> bulletObject;
    float rotateDuration = 0.2f, rotateAngle = 0, aimingTime = 0.5f, attackTime = 2, rotateDelay = 0.2f;
    bool isPauseRotate = false;
    float BulletCustomSpeed = 0;       // 0: the bullet template's own speed
    Ref<LineRenderer> lazer;
    AssetRef<Template> beamStartObject, beamEndObject;
    Ref<GameObject> beamStart, beamEnd;          // their copies while the laser is on
    AudioClipRef laserSFX;
    Ref<Transform> attackPos;
    float damagePerSecond = 50;
    float timeOfLazer = 0.5f;
    bool isAttackLazer = false;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;
    virtual void SpawnBullet();
    bool IsLaser() const { return type == int(EnemyHunterType::Lazer); }
    // Damage the ship took from this enemy's lasers so far (for tests and the bot).
    float LaserDamageDealt() const { return laserDealt_; }

protected:
    void StartFacing();
    void StopFacing();
    Routine Facing();
    Routine Laser();
    void HideLaser();
    RoutineHandle facing_;
    float laserDealt_ = 0;
};

class EnemyHunter : public BaseEnemyHunter {
    SW_COMPONENT(EnemyHunter)
public:
    float xOffset = 0, yOffset = 3;
    float moveDelayTime = 1, shootingDelayTime = 2;
    float rangeX = 0.5f, rangeY = 0;
    int numberOfBullet = 1;
    float bulletDelay = 0.15f;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void SetOffset(float x, float y) { xOffset = x; yOffset = y; }
    // The x the hunter moves to: beside the ship by xOffset plus a random spread, mirrored to the
    // other side when that would reach the ship's border.
    static float ChooseX(float shipX, float xOffset, float spread1, float spread2, float minX, float maxX);

private:
    Routine Hunting();
    Routine Shooting();
};

// Gives the hunter beside it a random offset before its first frame.
class RandomOffset : public Behaviour {
    SW_COMPONENT(RandomOffset)
public:
    Ref<EnemyHunter> hunter;
    Vector2 rangeY{2, 4};
    void Fields(FieldVisitor& v) override;
    void Awake() override;
};

class EnemySniper : public BaseEnemyHunter {
    SW_COMPONENT(EnemySniper)
public:
    Ref<Transform> GunObject, GunOldPos, GunPos;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void KillObject() override;

private:
    Routine AttackCycle();
};

class EnemyBaoVeKhien;

class EnemyBaoVe : public KillableObject, public IActiveable {
    SW_COMPONENT(EnemyBaoVe)
public:
    static constexpr float GUARD_OFFSET = 0.75f, SHIELD_OFFSET = 1.3f;
    Ref<EnemyBaoVeKhien> khien;
    Ref<GameObject> client;
    Ref<Transform> target;
    float timeToSelectNewClient = 2;
    float delay = 0;
    std::vector<Ref<BaseEnemy>> objects;
    bool isProtecting = false;
    Ref<Text> shotCountText;
    int shotCount = 0;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void OnContact(GameObject* other) override;
    void KillObject() override;
    void ActiveObject() override;

    void SetupObjects();
    void SetupClient();
    void MoveToNewClient(float time);
    void FindTarget();

private:
    Routine ActivateLater();
    Routine SettleOnClient(float time);
    static bool IsClientDead(GameObject* client);
    bool choosing_ = false;
    bool started_ = false;
};

class EnemyBaoVeKhien : public KillableObject {
    SW_COMPONENT(EnemyBaoVeKhien)
public:
    float TimeToResetKhien = 1;
    Ref<Text> shotCountText;
    int shotCount = 0;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override {}  // rides with its guard
    void OnContact(GameObject* other) override;
    void TakeHit(const Hit& hit) override;
    void KillObject() override { SetIsActive(false); }
    bool IsActive() const { return active_; }
    void SetIsActive(bool value);
    void ActiveKhien() { SetIsActive(true); }
    void ResetKhien();

private:
    Routine ResetLater();
    bool active_ = true;
};

}  // namespace sw
