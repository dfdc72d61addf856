#pragma once
// Boss weapons and their attack patterns, and the boss movers.
//
// A weapon owns two lists of patterns: the normal pool it draws from at random and the special
// list picked by index (index 0 is the close-range attack of the shells that have one; health
// thresholds name the others). A pattern is a component on the boss hierarchy whose routine
// ends by putting the boss back into its move state.
#include <string>
#include <vector>

#include "bosses/BossAnim.h"
#include "enemies/Obstacles.h"
#include "platform/Engine.h"

namespace sw {

class BaseShell;

// Goes straight to its hang point.
class RoninMove : public BaseMove {
    SW_COMPONENT(RoninMove)
public:
    Vector2 hangPoint{0, 3};
    void Fields(FieldVisitor& v) override;
    void MakeMove(float moveDuration, float moveDelay) override;
};

// Three hops around the hang point: left, middle, right.
class ShamanMove : public BaseMove {
    SW_COMPONENT(ShamanMove)
public:
    Vector2 hangPoint{0, 3};
    void Fields(FieldVisitor& v) override;
    void MakeMove(float moveDuration, float moveDelay) override;

private:
    Routine Hops(float moveDuration);
};

class BaseAttack : public Behaviour {
    SW_COMPONENT(BaseAttack)
public:
    float Difficulty = 1;
    float Damage = 20;
    float Angle = 0;        // degrees
    float AttackTime = 1;   // s the weapon waits on this pattern
    AssetRef<Template> bulletObject;

    void Fields(FieldVisitor& v) override;
    virtual bool CheckAttackReady() { return true; }
    // The pattern's routine; the weapon runs it.
    virtual Routine Attack() = 0;

protected:
    // The boss this pattern belongs to (the shell above it).
    BaseShell* Shell() const;
    // Puts the boss back into its move state (the last step of every pattern).
    void BackToMove() const;
    void Toast(const std::string& text, Color color) const;
    // Spawns `bullet` at position with Euler z, sets its bullet damage to ours when it has one.
    GameObject* SpawnArmed(const AssetRef<Template>& bullet, Vector3 position, float eulerZ = 0) const;
    // Moves the boss by (0, dy) from where it is.
    void Rise(float dy, float duration) const;
    void SetInvulnerable(bool on) const;
};

class BaseBossWeapon : public Behaviour {
    SW_COMPONENT(BaseBossWeapon)
public:
    std::vector<Ref<BaseAttack>> attackPatterns;
    std::vector<Ref<BaseAttack>> specialAttackPatterns;
    Ref<Transform> target;
    float RotateAngle = 0;
    AssetRef<Template> bulletObject;
    float Damage = 20;
    float AttackTime = 1;
    float Difficulty = 1;
    Ref<BaseAnimSpine> anim;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    // Runs AttackCoroutine as a routine of the weapon itself.
    void Attack() { StartRoutine(AttackCoroutine()); }
    // The end of the attack: stops the weapon's routines and the attack routine of the pattern it
    // runs (the pattern's own follow-ups go on, each under its pattern).
    void StopAttack();
    // One normal attack. The base fires the bullet template's children in order over AttackTime
    // (or the template once when it has none) and leaves the boss state alone.
    virtual Routine AttackCoroutine();
    virtual bool CheckPlayingState() { return true; }
    virtual GameObject* MakeAShot(const AssetRef<Template>& bulletTemplate);
    // Adds special pattern `index` to the normal pool (again on every call).
    void ToggleSpecialAttackToNormal(int index);

protected:
    // Starts the pattern's attack as a routine of the pattern itself, so destroying or
    // deactivating the pattern stops it.
    void RunPattern(BaseAttack* pattern);

private:
    Ref<BaseAttack> runningPattern_;
    RoutineHandle patternRoutine_;
};

class RoninWeapon : public BaseBossWeapon {
    SW_COMPONENT(RoninWeapon)
public:
    static constexpr int MAX_REDRAWS = 100;
    Routine AttackCoroutine() override;
    Routine AttackSpecialCoroutine(int index);
    // Runs AttackSpecialCoroutine(index) as a routine of the weapon itself.
    void AttackSpecial(int index) { StartRoutine(AttackSpecialCoroutine(index)); }
    // The pattern the next normal attack would use (exposed for tests).
    BaseAttack* PickPattern();
};

class AnubisWeapon : public RoninWeapon {
    SW_COMPONENT(AnubisWeapon)
};

}  // namespace sw
