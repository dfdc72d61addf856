#pragma once
// The Ronin boss's attack patterns. The Ronin is a sword fighter (a RoninShell with a RoninWeapon,
// a RoninMove back to its hang point and a RoninAnim skeletal driver) that dives at the ship,
// slashes, fires an aimed cut, or vanishes under the dark layer and reappears on top of the ship.
//
// Two sets of patterns live side by side. The animation-driven set (roninAttack1New ...
// roninSpecialAttack2New) plays the driver's states, switches the shell's two hit areas and plays
// sounds; the strikes that wait for an animation (a thrust keyed in the animation, the end of the
// combo, the vanish and the reappearance) are bound in content to Attack2Event, OnFinishAnim,
// Disappear and EndAttack. The older set (roninAttack1 ... roninSpecialAttack2) swings a separate
// sword object with tweens and announces itself with toasts. Content decides which sit in the
// weapon's lists. docs/BOSSES.md tells each pattern's steps and the ideas behind the open ones.
//
// Terms: the boss body is the transform of the pattern component, which sits on the boss's root
// object, so tweening it moves the boss. The aim angle turns a shot towards the ship but never
// more than 60 degrees from straight down (wider fires straight down). Collider choice true is
// the body's hit area (collider1) alone, false the strike pose's (collider2) alone.
#include <string>

#include "bosses/BaseShell.h"
#include "bosses/BossAnim.h"
#include "bosses/BossWeapon.h"
#include "platform/Audio.h"
#include "player/PlayerMoving.h"

namespace sw {

// What every Ronin pattern shares: the boss it belongs to, the ship it aims at, the dive to the
// ship's height, and where it is about to strike (for the bot and for tests).
class RoninPattern : public BaseAttack {
    SW_COMPONENT(RoninPattern)
public:
    static constexpr float MAX_AIM = 60;   // degrees from straight down
    static constexpr float DIVE_ABOVE = 8; // the dive hangs this far above the ship, inside the borders

    Ref<RoninShell> shell;
    Ref<Transform> _target;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;

    // atan2(target x - body x, body y - target y) in degrees, 0 when wider than MAX_AIM.
    static float AimAngle(Vector3 body, Vector3 target);
    // The height the attack-2 and attack-3 patterns strike from: target y + 8 within [minY, maxY];
    // `clamped` says the ship is too high for it (the boss then strikes from where it is).
    static float DiveHeight(float targetY, float minY, float maxY, bool& clamped);

