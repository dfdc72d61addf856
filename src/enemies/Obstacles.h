#pragma once
// Things that drift down the field in the ship's way: blocks that crack, indestructible blocks,
// walls carrying enemies, laser fences between two blocks, meteorites (some split), meteorite
// zones that send them in from a side, and an enemy that keeps spawning others.
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/EnemyKit.h"
#include "core/IActiveable.h"
#include "combat/KillableObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics2D.h"

namespace sw {

class LineRenderer;
class Fence;

class BaseBlock : public KillableObject, public IActiveable {
    SW_COMPONENT(BaseBlock)
public:
    float speed = -0.3f;
    float delay = 0;
    std::vector<Ref<GameObject>> mangVetNut;  // cracks, in order of growing damage
    int percentToSpawnDiamond = 5, percentToSpawnRepair = 5;
    Ref<GameObject> vetNut;                   // the crack shown
    int soVetNut = 0;
    int index = 0;                            // crack level shown
    kit::Drift drift;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnContact(GameObject* other) override;
    void KillObject() override;
    void ActiveObject() override;
    // The crack level for the health lost: integer part of lost / max × (cracks + 1).
    static int CrackLevel(float maxHealth, float health, int cracks);
    void UpdateCracks();

protected:
    Routine StartLater();
};

class FenceBlock : public BaseBlock {
    SW_COMPONENT(FenceBlock)
public:
    Ref<Fence> fence;
    bool isBroken = false;
    Ref<ParticleSystem> brokenParticle;
    AudioClipRef brokenSFX;
    bool isPlayParticle = true;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnHealthDecrease() override;
    void Break(bool playEffects);
    void ActiveObject() override {}  // drifts with its fence
    void CheckOutside() override {}  // removed with its fence
};

class Fence : public Behaviour, public IActiveable {
    SW_COMPONENT(Fence)
public:
    Ref<GameObject> lazerLine;
    Ref<FenceBlock> blockLeft, blockRight;
    float damage = 1;
    float slowPercents = 1.5f;
    float slowDuration = 1;
    float speed = -0.3f;
    float delay = 0;
    kit::Drift drift;
    bool isActive = false;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void ActiveObject() override;
    void SetBrokenState();
    bool IsBroken() const;
    bool IsValid() const { return valid_; }

private:
    Routine LaserRoutine();
    Routine StartLater();
    void DrawLine();
    bool valid_ = true;
    bool broken_ = false;
};

class UndestroyableBlock : public Behaviour, public IActiveable {
    SW_COMPONENT(UndestroyableBlock)
public:
    float collisionDamage = 50;
    float speed = -0.3f;
    float delay = 0;
    kit::Drift drift;
    bool isActive = false;
    AudioClipRef hitSFX;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void ActiveObject() override;

private:
    Routine StartLater();
};

class Wall : public Behaviour, public IActiveable {
    SW_COMPONENT(Wall)
public:
    float speed = -0.3f;
    float delay = 0;
    std::vector<Ref<BaseEnemy>> enemiesOnWall;
    kit::Drift drift;
    bool isActive = false;
    bool isActiveEnemy = false;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    void ActiveObject() override;

private:
    Routine StartLater();
};

class Meteorite : public KillableObject, public IActiveable {
    SW_COMPONENT(Meteorite)
public:
    std::vector<std::string> bulletTags{"Bullet", "SniperBullet", "HunterBullet"};
    float collisionDamageRatio = 2.5f;
    Ref<DirectMoving> movingController;
    Ref<GameObject> body;
    Ref<ParticleSystem> particle;
    int percentToSpawnDiamond = 5, percentToSpawnRepair = 5;
    Ref<Collider2D> meteoriteCollider;
    float speed = -1.5f;       // drift once active
    float spin = 40;           // degrees per second of the body

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnContact(GameObject* other) override;
    void KillObject() override;
    void ActiveObject() override;
    float Speed() const;

protected:
    kit::Drift drift_;
    bool activated_ = false;
};

class SpecialMeteorite : public Meteorite {
    SW_COMPONENT(SpecialMeteorite)
public:
    AssetRef<Template> meteoritePiece;
    int pieceCount = 3;
    float deltaAngle = 90;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void KillObject() override;
};

enum class MeteoriteZoneID : int { LEFT = 0, RIGHT = 1, UP = 2 };

// Sends meteorites into the field from one side while its wave runs: `count` of them, one every
// `interval` s, from random points of its side, aimed across the field. The meteorites join the
// wave; the zone leaves once the last one is sent.
class MeteoriteZone : public Behaviour, public IActiveable {
    SW_COMPONENT(MeteoriteZone)
public:
    int zone = int(MeteoriteZoneID::UP);
    std::vector<AssetRef<Template>> meteorites;  // picked at random
    int count = 6;
    float interval = 1.2f;
    float delay = 0;
    Vector2 speedRange{1.6f, 2.4f};
    Vector2 heightRange{1, 5};            // LEFT / RIGHT: the y range they come in at
    float spread = 25;                    // degrees of random aim

    void Fields(FieldVisitor& v) override;
    void ActiveObject() override;
    // Start point and Euler z of a meteorite sent from the zone (r1, r2 uniform in [0, 1]).
    static void Entry(MeteoriteZoneID zone, float r1, float r2, Vector2 heightRange, float spread, Vector3& position,
                      float& eulerZ);
    int Sent() const { return sent_; }

private:
    Routine Send();
    int sent_ = 0;
};

// Spawns copies of its templates that join the fight beside the one who asks.
class SpawnEneny : public Behaviour {
    SW_COMPONENT(SpawnEneny)
public:
    std::vector<AssetRef<Template>> enemies;  // picked at random
    int maxAlive = 6;
    std::vector<Ref<GameObject>> spawned;

    void Fields(FieldVisitor& v) override;
    // A copy at position (no rotation) under parent, started; null when the cap is reached or the
    // template is missing.
    GameObject* Spawn(Vector3 position, Transform* parent);
    int Alive();
};

class EnemySpecialSpawn : public BaseEnemy {
    SW_COMPONENT(EnemySpecialSpawn)
public:
    Ref<SpawnEneny> spawner;
    std::vector<Ref<Transform>> spawnPos;
    float spawnDelayTime = 2;

    void Fields(FieldVisitor& v) override;
    void Start() override;

private:
    Routine SpawnLoop();
};

// Repositions an object (a boss in its move phase, a drifting obstacle) over moveDuration seconds.
class BaseMove : public Behaviour {
    SW_COMPONENT(BaseMove)
public:
    bool isMoving = true;
    void Fields(FieldVisitor& v) override;
    virtual void MakeMove(float /*moveDuration*/, float /*moveDelay*/) {}
    // Stops the hops and every tween on the mover's transform (a close-range attack interrupts a move).
    virtual void EndMove();
};

class RandomMove : public BaseMove {
    SW_COMPONENT(RandomMove)
public:
    float rangeX = 2;
    Vector2 rangeY{3, 5};
    void Fields(FieldVisitor& v) override;
    void MakeMove(float moveDuration, float moveDelay) override;

private:
    Routine Moves(float moveDuration, float moveDelay);
};

class CircleMove : public BaseMove {
    SW_COMPONENT(CircleMove)
};

}  // namespace sw
