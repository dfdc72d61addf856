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
#include "platform/Audio.h"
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

    static constexpr int MAX_REDRAWS = 100;
    // A pattern of the normal pool drawn at random, redrawn while it is not ready (at most
    // MAX_REDRAWS more draws; the last draw is used then). Null for an empty pool.
    BaseAttack* PickPattern();

protected:
    // Starts the pattern's attack as a routine of the pattern itself, so destroying or
    // deactivating the pattern stops it.
    void RunPattern(BaseAttack* pattern);
    // One normal attack by the pool rule: the drawn pattern runs (RunPattern) and the weapon waits
    // its AttackTime. A weapon without a pattern hands the boss back to its move state.
    Routine RunPatternFromPool();
    // The boss this weapon belongs to back to its move state.
    void BackToMove();

private:
    Ref<BaseAttack> runningPattern_;
    RoutineHandle patternRoutine_;
};

class RoninWeapon : public BaseBossWeapon {
    SW_COMPONENT(RoninWeapon)
public:
    Routine AttackCoroutine() override;
    Routine AttackSpecialCoroutine(int index);
    // Runs AttackSpecialCoroutine(index) as a routine of the weapon itself.
    void AttackSpecial(int index) { StartRoutine(AttackSpecialCoroutine(index)); }
};

class AnubisWeapon : public RoninWeapon {
    SW_COMPONENT(AnubisWeapon)
};

class ShamanWeapon : public RoninWeapon {
    SW_COMPONENT(ShamanWeapon)
};

class WatcherWeapon : public RoninWeapon {
    SW_COMPONENT(WatcherWeapon)
};

// What a pattern is about to hit, as a player reads its wind-up: a line from `from` along `dir`
// (`radius` either side), or a disc of `radius` around `from`. The autoplay bot keeps out of them.
struct AttackThreat {
    bool line = false;
    Vector2 from, dir;
    float radius = 0.5f;
    float weight = 6;
};

// A pattern of the later boss families: every damage moment is announced at least MIN_WIND_UP
// seconds ahead, and the rhythm tightens each time the boss's health falls below one of `furyAt`
// (waits scaled by `furyPace` per level passed, counts raised by the pattern's own rule).
class PacedAttack : public BaseAttack {
    SW_COMPONENT(PacedAttack)
public:
    static constexpr float MIN_WIND_UP = 0.5f;
    float windUp = 0.8f;                      // s of warning before the damage moment
    std::vector<float> furyAt{0.5f, 0.25f};   // health fractions; each one passed is a fury level
    float furyPace = 0.8f;                    // waits multiply by this per fury level
    AudioClipRef windUpSFX, attackSFX;

    void Fields(FieldVisitor& v) override;
    // Fury levels passed at the boss's health now (0 at full health).
    int Fury() const;
    static int FuryAt(const std::vector<float>& thresholds, float healthFraction);
    // `seconds` at the present pace (never under MIN_WIND_UP when it is a wind-up).
    float Paced(float seconds) const;
    float WindUp() const;
    // What the bot should keep out of while this pattern runs (nothing by default).
    virtual void Threats(std::vector<AttackThreat>& out) const { (void)out; }
    // Started in the boss's present attack phase and not finished (an attack phase cut short, by
    // the boss's death say, ends it too).
    bool IsRunning() const;
    int KeyFrames() const { return signals_; }   // key frames of its animation seen so far

protected:
    // The flying ship's transform, null when none flies.
    static Transform* Ship();
    float HealthFraction() const;
    void Play(const AudioClipRef& clip) const;
    // Marks the pattern running (for Threats) until EndRunning or the end of the attack phase.
    void BeginRunning();
    void EndRunning() { running_ = false; }
    // The end of every pattern: not running, the boss back to its move state.
    void Finish() {
        EndRunning();
        BackToMove();
    }
    // Counts of an animation event bound to the pattern (Signal), so a routine waits for the key
    // frame: WaitSignal returns once the count passed `seen`, or after `timeout` s (a skeleton
    // without the event must not hold the boss in its attack state).
    void Signal() { ++signals_; }
    int Signals() const { return signals_; }
    auto WaitSignal(int seen, float timeout) {
        const float until = Time::time + timeout;
        return WaitUntil([this, seen, until] { return signals_ > seen || Time::time >= until; });
    }

private:
    bool running_ = false;
    int phase_ = -1;
    int signals_ = 0;
};

}  // namespace sw
