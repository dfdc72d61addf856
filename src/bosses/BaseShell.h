#pragma once
// A boss: the shell is the damageable body (health, hits, death, the move/attack cycle and the
// two weapons); the optional core is a turret that keeps aiming at the ship and fires a laser
// when the shell picks it. The boss wave shows the name, activates the shell and waits for the
// destroy state.
#include <memory>
#include <string>
#include <vector>

#include "bosses/BossAnim.h"
#include "bosses/BossStates.h"
#include "bosses/BossWeapon.h"
#include "core/IActiveable.h"
#include "combat/KillableObject.h"
#include "enemies/Obstacles.h"
#include "platform/Audio.h"
#include "platform/Physics2D.h"

namespace sw {

class BaseCore;
class HideObjects;
class ParticleSystem;
class Player;

// Which special pattern a health threshold fires, and whether it then joins the normal pool.
struct ThreshHealthInfo {
    int attackPartternIndex = 1;
    bool isTogglable = false;
    ThreshHealthInfo() = default;
    ThreshHealthInfo(int index, bool togglable) : attackPartternIndex(index), isTogglable(togglable) {}
    void Fields(FieldVisitor& v) {
        v("attackPartternIndex", attackPartternIndex);
        v("isTogglable", isTogglable);
    }
};

enum class AttackPick { Core, Left, Right };
// The plain shells' choice from two draws in [0, 100): the core when its priority is not 0 and
// a <= priority, otherwise the left weapon when b < leftPriority, else the right one.
AttackPick PickShellAttack(int a, int b, int corePriority, int leftPriority);
// The watcher's: the core whenever a <= priority, so even a priority of 0 fires it on a draw of 0.
AttackPick PickWatcherAttack(int a, int b, int corePriority, int leftPriority);

class BaseShell : public KillableObject, public IActiveable {
    SW_COMPONENT(BaseShell)
public:
    std::string BossName;
    AudioClipRef startSound;
    Ref<BaseCore> bossCore;
    Ref<SpawnEneny> spawner;                // optional: minions at every spawnPos each move phase
    std::vector<Ref<Transform>> spawnPos;
    Ref<BaseAnimSpine> anim;                // optional skeletal driver: its Kill state at death
    float delay = 0;
    Vector2 startPostion{0, 3};
    float firstMoveDuration = 1;
    float moveDuration = 2;
    float moveDelay = 0.2f;
    float BossCollisionDamage = 100;
    Ref<BaseMove> move;
    Ref<Collider2D> bossCollider;
    Ref<ParticleSystem> destroyParticle;
    Ref<Behaviour> bossRenderer;
    int coreAttackPriority = 50;
    int leftAttackPriority = 50;
    float hpMultifier = 1;
    Ref<BaseBossWeapon> leftWeapon, rightWeapon;
    // Set when the death sequence starts: the shell's own flag (it hides the one hits use).
    bool isDestroyed = false;
    bool isGameOver = false;
    Ref<HideObjects> hider;
    int attackPhasesEnded = 0;   // times the attack state was left (a pattern knows its phase by it)

    StateMachine bossStateMachine;
    std::unique_ptr<StandState> standState;
    std::unique_ptr<MoveState> moveState;
    std::unique_ptr<AttackState> attackState;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnContact(GameObject* other) override;
    void CheckOutside() override {}  // a boss is never removed for leaving the play area
    // A body contact takes the plain rule of every killable object (no health-bar event); every
    // other hit the boss rule: nothing once the fight is over or the shell is dying, otherwise the
    // health bar, death or the hit effect, the damage number.
    void TakeHit(const Hit& hit) override;
    void KillObject() override;

    void ActiveObject() override;  // the boss wave starts the fight
    bool IsInDestroyState() const { return bossStateMachine.InDestroyState(); }

    virtual void Attack();
    void EndAttack();
    void Move();
    virtual Routine MoveCoroutine();
    virtual void StartBossAfterRespawn();
    virtual Routine EndBoss();
    void ChangeState(State* s) { bossStateMachine.ChangeState(s); }
    Player* GetPlayer() const;

protected:
    void HandleGameOver();
    void HandleGameStart() { isGameOver = false; }
    void ResumeAfterResetHandler();
    Routine EntryRoutine();
    void OnEntered();
    // Starts the weapon's normal attack (a routine of the weapon, and its pattern's of the pattern).
    void RunWeapon(BaseBossWeapon* weapon);
    // Starts what the pick names (a missing core or weapon falls back to the other weapon).
    void RunPick(AttackPick pick);
    bool subscribed_ = false;
};

class EyeBossShell : public BaseShell {
    SW_COMPONENT(EyeBossShell)
};

// Adds health-threshold attacks, the close-range attack, invulnerable windows and two
// switchable hit areas.
class RoninShell : public BaseShell {
    SW_COMPONENT(RoninShell)
public:
    bool IsCannotGetDamage = false;
    bool IsAttacking = false;
    bool IsActiveThresholdAttack = false;
    bool IsActiveOverlapAttack = false;
    float InitCollisionDamage = 100;
    std::vector<float> HealthThreshHold{0.25f, 0.5f};
    std::vector<ThreshHealthInfo> ThreshIndex{ThreshHealthInfo(1, false), ThreshHealthInfo(1, false)};
    float detectRadius = 2.5f;
    Ref<HideObjects> hideController;
    Ref<Collider2D> collider1, collider2;
    AudioClipRef swordAudio;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;
    Routine MoveCoroutine() override;
    void StartBossAfterRespawn() override;
    void Attack() override;
    // While IsCannotGetDamage only the hit effect shows; otherwise the shell's rule.
    void TakeHit(const Hit& hit) override;
    Routine EndBoss() override;

    void CheckThresholds();
    void CheckOverlap();
    void ToggleCollider();
    void ToggleCollider(bool isCol1);
    void DisableCollider();
    RoninWeapon* Weapon() const;

protected:
    // The shared selection of the Ronin family: close-range, then threshold, then normal.
    void RoninAttack();
    // The close-range and threshold steps; false when neither applies.
    bool SpecialAttack();
};

class AnubisShell : public RoninShell {
    SW_COMPONENT(AnubisShell)
public:
    void Attack() override { RoninAttack(); }
};

// The Shaman: the Ronin family's choice (close range, then thresholds, then the normal pool).
class ShamanShell : public RoninShell {
    SW_COMPONENT(ShamanShell)
public:
    void Attack() override { RoninAttack(); }
};

// Mixes the core laser with the weapons (PickWatcherAttack) after the special steps.
class WatcherShell : public RoninShell {
    SW_COMPONENT(WatcherShell)
public:
    void Attack() override;
};

}  // namespace sw
