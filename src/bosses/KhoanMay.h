#pragma once
// The drill arm: a boss weapon that turns towards the ship, winds up, and shoots its drill head out
// on a chain that grows link by link towards the ship and draws back in. ChainController moves the
// head and lays and lifts the links; KhoanMayAttacker is the head that hurts the ship. Unlike the
// other weapons, the arm's own routine puts the boss back into its move state.
#include <string>
#include <vector>

#include "bosses/BossWeapon.h"
#include "platform/Audio.h"

namespace sw {

class BaseShell;
class Player;

// The damaging drill head (on an object with a trigger collider).
class KhoanMayAttacker : public Behaviour {
    SW_COMPONENT(KhoanMayAttacker)
public:
    float Damage = 20;
    Ref<GameObject> hitFx;       // the pooled hit effect last shown
    Ref<Player> _player;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    // A contact with the ship: the hit effect on it and the head's damage.
    void HitShip(Player* ship);
};

// Lays the chain from the anchor (hangPoint) to the head and back. The head travels along the
// controller's local down axis: turn the controller (or the arm holding it) to aim.
class ChainController : public Behaviour {
    SW_COMPONENT(ChainController)
public:
    AssetRef<Template> chainObject;   // one link; its sprite's height is the link length
    Ref<Transform> attacker;          // the head
    Ref<Transform> hangPoint;         // where the chain is anchored
    float oneAttackTime = 1.5f;       // s, the whole throw: out, hold, back
    float oneAttackDelayTime = 1;     // s the head holds at full reach
    std::vector<Ref<GameObject>> chains;   // live links, anchor side first
    float _chainLength = 0.25f;       // one link's height (world units), read from the template

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    // Throws the head towards `target` (reach: its distance from the anchor + 0.5) and draws it
    // back. A throw already under way is cut off first.
    void Attack(Transform* target);
    void Attack(Vector3 target);
    bool IsAttacking() const { return attacking_; }
    // +1 when the head is at or right of (at or above) the anchor, else -1.
    int CalcXSign() const;
    int CalcYSign() const;
    // A link at `position` (child of the controller, the controller's rotation), moved one link
    // length along its local down axis, appended to `chains`.
    GameObject* AddChain(Vector3 position);
    // Reach of the current throw (0 when none): what the head travels out to.
    float Reach() const { return reach_; }
    int LinkCount() const { return int(chains.size()); }

private:
    Routine ChainRoutine(float radius, float attackTime, float delayTime);
    float HeadDistance() const;        // head from anchor, x and y only
    Vector3 Anchor() const;
    void RemoveLastLink();
    void ClearLinks();
    GameObject* SpawnLink(Vector3 position);
    Ref<GameObject> firstDot_;
    RoutineHandle routine_;
    bool attacking_ = false;
    float reach_ = 0;
};

class KhoanMay : public BaseBossWeapon {
    SW_COMPONENT(KhoanMay)
public:
    float rotateAngle = 0;       // degrees: the last aim worked out
    float rotateDelay = 0.1f;    // s between aim updates
    Ref<ChainController> chain;
    Ref<KhoanMayAttacker> attacker;
    float delayTime = 0;         // s after each throw before the next cycle; at most AttackTime
    Ref<BaseShell> shell;
    AudioClipRef attackSFX;
    float attackRadius = 3;      // kept for content; no operation reads it
    static constexpr float REST_ANGLE = -90;   // degrees: the arm's rotation between attacks

    void Fields(FieldVisitor& v) override;
    void Start() override;
    Routine AttackCoroutine() override;
    // Fires the chain at the target (bound in content to the wind-up's end or an event).
    void StartAttack();
    Routine RotateToTarget(float rotateTime);
    // The arm's aim at `target` from `from`, degrees (0: the target straight below, 1 lower).
    static float AimAngle(Vector3 from, Vector3 target);
    // Seconds one cycle of the routine takes (turn, wind-up and throw, recovery).
    float CycleSeconds() const { return 0.5f + 2 + delayTime + 0.5f; }

private:
    BaseShell* Shell() const;
};

}  // namespace sw
