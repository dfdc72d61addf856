#pragma once
// The Shaman's attack patterns. A robed caster driven by ShamanAnim: each pattern plays one of its
// animations and does its damage on the animation's key frame (an event content binds to the
// pattern's KeyFrame), never before its wind-up has shown. It throws fans of poison orbs, bounces
// hexes off the screen edges, lobs plague globs that leave poison pools, bursts a ring of orbs when
// the ship comes close and, low on health, calls a venom storm under the dark layer.
#include <string>
#include <vector>

#include "bosses/BaseShell.h"
#include "bosses/BossWeapon.h"

namespace sw {

// What every Shaman pattern shares: the driver, the staff's tip the orbs leave from, the glow
// that grows there during a wind-up.
class ShamanPattern : public PacedAttack {
    SW_COMPONENT(ShamanPattern)
public:
    Ref<ShamanShell> shell;
    Ref<ShamanAnim> anim;
    Ref<Transform> muzzle;      // the staff's tip (the shell's position when unset)
    Ref<Transform> glow;        // grown from 0 to 1 over each wind-up
    float maxAim = 60;          // degrees either side of straight down

    void Fields(FieldVisitor& v) override;
    void Start() override;
    // Bound to the animation's key frame.
    void KeyFrame() { Signal(); }

protected:
    ShamanAnim* Anim() const { return anim.Get(); }
    Vector3 Muzzle() const;
    // Degrees from straight down to the ship (0 when no ship flies), clamped to maxAim.
    float AimAtShip(Vector3 from) const;
    GameObject* Orb(const AssetRef<Template>& bullet, Vector3 at, float angle) const;
    void GrowGlow(float seconds) const;
    void DropGlow() const;
};

// A fan of poison orbs thrown at the ship on the staff's swing.
class ShamanAttack1 : public ShamanPattern {
    SW_COMPONENT(ShamanAttack1)
public:
    int count = 5;              // orbs, one more per fury level
    float spread = 64;          // degrees across the fan
    float recover = 0.8f;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
    static float FanAngle(float centre, float spread, int k, int n);
};

// The held cast: every pass of the channel animation releases one hex that bounces off the screen
// edges, angled to alternate sides of the ship.
class ShamanAttack2 : public ShamanPattern {
    SW_COMPONENT(ShamanAttack2)
public:
    int count = 3;              // hexes, one more per fury level
    float offAngle = 24;        // degrees off the ship's line, alternating
    float recover = 0.9f;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
};

// Plague globs lobbed onto the ship's spot and beside it: each landing point is marked for the
// whole flight, and each glob leaves a poison pool.
class ShamanAttack3 : public ShamanPattern {
    SW_COMPONENT(ShamanAttack3)
public:
    int count = 3;              // globs, one more per fury level
    float spacing = 1.9f;       // world units between landing points
    float flightTime = 1.1f;
    float recover = 1;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
    // Landing x of glob k (0 on the ship, then alternately right and left), kept inside [minX, maxX].
    static float LandingX(float shipX, int k, float spacing, float minX, float maxX);
};

// The ship came close: a ring grows around the Shaman, then bursts into orbs flying outward.
class ShamanAttackOverlap : public ShamanPattern {
    SW_COMPONENT(ShamanAttackOverlap)
public:
    int count = 10;
    float recover = 0.8f;
    float threatRadius = 3;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
    void Threats(std::vector<AttackThreat>& out) const override;
};

// The venom storm: under the dark layer, each pass of the storm animation sends a ring of orbs
// with a gap that turns from pass to pass.
class ShamanAttackS2New : public ShamanPattern {
    SW_COMPONENT(ShamanAttackS2New)
public:
    int pulses = 3;             // one more per fury level
    int perPulse = 8;
    float turnPerPulse = 22.5f; // degrees the ring turns each pulse
    float recover = 1;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
};

}  // namespace sw
