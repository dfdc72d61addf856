#pragma once
// The Anubis boss's attack patterns: hell gates that release bullets, summoned minions, a swinging
// arm with an aimed shot, a field of gates under a darkened screen, and the close-range sword
// sweep. Each pattern announces itself with a toast and ends by putting the boss back into its
// move state.
#include <string>
#include <vector>

#include "bosses/BaseShell.h"
#include "bosses/BossWeapon.h"
#include "platform/Physics2D.h"

namespace sw {

class Collider2D;

// Shared by the gate patterns: open a gate at hellGatePos, close it again.
class AnubisGateAttack : public BaseAttack {
    SW_COMPONENT(AnubisGateAttack)
public:
    Ref<AnubisShell> shell;
    Ref<Transform> hellGatePos;
    AssetRef<Template> hellGateObject;
    Ref<Transform> _target;

    void Fields(FieldVisitor& v) override;
    void Start() override;

protected:
    // Spawns the gate (scale 0) under the boss's parent and grows it over 0.2 s.
    GameObject* OpenGate();
    // Shrinks the gate over 0.2 s, then it is gone.
    void CloseGate(GameObject* gate);
    Vector3 GatePosition() const;
    Transform* Parent() const;
};

// Two fans of bullets from a gate.
class AnubisAtk1 : public AnubisGateAttack {
    SW_COMPONENT(AnubisAtk1)
public:
    Routine Attack() override;
    // One fan of 2n + 1 bullets spread `spread` apart, the outer ones lower.
    void Fan(Vector3 gate, int n, float spread);
    static Vector3 FanTarget(Vector3 gate, int i, float spread);
};

// One sine bullet from a gate; successive bullets wave in opposite directions.
class AnubisAtk2 : public AnubisGateAttack {
    SW_COMPONENT(AnubisAtk2)
public:
    int _oldOmegaSign = 1;
    Routine Attack() override;
    void FlipSine(GameObject* bullet);
};

// Three sine bullets from the screen edges at the ship's height and 3 units above and below.
class AnubisAtk3 : public AnubisAtk2 {
    SW_COMPONENT(AnubisAtk3)
public:
    Routine Attack() override;
};

// Summons minions through an effect, while fewer than MaxEnemiesCount would then live.
class AnubisAtk4 : public BaseAttack {
    SW_COMPONENT(AnubisAtk4)
public:
    AssetRef<Template> effectObj;
    AssetRef<Template> enemyObj;
    Ref<AnubisShell> shell;
    Ref<Transform> bulletPos;
    Ref<GameObject> spawnParent;
    int MaxEnemiesCount = 6;
    int NumberOfEnemy = 3;
    Ref<GameObject> efObj;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;
    bool CheckAttackReady() override;
    Routine Attack() override;

protected:
    virtual const char* HolderName() const { return "Hunter parent"; }
    virtual const char* ToastText() const { return "ATTACK 4"; }
    virtual AssetRef<Template> NextMinion() { return enemyObj; }

private:
    void HandleGameOver();
    bool subscribed_ = false;
};

// As AnubisAtk4 with suicide enemies drawn from a list.
class AnubisAtk5 : public AnubisAtk4 {
    SW_COMPONENT(AnubisAtk5)
public:
    std::vector<AssetRef<Template>> listEnemyObj;
    void Fields(FieldVisitor& v) override;

protected:
    const char* HolderName() const override { return "Tusat parent"; }
    const char* ToastText() const override { return "ATTACK 5"; }
    AssetRef<Template> NextMinion() override;
};

// Two swings of the arm, each followed by a shot aimed at the ship (never wider than 60°).
class AnubisAtk6 : public BaseAttack {
    SW_COMPONENT(AnubisAtk6)
public:
    static constexpr float MAX_AIM = 60;
    Ref<Transform> pos1, pos2;
    Ref<Collider2D> colliderDodon;
    Ref<AnubisShell> shell;
    Ref<Transform> spawnPos;
    Ref<Transform> weaponObject;
    Ref<Transform> _target;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    Routine Attack() override;
    static float AimAngle(Vector3 from, Vector3 to);
};

// A gate of the field: grows, then fires bullets drawn from its list until it is ended.
class HellGateAttacker : public Behaviour {
    SW_COMPONENT(HellGateAttacker)
public:
    Ref<Transform> trans;
    std::vector<AssetRef<Template>> bullets;
    float attackDelayTimeMin = 1, attackDelayTimeMax = 2;
    float Damage = 20;
    Ref<BaseShell> owner;  // the boss that opened it: a gate closes itself once that boss is dead

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Attack() { StartRoutine(AttackCoroutine()); }
    Routine AttackCoroutine();
    void EndAttack();

private:
    bool ending_ = false;
};

// Three to six gates across the upper screen while the screen is dark.
class AnubisAtk7 : public BaseAttack {
    SW_COMPONENT(AnubisAtk7)
public:
    Ref<AnubisShell> shell;
    std::vector<Ref<HellGateAttacker>> gates, objects;
    AssetRef<Template> gateObject;
    Ref<Transform> arm1, arm2;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    Routine Attack() override;
    // Where gate i of c stands across [L, R].
    static float GateX(float L, float R, int i, int c);

private:
    void EndGates();
};

// The close-range sweep of the sword (special pattern 0).
class AnubisAtkOverlap : public BaseAttack {
    SW_COMPONENT(AnubisAtkOverlap)
public:
    Ref<Transform> oldPos, pos;
    Ref<Collider2D> colliderKiem;
    Ref<AnubisShell> shell;
    Ref<Transform> weaponObject;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    Routine Attack() override;
};

}  // namespace sw
