#pragma once
// On a ship: two super piercing bullets per cycle.
#include "platform/Engine.h"

namespace sw {

class Player;

class SpawnSupperXuyenPhaBullet : public Behaviour {
    SW_COMPONENT(SpawnSupperXuyenPhaBullet)
public:
    Ref<Behaviour> shooting;  // the ship's PlayerShooting
    Ref<Player> player;
    float timeToFire = 1;
    Ref<Transform> leftPos, rightPos;
    float damageMultiplier = 3;
    Ref<Component> barHoiChieu;  // cooldown bar image
    void Fields(FieldVisitor& v) override;
    void Start() override;
    void MakeFire(Vector3 position);

private:
    Routine FireCycle();
};

}  // namespace sw
