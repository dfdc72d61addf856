#pragma once
// Carried by every projectile: the damage it deals and how it behaves on contact. The flight is a
// movement component on the same object (usually DirectMoving). Player bullets are pooled and
// only deactivated; enemy bullets are spawned copies.
#include <string>

#include "platform/Engine.h"
#include "platform/Renderers.h"

namespace sw {

class BulletController : public Behaviour {
    SW_COMPONENT(BulletController)
public:
    float Damage = 20;
    float ExtraDamageRate = 0;       // percent of the target's MaxHealth added on a critical hit
    float LostHealthDamageRate = 0;  // percent of the target's lost health added on a critical hit
    Ref<TrailRenderer> trail;            // normal trail renderer
    Ref<TrailRenderer> critTrail;        // critical trail renderer
    bool IsXuyenPha = false;         // this shot pierces
    bool IsXuyenPhaAll = false;      // this kind always pierces

    bool IsCritical() const { return isCritical_; }
    // Swaps the normal trail for the critical one (either may be missing).
    void SetIsCritical(bool value);

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void FixedUpdate() override;

    bool Pierces() const { return IsXuyenPha || IsXuyenPhaAll; }
    // Removes the bullet after a hit: pooled bullets are deactivated.
    virtual void Remove();

protected:
    // Outside the bullet rectangle of the game controller (strict inside counts as in).
    bool IsOutsideBulletBound() const;
    void ClearTrails();

private:
    bool isCritical_ = false;
};

}  // namespace sw
