#pragma once
// The ship's side of core/ShipTarget.h: added to the ship by Player when it wakes.
#include "core/ShipTarget.h"
#include "platform/Engine.h"

namespace sw {

class PlayerTarget final : public Behaviour, public IShipTarget {
    SW_COMPONENT(PlayerTarget)
public:
    void Awake() override;
    void OnDestroy() override;

    Transform* TargetTransform() override { return transform(); }
    GameObject* TargetObject() override { return gameObject(); }
    void TakeDamage(float damage) override;
    void SlowDown(float percents, float duration) override;
    ShipBorders Borders() const override;
    bool IsKetLieuActived() const override;
    float CurrentHealth() const override;
    float CurrentMaxHealth() const override;
    void SetPoisoned(bool poisoned) override;
};

}  // namespace sw
