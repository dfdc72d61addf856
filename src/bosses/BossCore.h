#pragma once
// A boss turret: it keeps turning its local down axis towards the ship and, when the shell picks
// it, attacks. The round core glows up, shows a warning line, darkens the screen and fires a
// 50-unit beam that hurts the ship while it crosses it.
#include <string>

#include "platform/Audio.h"
#include "platform/Engine.h"

namespace sw {

class BaseShell;
class LineRenderer;
class SpriteRenderer;

class BaseCore : public Behaviour {
    SW_COMPONENT(BaseCore)
public:
    float AttackTime = 1;     // s the beam fires
    float AimTime = 1;        // s of aiming before it fires
    float rotateAngle = 0;    // degrees, the last aim
    Ref<Transform> target;
    float rotateDelay = 0.1f; // s between aim updates
    bool IsAttacking = false; // while set the core stops turning
    RoutineHandle attackCoroutine;

    void Fields(FieldVisitor& v) override;
    // Starts the aiming loop.
    void DoRotate();
    // Starts the attack routine on the core.
    void DoAttack();
    virtual void TerminateAttack();
    virtual Routine AttackCoroutine();
    // The aim angle from `from` to `to`: 0 straight below, positive to the right.
    static float AimAngle(Vector3 from, Vector3 to);

protected:
    Routine RotateLoop();
};

class RoundCore : public BaseCore {
    SW_COMPONENT(RoundCore)
public:
    static constexpr float BEAM_LENGTH = 50;
    static constexpr float TICK = 0.01f;  // s between beam updates

    Ref<LineRenderer> lazer;
    Ref<LineRenderer> warningLine;
    int damagePerSecond = 100;
    Color aimColor{1, 0.2f, 0.2f, 1};
    Ref<BaseShell> shell;
    AudioClipRef laserSFX;
    AssetRef<Template> beamStartPrefab, beamEndPrefab;
    Ref<GameObject> beamStart, beamEnd;
    Ref<Transform> dotEye;
    Ref<SpriteRenderer> glow;  // the sprite whose alpha shows the glow (the core's own when unset)

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnDestroy() override;
    Routine AttackCoroutine() override;
    void TerminateAttack() override;
    Transform* GetTarget();
    float InitAimAlpha() const { return _initAimColorAlpha; }
    // One beam update over `dt` seconds: hurts the ship when the beam crosses it, returns the
    // beam's end point.
    Vector3 FireBeam(float dt);

private:
    Routine Warning();
    void ApplyGlow();
    void DestroyBeamEnds();
    float _initAimColorAlpha = 1;
    bool subscribed_ = false;
};

}  // namespace sw
