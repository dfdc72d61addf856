#pragma once
// The poison on the ship (EffectTrungDoc), one on every ship; only the flying ship's takes a
// poisoning and it poisons that ship. A poisoning hit raises PlayerTrungDoc with a damage
// rate (health per second); the ship then loses that much health per second, in ticks, until
// `duration` seconds after the last poisoning hit. While it lasts the ship counts as poisoned (its
// hit effect changes) and the screen shows the poison effect; PlayerToxicStart and PlayerToxicEnd
// frame it. A boss's death, the end of the level and a revive cure it at once.
#include "core/Ship.h"
#include "platform/Engine.h"

namespace sw {

class EffectTrungDoc : public Behaviour {
    SW_COMPONENT(EffectTrungDoc)
public:
    float duration = 3;     // s after the last poisoning hit
    float tick = 0.5f;      // s between damage ticks
    float maxRate = 40;     // rates above this (health per second) are capped

    void Fields(FieldVisitor& v) override;
    void Start() override;
    void OnDisable() override;

    void Poison(float toxicHealthRate);
    void Cure();
    bool IsPoisoned() const { return poisoned_; }
    float Rate() const { return rate_; }

private:
    Routine Run();
    IShip* Target();  // the ship it sits on, else the flying ship
    bool poisoned_ = false;
    float rate_ = 0;
    float until_ = 0;
    RoutineHandle run_;
};

}  // namespace sw
