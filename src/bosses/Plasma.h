#pragma once
// The plasma boss: a floating reactor on the generic skeletal driver. Both weapons are plasma
// weapons; each attack plays the driver's plasma animation (StartPlasmaAttackAnim), the emitters
// charge during it and the orbs leave on its "fire" key frame (bound to the pattern's KeyFrame).
// The orbs are PlasmaBullets: at a wall or the bottom of the screen they split into small plasmas,
// whose own templates bounce them back into the field once.
#include <string>
#include <vector>

#include "bosses/BossWeapon.h"

namespace sw {

class PlasmaWeapon : public BaseBossWeapon {
    SW_COMPONENT(PlasmaWeapon)
public:
    // One pattern of the pool (the Ronin rule); without patterns the plain volley, then on.
    Routine AttackCoroutine() override;
};

class PlasmaPattern : public PacedAttack {
    SW_COMPONENT(PlasmaPattern)
public:
    Ref<BaseAnimSpine> anim;               // the boss's driver (the weapon's, else the shell's)
    std::vector<Ref<Transform>> emitters;  // where orbs leave, in turn (the pattern's object when empty)
    std::vector<Ref<Transform>> charges;   // grown from 0 to 1 over the wind-up
    float orbSpeed = 0;                    // >0 overrides the orb template's speed
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void KeyFrame() { Signal(); }

protected:
    Vector3 Emitter(int i) const;
    GameObject* Orb(Vector3 at, float angle) const;
    void Charge(float seconds) const;
    void Discharge() const;
    // Plays the plasma animation, shows the charge, waits the wind-up and the key frame.
    Routine WindUpAndFire();
};

// Orbs thrown at the lower walls, alternately left and right: each splits at its wall and the
// small plasmas come back across the field.
class PlasmaAttack1 : public PlasmaPattern {
    SW_COMPONENT(PlasmaAttack1)
public:
    int count = 2;                  // orbs, one more per fury level
    Vector2 wallAngle{38, 56};      // degrees off straight down, drawn per orb
    float interval = 0.35f;         // s between orbs
    float recover = 0.9f;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
};

// A slow heavy orb dropped on the ship's lane; it passes the ship's row and erupts at the bottom
// into a fountain of small plasmas. A second one at the second fury level, a lane away.
class PlasmaAttack2 : public PlasmaPattern {
    SW_COMPONENT(PlasmaAttack2)
public:
    float maxAim = 30;
    float secondLane = 2.4f;        // world units beside the first drop
    float recover = 1.2f;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
};

}  // namespace sw
