#pragma once
// The gun machine: a fortress whose weapons are gun pods (SungMay). A pod turns on its pivot and
// fires from its barrels, the children marked by NongSungMay, in turn. Before any burst the pod
// shows its aim line (the warning); its patterns lock a burst on the ship, sweep a stream across
// the field with one gap in it, or fire spreads of pellets.
#include <string>
#include <vector>

#include "bosses/BossWeapon.h"

namespace sw {

class LineRenderer;

class SungMay : public BaseBossWeapon {
    SW_COMPONENT(SungMay)
public:
    Ref<Transform> pod;              // the part that turns (the weapon's own object when unset)
    Ref<LineRenderer> aimLine;       // shown along the pod's aim while it warns
    float aimLength = 14;
    float restAngle = 0;             // degrees the pod turns back to

    void Fields(FieldVisitor& v) override;
    void Start() override;
    // One pattern of the pool (the Ronin rule); without patterns one bullet from every barrel.
    Routine AttackCoroutine() override;

    // The barrels, in child order (found at start; the pod itself when none is marked).
    const std::vector<Ref<Transform>>& Barrels() const { return barrels_; }
    int BarrelCount() const { return int(barrels_.size()); }
    Vector3 BarrelPosition(int i) const;
    Transform* Pod() const { return pod ? pod.Get() : transform(); }
    float PodAngle() const;
    void TurnTo(float angle, float seconds);
    // Fires the bullet template from barrel i (in turn beyond the count) along `angle`.
    GameObject* FireBarrel(int i, const AssetRef<Template>& bullet, float damage, float angle);
    void ShowAim(bool on);
    bool IsAiming() const { return aiming_; }
    void UpdateAim();   // keeps the aim line on the pod's present aim
    void Update() override;

private:
    std::vector<Ref<Transform>> barrels_;
    bool aiming_ = false;
};

class SungMayPattern : public PacedAttack {
    SW_COMPONENT(SungMayPattern)
public:
    Ref<SungMay> gun;                // the pod it commands (the weapon above it when unset)
    float maxAim = 60;
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void Threats(std::vector<AttackThreat>& out) const override;

protected:
    SungMay* Gun() const { return gun.Get(); }
    // Degrees from straight down to the ship, from the pod's pivot, clamped to maxAim.
    float AimAtShip() const;
    // The pod back to rest, the line off.
    void Rest() const;
};

// The pod turns onto the ship during the wind-up (the aim line follows it), locks for the last
// half second, then fires a burst down the locked line.
class SungMayAttack1 : public SungMayPattern {
    SW_COMPONENT(SungMayAttack1)
public:
    int burst = 6;                   // two more per fury level
    float interval = 0.1f;
    float jitter = 2;                // degrees
    float recover = 0.7f;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
};

// The pod turns to one side of the field and sweeps to the other, firing all the way except for a
// few shots at a random point: the one lane to stand in.
class SungMayAttack2 : public SungMayPattern {
    SW_COMPONENT(SungMayAttack2)
public:
    float sweep = 50;                // degrees either side of straight down
    float sweepTime = 1.6f;
    float interval = 0.13f;
    int gapShots = 4;                // shots left out for the lane
    float recover = 0.7f;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
    // Which shots of `shots` a sweep leaves out for its lane: [first, first + gap).
    static int GapStart(int shots, int gap, int draw);
};

// The barrels spin up, then volleys of pellets spread around the ship's line.
class SungMayAttack3 : public SungMayPattern {
    SW_COMPONENT(SungMayAttack3)
public:
    int volleys = 3;                 // one more per fury level
    int pellets = 5;
    float spread = 40;               // degrees across a volley
    float interval = 0.55f;
    float recover = 0.8f;
    void Fields(FieldVisitor& v) override;
    Routine Attack() override;
};

}  // namespace sw