    // Where the pattern is about to strike and how wide, from its warning to the strike's end.
    bool IsThreatening() const { return threatening_; }
    Vector3 ThreatPoint() const { return threatAt_; }
    float ThreatRadius() const { return threatRadius_; }
    // True from the pattern's start until it hands the boss back.
    bool IsRunning() const { return running_; }

protected:
    RoninShell* Shell() const;
    RoninAnim* Driver() const;           // the shell's skeletal driver
    Transform* Body() const { return transform(); }
    Vector3 TargetPos() const;           // the ship's position (where it is now)
    Borders Border() const;              // the ship's play area
    // The dive step: tweens the body over 0.5 s to (ship x, target y + 8) unless clamped; true
    // when the body moved.
    bool DiveToHeight();
    void Choose(bool isCol1) const;      // collider choice
    void SwordSound(const AudioClipRef& clip) const;
    // Tweens the body by (uniform [-1, 1], dy) over 0.2 s.
    void Drift(float dy) const;
    void Begin();                        // the pattern starts: the ship is looked up again
    void Finish();                       // the pattern hands the boss back to its move state
    void Threaten(Vector3 at, float radius);
    void ClearThreat() { threatening_ = false; }
    // A revive mid-attack: this pattern lets go of the boss (invulnerability, contact damage,
    // hidden figure, colliders, dark layer, slow motion), as the pattern's own end would.
    virtual void Recover();

private:
    void HandleRevive();
    bool subscribed_ = false;
    bool running_ = false;
    bool threatening_ = false;
    Vector3 threatAt_{0, 0, 0};
    float threatRadius_ = 0;
};

// --- the animation-driven set ---------------------------------------------------------

// Aimed shot: the Ronin sinks, holds an aiming pose (invulnerable) and fires one cut at the ship.
class roninAttack1New : public RoninPattern {
    SW_COMPONENT(roninAttack1New)
public:
    Ref<Transform> spawnPos;
    Ref<RoninAnim> anim;
    AudioClipRef readySFX, swordSFX;

    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
    // Seconds the aim is held after the sink: AttackTime - 1, or 1 when AttackTime <= 1.
    static float HoldTime(float attackTime) { return attackTime > 1 ? attackTime - 1 : 1; }
};

// Dive and thrust: above the ship, the thrust animation winds up and its keyed event thrusts.
class roninAttack2New : public RoninPattern {
    SW_COMPONENT(roninAttack2New)
public:
    Ref<Transform> attackPos;   // the sword point
    Vector3 _attackOffset{0, 0, 0};
    AudioClipRef swordSFX;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    Routine Attack() override;
    // Bound in content to the thrust animation's event.
    void Attack2Event();

private:
    Routine Thrust();
};

// Slowed heavy strike: the animation slows to a crawl while the body falls on the ship.
class roninAttack3New : public RoninPattern {
    SW_COMPONENT(roninAttack3New)
public:
    Ref<Transform> attackPos;
    Vector3 _attackOffset{0, 0, 0};
    AudioClipRef swordSFX, readySFX;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    Routine Attack() override;
};

// Close-range combo (special index 0): the Ronin follows the ship, then slashes three times.
class roninAttackOverlap : public RoninPattern {
    SW_COMPONENT(roninAttackOverlap)
public:
    Ref<Transform> attackPos;
    Vector3 offsetAttack{0, 0, 0};
    AudioClipRef swordSFX1, swordSFX2, swordSFX3;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    Routine Attack() override;
    // Bound in content to the driver's onEndAttack (the combo animation has ended).
    void OnFinishAnim();

private:
    Routine Sounds();
    Routine FinishCombo();
};

// Vanish and strike: under the dark layer the Ronin fades out, and comes back on the ship.
class roninSpecialAttack2New : public RoninPattern {
    SW_COMPONENT(roninSpecialAttack2New)
public:
    Ref<Transform> attackPos;
    Ref<HideObjects> hideController;
    Ref<GameObject> VFX;        // shown where it reappears, until the strike is over
    Vector3 _attackOffset{0, 0, 0};
    AudioClipRef appearSFX, swordSFX, swordSFX1;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    Routine Attack() override;
    // Bound in content to the driver's OnAttackS2Start (the vanish animation has ended).
    void Disappear();
    // Bound to OnAttackS2End (the reappearance has ended).
    void EndAttack();
    bool IsHidden() const { return hidden_; }

protected:
    void Recover() override;

private:
    Routine DisappearRoutine();
    Routine EndAttackRoutine();
    bool hidden_ = false;
};

// --- the sword-object set -------------------------------------------------------------

// Shared by the sword-object patterns: the sword, its marker positions and its collider.
class RoninSwordPattern : public RoninPattern {
    SW_COMPONENT(RoninSwordPattern)
public:
    Ref<Transform> weaponObject;   // the sword
    void Fields(FieldVisitor& v) override;

protected:
    void SwordTo(Transform* at, float angle, float duration) const;
    void SwordBack(Transform* rest, float duration) const;
};

// Sword-object aimed shot: the sword swings up, its collider hurts while held, then a cut is fired.
class roninAttack1 : public RoninSwordPattern {
    SW_COMPONENT(roninAttack1)
public:
    Ref<Transform> pos1, pos2;
    Ref<Behaviour> colliderDodon;
    Ref<Transform> spawnPos;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    Routine Attack() override;
};

// Sword-object dive and slashes.
class roninAttack2 : public RoninSwordPattern {
    SW_COMPONENT(roninAttack2)
public:
    Ref<Transform> oldPos, pos, attackPos;
    Ref<Behaviour> colliderKiem;
    Ref<Transform> spawnPos;
    Vector3 _attackOffset{0, 0, 0};

    void Fields(FieldVisitor& v) override;
    void Start() override;
    Routine Attack() override;

protected:
    // The dive of the sword patterns: the sword is raised to `pos` as the body comes over the ship.
    Routine RaiseOverShip();
    virtual Vector3 OffsetExtra() const { return Vector3(0, 0.5f, 0); }
};

// Sword-object heavy strike: raised overhead, one falling blow, and a shock of three cuts from
// where it lands.
class roninAttack3 : public roninAttack2 {
    SW_COMPONENT(roninAttack3)
public:
    Routine Attack() override;

protected:
    Vector3 OffsetExtra() const override { return Vector3(0, 0, 0); }
};

// Sword-object whirlwind (a threshold special): the sword spins round the Ronin as it sweeps
// across the field at half height, and back.
class roninSpecialAttack1 : public RoninSwordPattern {
    SW_COMPONENT(roninSpecialAttack1)
public:
    Ref<Transform> oldPos, pos;
    Ref<Behaviour> colliderKiem;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    Routine Attack() override;
};

// Sword-object vanish: under the dark layer the Ronin goes, a warning marks the ship's place, and
// it falls there.
class roninSpecialAttack2 : public roninAttack2 {
    SW_COMPONENT(roninSpecialAttack2)
public:
    Ref<HideObjects> hideController;
    Ref<GameObject> VFX;
    AssetRef<Template> warningObj;   // the mark shown where it will fall
    Ref<GameObject> _warning;        // its live copy

    void Fields(FieldVisitor& v) override;
    Routine Attack() override;

protected:
    void Recover() override;
    Vector3 OffsetExtra() const override { return Vector3(0, 0, 0); }
};

}  // namespace sw
