#pragma once
// The Watcher: a stone idol covered in eyes. Its great eye is a round core (the laser of the core
// rule); its lesser eyes (WatcherEyeController) follow the ship, open, lock their aim with a
// warning line, and fire bolts or a short beam along it. The patterns command the eyes; under half
// health it calls floating eyes that surround the field.
#include <string>
#include <vector>

#include "bosses/BaseShell.h"
#include "bosses/BossWeapon.h"

namespace sw {

class LineRenderer;
class SpriteRenderer;

// One eye. Its pupil looks at the ship until the eye locks its aim; a locked eye shows its warning
// line from the eye along the aim, and a beam along the same line hurts the ship it crosses.
class WatcherEyeController : public Behaviour {
    SW_COMPONENT(WatcherEyeController)
public:
    Ref<Transform> pupil;          // moved towards the ship by up to pupilTravel
    Ref<Transform> lid;            // the open eye: its y scale runs from closedScale to 1
    Ref<SpriteRenderer> glow;      // its alpha shows the charge
    Ref<LineRenderer> warningLine;
    Ref<LineRenderer> beam;
    float pupilTravel = 0.1f;
    float closedScale = 0.12f;
    float beamLength = 30;
    float beamWidth = 0.45f;       // the hurting width (world units)
    float damagePerSecond = 120;
    bool startOpen = false;
    // The boss commanding it (the shell above it when unset). Outside that boss's attack phase an
    // eye shows no line; a floating eye (one with no boss above it) then closes and goes.
    Ref<BaseShell> owner;

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    void Open(float seconds);
    void Close(float seconds);
    bool IsOpen() const { return open_; }
    // Fixes the aim on where the ship is now (straight down when none flies) and shows the line.
    float Lock();
    void Unlock();
    bool IsLocked() const { return locked_; }
    float LockedAngle() const { return angle_; }
    Vector2 LockedDir() const;
    void SetGlow(float alpha, float seconds);
    // The beam along the locked line: on for one update of `dt` seconds (hurts a ship it crosses).
    void BeamTick(float dt);
    void HideBeam();
    bool IsBeaming() const { return beaming_; }
    // A bullet from the eye along the locked line turned by `offset` degrees.
    GameObject* Fire(const AssetRef<Template>& bullet, float damage, float offset = 0);
    // Distance from a point to the locked line (from the eye outwards).
    float DistanceToLine(Vector2 p) const;

private:
    void ShowWarning(bool on);
    bool Attacking() const;
    bool floating_ = false, leaving_ = false;
    bool open_ = false, locked_ = false, beaming_ = false;
    float angle_ = 0;
};

// What the Watcher's patterns share: the eyes they command.
class WatcherPattern : public PacedAttack {
    SW_COMPONENT(WatcherPattern)
public:
    Ref<WatcherShell> shell;
    std::vector<Ref<WatcherEyeController>> eyes;
    void Fields(FieldVisitor& v) override;
    void Start() override;

protected:
    std::vector<Ref<WatcherEyeController>> LiveEyes() const;
    void CloseAll(float seconds) const;
    // Eye i locks on the ship (its warning line shows) at i x stagger seconds, beams for beamTime
    // once its wind-up has passed, then lets go.
    Routine LockAndBeam(std::vector<Ref<WatcherEyeController>> list, float stagger, float beamTime);
};

// Eyes in turn: each opens, locks on the ship with its warning line, and fires a burst of bolts
// along it.
class WatcherAttack1 : public WatcherPattern {
    SW_COMPONENT(WatcherAttack1)
public:
    int eyeCount = 2;          // one more per fury level
    int burst = 3;
    float burstInterval = 0.12f;
    float recover = 0.6f;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
};

// Every eye locks on the ship at the same moment and, after the warning, beams along its line:
// the lines meet where the ship was.
class WatcherAttack2 : public WatcherPattern {
    SW_COMPONENT(WatcherAttack2)
public:
    float beamTime = 0.4f;
    int rounds = 1;            // one more at the second fury level
    float recover = 0.6f;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
};

// The eyes blink down fans of bolts, alternate eyes together.
class WatcherAttack3 : public WatcherPattern {
    SW_COMPONENT(WatcherAttack3)
public:
    int fan = 3;
    float spread = 30;
    int waves = 2;             // one more per fury level
    float recover = 0.6f;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
};

// The ship came close: the eyes shut, the idol flashes, and a ring of bolts bursts out of it.
class WatcherAttackOverlap : public WatcherPattern {
    SW_COMPONENT(WatcherAttackOverlap)
public:
    Ref<Transform> flash;      // grown over the wind-up
    int count = 12;
    float recover = 0.6f;
    float threatRadius = 3;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
    void Threats(std::vector<AttackThreat>& out) const override;
};

// The hundred eyes: under the dark layer floating eyes open across the field and, one after
// another, lock on the ship and beam.
class WatcherSAttack2 : public WatcherPattern {
    SW_COMPONENT(WatcherSAttack2)
public:
    AssetRef<Template> floatingEye;   // template with a WatcherEyeController
    std::vector<Vector2> places{{-3.2f, 0.5f}, {-1.6f, 1.4f}, {0, 1.8f}, {1.6f, 1.4f}, {3.2f, 0.5f}};
    float stagger = 0.35f;     // s between eyes
    float beamTime = 0.35f;
    int rounds = 2;            // one more per fury level
    float recover = 0.8f;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
};

}  // namespace sw
