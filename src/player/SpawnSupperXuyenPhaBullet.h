#pragma once
// On a ship: two super piercing bullets per cycle.
#include "platform/Engine.h"

namespace sw {

class Image;
class Player;
class PlayerShooting;

class SpawnSupperXuyenPhaBullet : public Behaviour {
    SW_COMPONENT(SpawnSupperXuyenPhaBullet)
public:
    Ref<PlayerShooting> shooting;  // the ship's
    Ref<Player> player;
    float timeToFire = 1;
    Ref<Transform> leftPos, rightPos;
    float damageMultiplier = 3;
    Ref<Image> barHoiChieu;  // the cooldown bar
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void MakeFire(Vector3 position);

private:
    Routine FireCycle();
};

}  // namespace sw
