#pragma once
// The ship as enemies, obstacles and bombs see it: where it is, how to hurt and slow it, the
// rectangle it moves in and the power-up flags that change how enemies take damage. The ship
// registers itself when it is created; the link reads empty while there is no ship.
#include "core/GameLinks.h"

namespace sw {

// The ship's movement rectangle in world units.
struct ShipBorders {
    float minX = -2.6f, maxX = 2.6f, minY = -4.8f, maxY = 3.5f;
};

class IShipContact {
public:
    virtual ~IShipContact() = default;
    virtual Transform* TargetTransform() = 0;
    virtual GameObject* TargetObject() = 0;
    virtual void TakeDamage(float damage) = 0;            // the ship's own damage rule
    virtual void SlowDown(float percents, float duration) = 0;
    virtual ShipBorders Borders() const = 0;
    virtual bool IsKetLieuActived() const = 0;            // the finishing-blow power-up
    virtual float CurrentHealth() const = 0;
    virtual float CurrentMaxHealth() const = 0;
    virtual void SetPoisoned(bool poisoned) = 0;          // the ship's isTrungDoc
};

struct ShipContact {
    static inline Link<IShipContact> link;
    static IShipContact* Get() { return link.Get(); }
};

}  // namespace sw
