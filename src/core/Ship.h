#pragma once
// The ship as everything that fights it sees it: enemies, obstacles, bombs, bullets, bosses and
// the poison. One interface, reached through GameLinks::ship, which always names the ship that is
// flying: the ship registers itself when it becomes active and leaves when it is deactivated, so
// the link follows the loaded ship, the chosen one, the saved one at launch and the trial ship.
#include "core/Hit.h"

namespace sw {

class Transform;

// The ship's movement rectangle in world units.
struct ShipBorders {
    float minX = -2.6f, maxX = 2.6f, minY = -4.8f, maxY = 3.5f;
};

class IShip {
public:
    virtual ~IShip() = default;
    virtual Transform* ShipTransform() = 0;
    // The ship's own damage rule (protection, its damage-taken factor, the health bar, death).
    virtual void TakeHit(const Hit& hit) = 0;
    virtual void SlowDown(float percents, float duration) = 0;
    virtual ShipBorders Borders() const = 0;
    virtual bool KetLieuActive() const = 0;      // the finishing-blow power-up is taken
    virtual float CoinGainPercents() const = 0;  // percent of a kill's score paid in coins
    virtual void SetPoisoned(bool poisoned) = 0; // the ship's isTrungDoc
};

}  // namespace sw
